/*
 * Copies position and size from the target's rectangle to its own on each Update, and skips the
 * frame when the target or either rectangle is missing.
 */
#include "ui/framework/layout/MatchTargetImage.h"

#include "core/extensions/ImageExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Pellucor::Quarnvane::UI {

void MatchTargetImage::Update() {
    auto* own = gameObject()->GetComponent<Engine::RectTransform>();
    const auto* targetRect = target ? target->gameObject()->GetComponent<Engine::RectTransform>() : nullptr;
    if (!own || !targetRect) return;
    own->SetPosition(targetRect->position() + positionOffset);
    const Engine::Rect size = targetRect->rect();
    const float height =
        useDesiredHeight ? Extensions::ImageExtensions::GetDesiredHeight(*target, 0.0f) : size.height;
    // Sizing along each axis gives the same result whatever the anchors are, whereas a sizeDelta
    // would depend on them.
    own->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, size.width + sizeOffset.x);
    own->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height + sizeOffset.y);
}

}  // namespace Pellucor::Quarnvane::UI
