#pragma once
// One readable control of an input device: a key, a button, a trigger, a stick or a pointer position.
// Devices write the values; bindings and actions read them.
#include <cstdint>
#include <string>

#include "engine/math/Vector2.h"

namespace Engine {

class InputDevice;

// Device kinds. In bindings, Pointer matches the mouse and the touch screen, Any matches every
// device (used together with a control usage).
enum class Device : std::uint8_t { None, Keyboard, Mouse, Touchscreen, Gamepad, Pointer, Any };

enum class ControlKind : std::uint8_t { Button, Axis, Vector2 };

// Controls of the mouse and the touch screen. On the touch screen they name the primary touch, or
// touch slot N when a binding gives a touch index.
enum class PointerControl : int {
    Position,
    Delta,
    Press,          // mouse: left button; touch: the touch is down
    Tap,            // touch: a button that reads 1 for the frame a quick touch is released
    StartPosition,  // touch: where the touch went down
    LeftButton,
    RightButton,
    MiddleButton,
    Scroll,
    Count
};

enum class GamepadControl : int {
    LeftStick,
    RightStick,
    LeftTrigger,
    RightTrigger,
    ButtonSouth,
    ButtonEast,
    ButtonWest,
    ButtonNorth,
    LeftShoulder,
    RightShoulder,
    Start,
    Select,
    LeftStickPress,
    RightStickPress,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// Roles that several controls share, so that one binding reaches all of them.
enum class ControlUsage : int { None, Submit, Cancel, Count };

class InputControl {
public:
    InputControl(InputDevice* device, std::string name, ControlKind kind, int code, int touchIndex = -1,
                 ControlUsage usage = ControlUsage::None);

    const std::string& name() const { return name_; }
    // Device name and control name, e.g. "Touchscreen/touch1/tap".
    std::string path() const;
    InputDevice* device() const { return device_; }
    Device deviceKind() const;
    ControlKind kind() const { return kind_; }
    int code() const { return code_; }
    int touchIndex() const { return touchIndex_; }
    ControlUsage usage() const { return usage_; }

    float ReadFloat() const { return value_.x; }
    Vector2 ReadVector2() const { return value_; }
    // Length of the value: |x| for buttons and axes, the vector length for sticks and positions.
    float magnitude() const;
    // At or beyond the press point; a press point of 0 or less uses the default from the settings.
    bool IsPressed(float pressPoint = 0.0f) const;

    // Written by the owning device.
    void Write(float v) { value_ = {v, 0.0f}; }
    void Write(Vector2 v) { value_ = v; }

private:
    InputDevice* device_;
    std::string name_;
    ControlKind kind_;
    int code_;
    int touchIndex_;
    ControlUsage usage_;
    Vector2 value_{};
};

}  // namespace Engine
