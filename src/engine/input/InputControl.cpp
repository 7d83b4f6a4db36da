/*
 * Gives controls a common measure of how far they are actuated and lets a device create and find
 * the controls it owns. The press test builds on that magnitude, so it works alike for buttons,
 * axes and sticks.
 */
#include "engine/input/InputControl.h"

#include <cmath>

#include "engine/input/InputDevice.h"
#include "engine/input/InputSettings.h"

namespace Engine {

InputControl::InputControl(InputDevice* device, std::string name, ControlKind kind, int code, int touchIndex,
                           ControlUsage usage)
    : device_(device),
      name_(std::move(name)),
      kind_(kind),
      code_(code),
      touchIndex_(touchIndex),
      usage_(usage) {}

std::string InputControl::path() const {
    return device_ ? device_->name() + "/" + name_ : name_;
}

Device InputControl::deviceKind() const {
    return device_ ? device_->kind() : Device::None;
}

float InputControl::magnitude() const {
    // The sign is dropped, so an axis at -0.8 is actuated as far as one at 0.8.
    return kind_ == ControlKind::Vector2 ? value_.magnitude() : std::fabs(value_.x);
}

bool InputControl::IsPressed(float pressPoint) const {
    if (pressPoint <= 0.0f) pressPoint = InputSettings::Current().defaultButtonPressPoint;
    return magnitude() >= pressPoint;
}

InputControl* InputDevice::FindControl(int code, int touchIndex) const {
    // Both numbers must match, since the touch slots can share a control code and differ only in
    // touch index.
    for (auto& c : controls_)
        if (c->code() == code && c->touchIndex() == touchIndex) return c.get();
    return nullptr;
}

InputControl* InputDevice::AddControl(std::string name, ControlKind kind, int code, int touchIndex,
                                      ControlUsage usage) {
    controls_.push_back(std::make_unique<InputControl>(this, std::move(name), kind, code, touchIndex, usage));
    return controls_.back().get();
}

}  // namespace Engine
