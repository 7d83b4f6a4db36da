#pragma once
// Pointer position in screen pixels (origin bottom-left), motion this frame, buttons and scroll.
#include <vector>

#include "engine/input/InputDevice.h"

namespace Engine {

class Mouse : public InputDevice {
public:
    Mouse();

    InputControl* position() const { return position_; }
    InputControl* delta() const { return delta_; }
    InputControl* scroll() const { return scroll_; }
    InputControl* press() const { return press_; }  // follows the left button
    // LeftButton, RightButton, MiddleButton or Press; null for anything else.
    InputControl* button(PointerControl which) const;
    bool IsPressed(PointerControl which) const;

    // ---- written by the input system ----
    void BeginFrame(std::vector<InputControl*>& written);
    void MoveTo(Vector2 p, std::vector<InputControl*>& written);
    // False when the button is unknown or already in that state.
    bool SetButton(PointerControl which, bool down, std::vector<InputControl*>& written);
    void AddScroll(Vector2 s, std::vector<InputControl*>& written);

private:
    InputControl *position_, *delta_, *scroll_, *press_, *left_, *right_, *middle_;
};

}  // namespace Engine
