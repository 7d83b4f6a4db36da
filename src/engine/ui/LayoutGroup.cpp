/*
 * Shared groundwork for layout groups: it gathers the children that take part, holds the sizes
 * reported upwards and turns offsets into child rectangles. The calculate steps refill the child
 * list; SetLayoutInputForAxis stores the totals that the size getters return.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"

namespace Engine {

void LayoutGroup::CollectChildren() {
    children_.clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    for (Transform* t : rt->children()) {
        auto* c = dynamic_cast<RectTransform*>(t);
        if (c && c->gameObject()->activeInHierarchy() && !LayoutUtility::IgnoresLayout(c))
            children_.push_back(c);
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
}
void LayoutGroup::CalculateLayoutInputVertical() {
    CollectChildren();
}

// axis indexes two-element arrays, so it must be 0 or 1.
void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const RectTransform* rt = rectTransform();
    const float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0.0f;
    const float required = requiredSpaceWithoutPadding +
                           static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    // Width 300, padding 10 on both sides and content 180 leave 100; an alignment factor of 0.5
    // starts the content at 10 + 50 = 60. Content that is too large makes the surplus negative.
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) +
           surplus * AlignmentOnAxis(childAlignment, axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size,
                                    float scale) const {
    if (!child) return;
    // Read before the anchors change, since the current size depends on them.
    if (size < 0.0f) size = axis == 0 ? child->rect().width : child->rect().height;
    Vector2 mn = child->anchorMin(), mx = child->anchorMax(), sd = child->sizeDelta();
    const Vector2 pv = child->pivot();
    Vector2 anchored = child->anchoredPosition();
    if (axis == 0) {
        mn.x = mx.x = 0.0f;
        sd.x = size;
        anchored.x = pos + size * pv.x * scale;
    } else {
        mn.y = mx.y = 1.0f;
        sd.y = size;
        // Anchored y grows upwards from the top edge, hence the minus signs: pos 20, size 40,
        // pivot 0.5 and scale 1 give -40.
        anchored.y = -pos - size * (1.0f - pv.y) * scale;
    }
    child->SetAnchors(mn, mx);
    child->SetSizeDelta(sd);
    child->SetAnchoredPosition(anchored);
}

}  // namespace Engine
