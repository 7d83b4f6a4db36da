#pragma once
// A named group of bindings for one way of playing, e.g. "Touch", "Keyboard" or "Gamepad".
#include <string>
#include <vector>

#include "engine/input/InputControl.h"

namespace Engine {

struct InputControlScheme {
    std::string name;
    std::string bindingGroup;  // the group its bindings carry; the name when empty
    std::vector<Device> requiredDevices;
    std::vector<Device> optionalDevices;

    const std::string& group() const { return bindingGroup.empty() ? name : bindingGroup; }
};

}  // namespace Engine
