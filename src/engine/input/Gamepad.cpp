/*
 * Creates one control per GamepadControl value and writes cleaned-up input into them. The
 * constructor adds them to byCode_ in enum order, so an enum value is also the index that
 * control() looks up for IsPressed and Set. Set reports a change twice: by returning true and by
 * appending the control to the caller's list.
 */
#include "engine/input/Gamepad.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {
// Must stay in GamepadControl order, because the constructor pairs entry i with enum value i. The
// assert below catches a wrong count, not a wrong order.
const char* const kNames[] = {
    "leftStick",      "rightStick",      "leftTrigger",  "rightTrigger",  "buttonSouth", "buttonEast",
    "buttonWest",     "buttonNorth",     "leftShoulder", "rightShoulder", "start",       "select",
    "leftStickPress", "rightStickPress", "dpad/up",      "dpad/down",     "dpad/left",   "dpad/right"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(GamepadControl::Count));

// Infinity becomes 0 too, not the nearest limit, so a broken stick axis reads as centred.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}
}  // namespace

Gamepad::Gamepad() : InputDevice(Device::Gamepad, "Gamepad") {
    for (int i = 0; i < static_cast<int>(GamepadControl::Count); ++i) {
        auto c = static_cast<GamepadControl>(i);
        ControlKind kind = ControlKind::Button;
        if (c == GamepadControl::LeftStick || c == GamepadControl::RightStick) kind = ControlKind::Vector2;
        if (c == GamepadControl::LeftTrigger || c == GamepadControl::RightTrigger) kind = ControlKind::Axis;
        ControlUsage usage = ControlUsage::None;
        if (c == GamepadControl::ButtonSouth) usage = ControlUsage::Submit;
        if (c == GamepadControl::ButtonEast) usage = ControlUsage::Cancel;
        byCode_.push_back(AddControl(kNames[i], kind, i, -1, usage));
    }
}

InputControl* Gamepad::control(GamepadControl c) const {
    const int i = static_cast<int>(c);
    return i >= 0 && i < static_cast<int>(byCode_.size()) ? byCode_[i] : nullptr;
}

bool Gamepad::IsPressed(GamepadControl c) const {
    InputControl* ctl = control(c);
    return ctl && ctl->IsPressed();
}

bool Gamepad::Set(GamepadControl c, Vector2 value, std::vector<InputControl*>& written) {
    InputControl* ctl = control(c);
    if (!ctl) return false;
    value = {Finite(value.x), Finite(value.y)};
    switch (ctl->kind()) {
        case ControlKind::Vector2:
            value = {Mathf::Clamp(value.x, -1.0f, 1.0f), Mathf::Clamp(value.y, -1.0f, 1.0f)};
            break;
        case ControlKind::Axis:
            value = {Mathf::Clamp01(value.x), 0.0f};
            break;
        case ControlKind::Button:
            // Exactly 0.5 still counts as released.
            value = {value.x > 0.5f ? 1.0f : 0.0f, 0.0f};
            break;
    }
    // Compared after clamping: a trigger moving from 1.2 to 1.5 stays at 1 and is not reported.
    if (ctl->ReadVector2() == value) return false;
    ctl->Write(value);
    written.push_back(ctl);
    return true;
}

}  // namespace Engine
