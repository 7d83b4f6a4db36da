#pragma once
// Base of the input devices: a kind, a name and the controls the device owns.
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputControl.h"

namespace Engine {

class InputDevice {
public:
    InputDevice(Device kind, std::string name) : kind_(kind), name_(std::move(name)) {}
    virtual ~InputDevice() = default;
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    Device kind() const { return kind_; }
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<InputControl>>& controls() const { return controls_; }
    // The control with that code (and touch index), or null.
    InputControl* FindControl(int code, int touchIndex = -1) const;

protected:
    InputControl* AddControl(std::string name, ControlKind kind, int code, int touchIndex = -1,
                             ControlUsage usage = ControlUsage::None);

private:
    Device kind_;
    std::string name_;
    std::vector<std::unique_ptr<InputControl>> controls_;
};

}  // namespace Engine
