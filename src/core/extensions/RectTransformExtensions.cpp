/*
 * Each setter writes back the corner offset it has just read with one coordinate replaced, so
 * SetLeft and SetBottom can follow each other without undoing one another. A null rectangle is
 * ignored.
 */
#include "core/extensions/RectTransformExtensions.h"

#include "engine/ui/RectTransform.h"

namespace Pellucor::Extensions::RectTransformExtensions {

void SetLeft(Engine::RectTransform* rect, float left) {
    if (rect) rect->SetOffsetMin({left, rect->offsetMin().y});
}

void SetRight(Engine::RectTransform* rect, float right) {
    if (rect) rect->SetOffsetMax({-right, rect->offsetMax().y});
}

void SetTop(Engine::RectTransform* rect, float top) {
    if (rect) rect->SetOffsetMax({rect->offsetMax().x, -top});
}

void SetBottom(Engine::RectTransform* rect, float bottom) {
    if (rect) rect->SetOffsetMin({rect->offsetMin().x, bottom});
}

}  // namespace Pellucor::Extensions::RectTransformExtensions
