#pragma once
// A step that changes a binding's or an action's value before actions see it. Processors are created
// by name from a registry (see InputSystem::RegisterProcessor) and receive their parameters by name.
#include <string>

#include "engine/math/Vector2.h"

namespace Engine {

class InputControl;

class InputProcessor {
public:
    virtual ~InputProcessor() = default;
    // Each processor handles the value kinds it knows and passes the others through.
    virtual float Process(float value, const InputControl* /*control*/) { return value; }
    virtual Vector2 Process(Vector2 value, const InputControl* /*control*/) { return value; }
    // Sets a named parameter; false when the processor has no parameter of that name.
    virtual bool SetParameter(const std::string& /*name*/, float /*value*/) { return false; }
};

}  // namespace Engine
