/*
 * Drives two cameras around a target: OrbitCam circles from the global clock, while PodiumCam
 * glides in from wherever it stood when enabled and then turns on its own timer.
 */
#include "presentation/cameras/OrbitCam.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "presentation/cameras/CameraAngle.h"

namespace Pellucor::Quarnvane {

using Engine::Quaternion;
using Engine::Vector3;

void OrbitCam::Awake() {
    camera_ = GetComponentInChildren<Engine::Camera>(true);
}

void OrbitCam::LateUpdate() {
    if (!Target) return;
    const Vector3 c = Target->position() + LookAtOffset;
    // Depends on absolute time, so the angle does not restart when the component is enabled.
    const float angle = static_cast<float>(Engine::Time::time()) * OrbitSpeed;
    const Cameras::FramedPose pose =
        Cameras::Frame(Target->position(), c, Vector3::forward(), Radius, Height, angle);
    transform()->SetPositionAndRotation(pose.position, pose.rotation);
    if (camera_) camera_->fieldOfView = FieldOfView;
}

void PodiumCam::OnEnable() {
    // Each enabling restarts the glide from the current pose.
    activeTimer_ = 0.0f;
    startPosition_ = transform()->position();
    startRotation_ = transform()->rotation();
}

void PodiumCam::LateUpdate() {
    if (!Target) return;
    activeTimer_ += Engine::Time::deltaTime();
    // Completes the glide after one second, while activeTimer_ runs on to keep the turn going.
    const float k = std::clamp(activeTimer_, 0.0f, 1.0f);
    const Vector3 c = Target->position() + LookAtOffset;
    // Glide towards the unturned orbit point, look at the car, then turn about the car once the
    // glide is half done.
    const Vector3 orbit = c + Vector3::up() * Height - Vector3::forward() * Radius;
    const Vector3 glided = startPosition_ + (orbit - startPosition_) * k;
    const Quaternion look = Quaternion::LookRotation(c - glided, Vector3::up());
    // At 1.5 seconds and an OrbitSpeed of 10 the turn is 10 * (1.5 - 0.5) = 10.
    const Quaternion turn =
        Quaternion::AngleAxis(OrbitSpeed * std::max(activeTimer_ - 0.5f, 0.0f), Vector3::up());
    const Vector3 pivot = Target->position();
    // The same turn is applied to the position and the look rotation, so the framing holds while
    // circling.
    transform()->SetPositionAndRotation(pivot + turn * (glided - pivot),
                                        Quaternion::Slerp(startRotation_, turn * look, k));
    if (camera_) camera_->fieldOfView = FieldOfView;
}

}  // namespace Pellucor::Quarnvane
