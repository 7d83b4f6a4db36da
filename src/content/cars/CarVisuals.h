#pragma once
// The plain look of a car template until the designed models come: a body and a cabin as boxes in
// the car's colour, and four wheels that follow their wheel colliders (suspension travel and spin).
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace Engine {
class Transform;
class WheelCollider;
}  // namespace Engine

namespace Pellucor::Quarnvane::Content {

struct CarTemplateData;

class CarVisuals : public Engine::Behaviour {
public:
    std::array<Engine::Ref<Engine::WheelCollider>, 4> wheels;
    std::array<Engine::Ref<Engine::Transform>, 4> wheelModels;

    void LateUpdate() override;

    // Adds the body, the cabin and the wheels under `root`, whose wheel colliders are `colliders`.
    static void Build(Engine::GameObject* root, const CarTemplateData& data,
                      const std::array<Engine::WheelCollider*, 4>& colliders, Engine::Color colour);
};

}  // namespace Pellucor::Quarnvane::Content
