#pragma once
// Two rig cameras that circle a target: the orbit camera at a steady speed (the rig's camera at
// start-up), and the podium camera, which glides in one second from wherever the rig was when the
// player's car finished into a slow circle around that car.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane {

class OrbitCam : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> Target;
    Engine::Vector3 LookAtOffset{};
    float Radius = 5.0f;
    float Height = 5.0f;
    float OrbitSpeed = 1.0f;  // degrees per second
    float FieldOfView = 60.0f;

    void Awake() override;
    void LateUpdate() override;

protected:
    Engine::Ref<Engine::Camera> camera_;
};

class PodiumCam : public OrbitCam {
public:
    float activeTimer() const { return activeTimer_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    float activeTimer_ = 0.0f;
    Engine::Vector3 startPosition_;
    Engine::Quaternion startRotation_ = Engine::Quaternion::identity();
};

}  // namespace Pellucor::Quarnvane
