#pragma once
// "PressDrag": holds a touch (or any pressed control) from the moment it goes down until it is
// released, reporting performed with the current value on every change and at least once per
// physics step in between, so a finger that stays still keeps steering. Registered by
// GameInput::RegisterInputExtensions.
#include <string>

#include "engine/input/InputInteraction.h"

namespace Engine {
class Touchscreen;
}

namespace Pellucor::Quarnvane {

class PressDragInteraction : public Engine::InputInteraction {
public:
    // Press point; 0 or less uses the input settings' default button press point.
    float pressPoint = 0.0f;
    // The control that started the drag, and the touch screen it belongs to (if any).
    const Engine::InputControl* inputControl = nullptr;
    const Engine::Touchscreen* inputTouchscreen = nullptr;

    void Process(Engine::InteractionContext& context) override;
    void Reset() override;
    bool SetParameter(const std::string& name, float value) override;
};

}  // namespace Pellucor::Quarnvane
