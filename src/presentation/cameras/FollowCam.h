#pragma once
// The chase camera of a race: follows the local player's car from behind and above, offset along
// the car's averaged velocity, easing distance, height and field of view between the normal and
// the boost setting, and aims at a point ahead of the car. It moves the rig it sits on; the engine
// camera is the rig's child. Tuning comes from the follow-camera settings asset.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Camera;
class GameObject;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane {
class DriftBoost;
class FollowCameraSettings;
namespace Game {
class CarController;
}
namespace Cameras {
class DrivingCameraShake;
}

class FollowCam : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> viewPoint;  // marker on the look-at point; may be empty
    bool useNewTestCam = false;
    float testSpeed = 10.0f;
    Engine::Ref<Cameras::DrivingCameraShake> drivingCameraShake;
    // The settings read; null: the hub's asset.
    const FollowCameraSettings* settingsOverride = nullptr;

    Engine::Transform* Target() const { return target_.get(); }
    void SetTarget(Engine::Transform* target);

    // Snaps behind the target at the start pose; nothing without a target.
    void ResetPosition();
    Engine::Vector3 GetStartPosition() const;
    Engine::Vector3 GetStartLookAt() const;
    void ShowLookAtPoint(bool show);
    bool IsLookAtPointShowing() const;

    Engine::Camera* camera() const { return camera_.get(); }
    float currentHeight() const { return currentHeight_; }
    float currentDistance() const { return currentDistance_; }
    Engine::Vector3 lookAtPoint() const { return prevLookAtPoint_; }
    // Velocity averaged over the ring (the rigid body's own with no ring); exposed for tests.
    Engine::Vector3 FilteredVelocity(Engine::Vector3 bodyVelocity, int filterSize);
    int framesPassed() const { return framesPassed_; }
    size_t ringSize() const { return velocities_.size(); }

    const FollowCameraSettings& settings() const;

    void Awake() override;
    void LateUpdate() override;

private:
    void TestMode(float dt);

    Engine::Ref<Engine::Camera> camera_;
    Engine::Vector3 cameraVelocity_;
    Engine::Ref<Engine::Transform> target_;
    Engine::Ref<Game::CarController> targetCar_;
    Engine::Ref<DriftBoost> driftBoost_;
    Engine::Vector3 prevLookAtPoint_;
    std::vector<Engine::Vector3> velocities_;
    int velocityFilterCounter_ = 0;
    int framesPassed_ = 0;
    float currentHeight_ = 0.0f;
    float currentDistance_ = 0.0f;
};

}  // namespace Pellucor::Quarnvane
