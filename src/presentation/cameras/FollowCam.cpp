/*
 * Places a camera rig behind and above a car once per LateUpdate and aims it at a point ahead.
 * SetTarget only links the car, its boost source and the shake; ResetPosition is the call that
 * snaps the rig and clears the smoothing state. After that a frame runs in a fixed sequence:
 * average the velocity, ease the boost values, move the rig, then ease the look-at point. The
 * eased distance, height, camera velocity and look-at point carry over between frames, so each
 * frame continues from the last. TestMode is a simpler path that replaces all of this.
 */
#include "presentation/cameras/FollowCam.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "hub/assets/Camera.h"
#include "presentation/cameras/CameraSmoothing.h"
#include "presentation/cameras/DrivingCameraShake.h"
#include "presentation/cameras/FollowCameraSettings.h"
#include "race/car/CarController.h"
#include "race/car/DriftBoost.h"

namespace Pellucor::Quarnvane {

using Engine::Vector3;
using namespace Cameras;
using Variant = FollowCameraSettings::CameraMoveVariant;

namespace {
const FollowCameraSettings& Defaults() {
    // Built on first use and kept until the program ends, so the reference handed out by
    // settings() does not dangle.
    static const FollowCameraSettings defaults;
    return defaults;
}
}  // namespace

const FollowCameraSettings& FollowCam::settings() const {
    // The override wins over the hub's asset, and the built-in defaults serve when neither exists,
    // so callers can use the reference without a check.
    if (settingsOverride) return *settingsOverride;
    if (const FollowCameraSettings* s = DVAssets::FollowCameraSettings()) return *s;
    return Defaults();
}

void FollowCam::Awake() {
    camera_ = GetComponentInChildren<Engine::Camera>(true);
    if (viewPoint) viewPoint->SetActive(false);
}

void FollowCam::SetTarget(Engine::Transform* target) {
    target_ = target;
    targetCar_ = target ? target->GetComponent<Game::CarController>() : nullptr;
    driftBoost_ = target ? target->GetComponent<DriftBoost>() : nullptr;
    // A boost component on the target itself takes precedence; the car's own reference is only the
    // fallback.
    if (!driftBoost_ && targetCar_) driftBoost_ = targetCar_->driftBoost;
    if (drivingCameraShake) {
        // Passed on even when empty, so that clearing the target also detaches the shake from the
        // old car.
        drivingCameraShake->SetDriftBoost(driftBoost_.get());
        drivingCameraShake->SetCar(targetCar_.get());
    }
}

Vector3 FollowCam::GetStartPosition() const {
    if (!target_) return transform()->position();
    const auto& b = settings().boost;
    // Uses the distance and height of the unboosted pose, by default 14 behind and 16 above, so
    // easing has nothing to correct after a snap.
    return target_->position() - target_->forward() * b.minDistance + Vector3::up() * b.maxHeight;
}

Vector3 FollowCam::GetStartLookAt() const {
    if (!target_) return transform()->position() + transform()->forward();
    return target_->position() + target_->forward() * settings().viewPointDistanceMinMax.x;
}

void FollowCam::ResetPosition() {
    if (!target_) return;
    const auto& b = settings().boost;
    transform()->SetPosition(GetStartPosition());
    prevLookAtPoint_ = GetStartLookAt();
    transform()->LookAt(prevLookAtPoint_, Vector3::up());
    if (camera_) camera_->fieldOfView = b.minFov;
    // These must match the pose just set; otherwise the next LateUpdate would ease from old values
    // and pull the camera away from the start position.
    currentDistance_ = b.minDistance;
    currentHeight_ = b.maxHeight;
    cameraVelocity_ = Vector3::zero();
    // The ring keeps its old entries, but with both counters at 0 they are not summed until
    // overwritten.
    velocityFilterCounter_ = 0;
    framesPassed_ = 0;
}

void FollowCam::ShowLookAtPoint(bool show) {
    if (viewPoint) viewPoint->SetActive(show);
}

bool FollowCam::IsLookAtPointShowing() const {
    return viewPoint && viewPoint->activeInHierarchy();
}

Vector3 FollowCam::FilteredVelocity(Vector3 bodyVelocity, int filterSize) {
    if (filterSize <= 1) return bodyVelocity;
    const size_t size = static_cast<size_t>(filterSize);
    if (velocities_.size() != size) {
        // The only allocation: the ring follows the designer's filter size.
        velocities_.assign(size, Vector3::zero());
        velocityFilterCounter_ = 0;
        framesPassed_ = 0;
    }
    velocities_[static_cast<size_t>(velocityFilterCounter_)] = bodyVelocity;
    velocityFilterCounter_ = (velocityFilterCounter_ + 1) % filterSize;
    ++framesPassed_;
    // Until the ring is full, only the slots written since the restart count. With a size of 4,
    // the second call averages slots 0 and 1 and divides by 2, so unused slots do not drag the
    // result down.
    const int count = std::min(framesPassed_, filterSize);
    Vector3 sum;
    for (int i = 0; i < count; ++i) sum += velocities_[static_cast<size_t>(i)];
    return sum / static_cast<float>(count);
}

void FollowCam::LateUpdate() {
    // The camera's pose only feeds the picture: it rests while no camera is drawn.
    if (const auto* render = Engine::RenderSystem::Find(); render && !render->drawsCameras()) return;
    const float dt = Engine::Time::deltaTime();
    if (useNewTestCam) {
        TestMode(dt);
        return;
    }
    if (!target_) return;
    const FollowCameraSettings& s = settings();
    Engine::Rigidbody* body = targetCar_ ? targetCar_->rigidbody : nullptr;
    Vector3 p = body ? body->position() : target_->position();
    const Vector3 c = transform()->position();

    const Vector3 v = FilteredVelocity(body ? body->velocity() : Vector3::zero(), s.velocityFilterSize);
    const Vector3 f = target_->forward();
    const float speed = v.magnitude();
    // Grows linearly to 1 at a speed of 20 and later limits how far the velocity may steer the
    // view point.
    const float k0 = std::min(speed / 20.0f, 1.0f);
    if (s.useTransformPosition) p = target_->position();

    // Boost easing of field of view, distance and height.
    const bool boosting = driftBoost_ && driftBoost_->boostVisualEffect > 0.0f;
    const auto& b = s.boost;
    const float rate = dt * (boosting ? b.lerpFactorIn : b.lerpFactorOut);
    // Boosting widens the view and moves the camera farther back but lower, hence the max, max,
    // min order of the boosted goals.
    if (camera_) camera_->fieldOfView = Ease(camera_->fieldOfView, boosting ? b.maxFov : b.minFov, rate);
    currentDistance_ = Ease(currentDistance_, boosting ? b.maxDistance : b.minDistance, rate);
    currentHeight_ = Ease(currentHeight_, boosting ? b.minHeight : b.maxHeight, rate);

    // Offset along the movement once the car moves, else along its nose.
    const Vector3 m = speed < 4.0f ? f : Vector3{v.x, 0.0f, v.z};
    const Vector3 d = Normalise(m * s.move_vs_forward + f * (1.0f - s.move_vs_forward));
    Vector3 w = p - d * currentDistance_;
    w.y += currentHeight_;
    // The speed check keeps a near-zero velocity from being normalised into a meaningless
    // direction.
    if (speed > 0.1f && s.enableHorizontalPan) {
        const Vector3 u = Flatten(Normalise(v));
        const Vector3 r = Flatten(transform()->right());
        // Shifts the camera towards the side the car is moving to. A sideways share of 0.5 with a
        // pan of 4 adds twice r.
        w += r * (Vector3::Dot(u, r) * s.horizontalPan);
    }

    Vector3 moved = c;
    switch (s.camMoveVariant) {
        case Variant::Lerp:
            // cameraVelocity_ is the damper's memory between frames. The factor 60 * dt makes
            // dampTime hold as written at 60 frames a second: 0.15 stays 0.15 there and becomes
            // 0.3 at 30.
            moved = CriticalDamp(c, w, cameraVelocity_, s.dampTime * 60.0f * dt, dt);
            break;
        case Variant::MoveTowards_deltaTime:
            moved = MoveTowards(c, w, s.dampTime * 60.0f * dt * s.moveTowardsDeltaTimeMod);
            break;
        case Variant::MoveTowards_distance:
            // The step follows the squared gap instead of the frame time: a gap of 0.5 with the
            // factors 0.15 and 10 gives 0.25 * 1.5 = 0.375.
            moved = MoveTowards(c, w, (w - c).sqrMagnitude() * s.dampTime * s.distanceVariantSmoothingFactor);
            break;
    }
    transform()->SetPosition(moved);

    const Engine::Vector2 range = s.viewPointDistanceMinMax;
    // With a range of 5 to 15 and an influence of 0.3, speed 20 looks 5 + 6 = 11 ahead and speed
    // 40 is capped at 15. The inner max keeps the upper bound from falling below the lower one,
    // which std::clamp requires.
    const float lookAhead =
        std::clamp(range.x + speed * s.speedInfluenceOnOffset, range.x, std::max(range.x, range.y));
    // Takes its height from the nose rather than from v.y, so suspension bounce does not move the
    // view point.
    const Vector3 h = Normalise({v.x, f.y, v.z});
    // At speed 10 and an influence of 0.6 this is 0.5 * 0.6 = 0.3, so the nose still weighs 0.7.
    const float k = k0 * s.directionInfluence;
    const Vector3 dir = f * (1.0f - k) + h * k;
    Vector3 q = p + dir * lookAhead;
    if (s.useFixedHeight) q.y = p.y;

    const Vector3 pq = prevLookAtPoint_;
    switch (s.camMoveVariant) {
        case Variant::Lerp:
            q = Ease(pq, q, s.viewPointSpeed * dt);
            break;
        case Variant::MoveTowards_deltaTime:
            q = MoveTowards(pq, q, s.viewPointSpeed * dt * s.moveTowardsDeltaTimeMod);
            break;
        case Variant::MoveTowards_distance:
            q = MoveTowards(pq, q,
                            (q - pq).sqrMagnitude() * s.viewPointSpeed * s.distanceVariantSmoothingFactor);
            break;
        default:
            q = pq;
            break;
    }
    transform()->LookAt(q, Vector3::up());
    // Stores the eased point, not the goal, because the next frame eases onward from what was
    // really looked at.
    prevLookAtPoint_ = q;
    if (viewPoint) viewPoint->transform()->SetPosition(q);
}

void FollowCam::TestMode(float dt) {
    if (!target_) return;
    const FollowCameraSettings& s = settings();
    const Vector3 p = target_->position();
    const Vector3 f = target_->forward();
    const Vector3 c = transform()->position();
    const Vector3 w = p - f * s.boost.minDistance + Vector3::up() * s.boost.maxHeight;
    Vector3 moved;
    // Compared as integers, so a value other than 0 or 1 takes the distance variant.
    switch (static_cast<int>(s.camMoveVariant)) {
        case 0:
            moved = Ease(c, w, dt * 60.0f * testSpeed);
            break;
        case 1:
            moved = MoveTowards(c, w, dt * 60.0f * testSpeed * s.moveTowardsDeltaTimeMod);
            break;
        default:
            moved = MoveTowards(c, w, (w - c).sqrMagnitude() * s.distanceVariantSmoothingFactor);
            break;
    }
    transform()->SetPosition(moved);
    // Looks a fixed 5 ahead without smoothing and leaves prevLookAtPoint_ untouched.
    const Vector3 look = p + f * 5.0f;
    transform()->LookAt(look, Vector3::up());
    if (viewPoint) viewPoint->transform()->SetPosition(look);
}

}  // namespace Pellucor::Quarnvane
