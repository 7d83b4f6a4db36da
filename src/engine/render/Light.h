#pragma once
// A light: enough for game code to read and pass on to shaders (type, colour, intensity, range).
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
};

}  // namespace Engine
