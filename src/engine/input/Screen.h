#pragma once
// The size and density of the display, and its safe area (the part not covered by notches and
// rounded corners), in pixels with the origin at the bottom left. Set by the window back end and by
// tests; the values belong to the current runtime (defaults when there is none).
#include "engine/math/Rect.h"

namespace Engine {

struct ScreenState {
    int width = 540;
    int height = 960;
    float dpi = 96.0f;  // 0 when the platform does not know
    bool hasSafeArea = false;
    Rect safeArea{};
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // The whole screen unless a safe area was set.
    static Rect safeArea();

    // Sizes below 1 become 1.
    static void SetResolution(int width, int height);
    // Negative and non-finite values become 0 (unknown).
    static void SetDpi(float dpi);
    static void SetSafeArea(Rect area);
    static void ClearSafeArea();

    static ScreenState& state();
};

}  // namespace Engine
