#pragma once
// Turns its object towards the main camera on the axes `upVector` selects: the look rotation's
// Euler angles (0-360 degrees) are multiplied axis by axis by `upVector`, then `rotation` is added.
// With the default up only the heading follows the camera.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Camera;
}

namespace Pellucor::Quarnvane::Utils {

class LookAt : public Engine::Behaviour {
public:
    Engine::Vector3 upVector{0, 1, 0};
    Engine::Vector3 rotation{0, 0, 0};
    Engine::Vector3 dir{0, 1, 0};
    Engine::Camera* cam = nullptr;

    void Awake() override;
    void Update() override;
};

}  // namespace Pellucor::Quarnvane::Utils
