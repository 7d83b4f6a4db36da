#pragma once
// Two sticks, two triggers and the buttons of a game controller.
#include <vector>

#include "engine/input/InputDevice.h"

namespace Engine {

class Gamepad : public InputDevice {
public:
    Gamepad();

    InputControl* control(GamepadControl c) const;
    InputControl* leftStick() const { return control(GamepadControl::LeftStick); }
    InputControl* rightStick() const { return control(GamepadControl::RightStick); }
    bool IsPressed(GamepadControl c) const;

    // ---- written by the input system ----
    // Sticks take x and y (each clamped to -1..1), triggers x (0..1), buttons 0 or 1. False for
    // unknown controls and for no change.
    bool Set(GamepadControl c, Vector2 value, std::vector<InputControl*>& written);

private:
    std::vector<InputControl*> byCode_;
};

}  // namespace Engine
