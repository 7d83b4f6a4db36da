/*
 * Measures a row or column of children and then places them, one axis per call. CalcAlongAxis
 * combines the sizes that ChildSizes gives for each child into group totals, and
 * SetChildrenAlongAxis reads the totals back to share out the space along the row. Measuring an
 * axis must therefore come before placing it, and both steps must see the same settings and
 * children.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/ui/LayoutUtility.h"

namespace Engine {

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, bool control,
                                                 bool forceExpand, float& min, float& preferred,
                                                 float& flexible) const {
    if (control) {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // Equal min and preferred sizes make the later interpolation return the child's current
        // size, so only force expand can give it a larger slot.
        min = preferred = axis == 0 ? child->rect().width : child->rect().height;
        flexible = 0.0f;
    }
    // Force expand sets a floor of one share; a child that already asks for 3 keeps 3.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True when the axis is perpendicular to the line of children: the height of a row or the
    // width of a column.
    const bool across = isVertical != (axis == 1);

    float totalMin = pad, totalPref = pad, totalFlex = 0.0f;
    for (RectTransform* child : children_) {
        float min, pref, flex;
        ChildSizes(child, axis, control, expand, min, pref, flex);
        const float s = useScale ? (axis == 0 ? child->localScale().x : child->localScale().y) : 1.0f;
        if (across) {
            totalMin = std::max(min * s + pad, totalMin);
            totalPref = std::max(pref * s + pad, totalPref);
            totalFlex = std::max(flex * s, totalFlex);
        } else {
            totalMin += min * s + spacing;
            totalPref += pref * s + spacing;
            totalFlex += flex * s;
        }
    }
    // The loop adds a gap after every child, so one is removed: 3 children of 50 with spacing 10
    // and padding 20 total 20 + 180 - 10 = 190.
    if (!across && !children_.empty()) {
        totalMin -= spacing;
        totalPref -= spacing;
    }
    SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPref), totalFlex, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const float size = axis == 0 ? rt->rect().width : rt->rect().height;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = AlignmentOnAxis(childAlignment, axis);
    const bool across = isVertical != (axis == 1);
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    auto scaleOf = [&](RectTransform* c) {
        return useScale ? (axis == 0 ? c->localScale().x : c->localScale().y) : 1.0f;
    };

    // Reversing a copy leaves children_ in its own order for other passes. Across the line each
    // child is placed independently, so order has no effect there.
    std::vector<RectTransform*> order = children_;
    if (reverseArrangement && !across) std::reverse(order.begin(), order.end());

    if (across) {
        const float inner = size - pad;
        for (RectTransform* child : order) {
            float min, pref, flex;
            ChildSizes(child, axis, control, expand, min, pref, flex);
            const float s = scaleOf(child);
            // With inner 80, min 20 and preferred 50, a child gets 50, or 80 if it is flexible.
            // With inner 10 it still gets its min of 20 and overflows.
            const float space = Mathf::Clamp(inner, min, flex > 0.0f ? size : pref);
            const float start = GetStartOffset(axis, space * s);
            if (control) {
                SetChildAlongAxis(child, axis, start, space, s);
            } else {
                const float own = axis == 0 ? child->rect().width : child->rect().height;
                // The child keeps its own size and the slack is split by the alignment: a space of
                // 100, a width of 60 and alignment 0.5 at scale 1 shift it by 20.
                SetChildAlongAxis(child, axis, start + (space - own) * alignment * s, -1.0f, s);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float perFlexible = 0.0f;
    const float surplus = size - totalPreferred_[axis];
    // Surplus either moves the whole block by the alignment, when no child is flexible, or is
    // divided by shares: 90 left over with flexible sizes 1 and 2 gives 30 and 60. The zero test
    // also prevents a division by zero.
    if (surplus > 0.0f) {
        if (totalFlexible_[axis] == 0.0f)
            pos = GetStartOffset(axis, totalPreferred_[axis] - pad);
        else
            perFlexible = surplus / totalFlexible_[axis];
    }
    // Between min and preferred sizes when there is less room than preferred.
    float t = 0.0f;
    // With totals of min 100 and preferred 200, a size of 150 gives t 0.5, so children sit halfway
    // between their two sizes. Below the min total t stays 0 and the children overflow; equal
    // totals skip the division.
    if (totalMin_[axis] != totalPreferred_[axis])
        t = Mathf::Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));

    for (RectTransform* child : order) {
        float min, pref, flex;
        ChildSizes(child, axis, control, expand, min, pref, flex);
        const float s = scaleOf(child);
        const float childSize = Mathf::LerpUnclamped(min, pref, t) + flex * perFlexible;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize, s);
        } else {
            const float own = axis == 0 ? child->rect().width : child->rect().height;
            SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment * s, -1.0f, s);
        }
        // Advances by the slot, not by the child's own size, so a smaller uncontrolled child still
        // keeps its full share of the row.
        pos += childSize * s + spacing;
    }
}

}  // namespace Engine
