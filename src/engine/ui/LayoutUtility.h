#pragma once
// Reads the layout sizes of an object from its layout elements (see LayoutInterfaces.h).
namespace Engine {

class RectTransform;

struct LayoutUtility {
    // axis 0 is horizontal, 1 vertical. Objects with no opinion have 0 min, 0 preferred, 0 flexible.
    static float GetMinSize(const RectTransform* rt, int axis);
    // At least the min size.
    static float GetPreferredSize(const RectTransform* rt, int axis);
    static float GetFlexibleSize(const RectTransform* rt, int axis);
    // An enabled layout element on the object asks to be left out of layout groups.
    static bool IgnoresLayout(const RectTransform* rt);
};

}  // namespace Engine
