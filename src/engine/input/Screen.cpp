/*
 * Static access to the display values, looked up in the current InputSystem on every call, so they
 * change along with it.
 */
#include "engine/input/Screen.h"

#include <cmath>

#include "engine/input/InputSystem.h"

namespace Engine {

ScreenState& Screen::state() {
    // Values set while there is no input system stay here and are not carried into one created
    // later.
    static ScreenState detached;
    InputSystem* s = InputSystem::Current();
    return s ? s->screen() : detached;
}

int Screen::width() {
    return state().width;
}
int Screen::height() {
    return state().height;
}
float Screen::dpi() {
    return state().dpi;
}

Rect Screen::safeArea() {
    const ScreenState& s = state();
    return s.hasSafeArea ? s.safeArea
                         : Rect(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
}

void Screen::SetResolution(int w, int h) {
    state().width = w < 1 ? 1 : w;
    state().height = h < 1 ? 1 : h;
}

void Screen::SetDpi(float d) {
    state().dpi = std::isfinite(d) && d > 0.0f ? d : 0.0f;
}

void Screen::SetSafeArea(Rect area) {
    ScreenState& s = state();
    // A rectangle with a NaN or infinite part is ignored as a whole, and the previous area stays
    // in force.
    if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) ||
        !std::isfinite(area.height))
        return;
    s.safeArea = area;
    s.hasSafeArea = true;
}

void Screen::ClearSafeArea() {
    state().hasSafeArea = false;
}

}  // namespace Engine
