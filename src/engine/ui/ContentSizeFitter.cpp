/*
 * Resizes one axis per call from LayoutUtility's size for the object, keeping the anchors. Each
 * axis has its own mode, and an unconstrained one leaves the size to whatever else sets it.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutUtility.h"

namespace Engine {

void ContentSizeFitter::Fit(int axis) {
    RectTransform* rt = rectTransform();
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (!rt || mode == FitMode::Unconstrained) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                  size);
}

}  // namespace Engine
