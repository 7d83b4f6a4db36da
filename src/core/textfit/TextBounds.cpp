/*
 * Measures a label's text and places the box in its rectangle by sharing out the free space
 * according to alignment.
 */
#include "core/textfit/TextBounds.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Pellucor::Utils {

Engine::Bounds GetTextBounds(const Engine::Text& label) {
    const Engine::RectTransform* rectTransform = label.rectTransform();
    const Engine::Rect rect = rectTransform ? rectTransform->rect() : Engine::Rect{};
    Engine::Vector2 size = label.visibleText().empty() ? Engine::Vector2{} : label.preferredSize();

    // Alignment: 0 / 0.5 / 1 from the left edge and from the top edge.
    const float alongX = Engine::AlignmentOnAxis(label.alignment, 0);
    const float downY = Engine::AlignmentOnAxis(label.alignment, 1);
    // With xMin -100, width 200 and centred text 50 wide, minX is -100 + 150 * 0.5 = -25. Text
    // wider than the rectangle makes the free space negative and overhangs.
    const float minX = rect.xMin() + (rect.width - size.x) * alongX;
    const float maxY = rect.yMax() - (rect.height - size.y) * downY;
    return Engine::Bounds::FromMinMax({minX, maxY - size.y, 0.0f}, {minX + size.x, maxY, 0.0f});
}

}  // namespace Pellucor::Utils
