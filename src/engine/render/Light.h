#pragma once
// A light: type, colour, intensity, range. A directional light shines along its transform's forward.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace Engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;

    // Enabled lights are known to the render system, which hands them to the back end.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
