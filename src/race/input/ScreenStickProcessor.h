#pragma once
// "ScreenStick": a screen position to a steering value (x, 0) from its angle around a centre
// point: straight up is 0, MaxAngle or more to the right is 1 (to the left -1), and anything within
// DeadZoneAngle of straight up reads 0.
#include <string>

#include "engine/input/InputProcessor.h"

namespace Pellucor::Quarnvane {

class ScreenStickProcessor : public Engine::InputProcessor {
public:
    float NormalizedCenterX = 0.5f;  // fraction of the screen width
    float NormalizedCenterY = 0.5f;  // fraction of the screen height
    float DeadZoneAngle = 4.0f;      // degrees
    float MaxAngle = 90.0f;          // degrees

    Engine::Vector2 Process(Engine::Vector2 value, const Engine::InputControl* control) override;
    bool SetParameter(const std::string& name, float value) override;
};

}  // namespace Pellucor::Quarnvane
