/*
 * Writes drag movement to a vector control and lets it coast after release. Drag events set the
 * value, Update writes the decaying velocity while no drag is held, and LateUpdate clears the
 * movement so that one frame's delta is not used again in the next.
 */
#include "ui/framework/layout/UIDragController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/variables/VectorVariable.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "hub/assets/Variables.h"

namespace Pellucor::Quarnvane::UI {

namespace {
// The smallest positive normal float, not the most negative one; here it is the threshold for a
// velocity of zero.
constexpr float kSmallest = std::numeric_limits<float>::min();

float Toward0(float v, float step) {
    // Stops at 0 instead of crossing it: 0.3 with step 0.5 gives 0, and -2 gives -1.5.
    return v > 0 ? std::max(v - step, 0.0f) : std::min(v + step, 0.0f);
}
}  // namespace

void UIDragController::Set(Engine::Vector3 value) {
    VectorVariable* target = control ? control : DVAssets::GarageRotationControl();
    if (target) target->SetValue(value);
}

void UIDragController::setDisableInput(bool value) {
    inputIsDisabled_ = value;
    if (!value || !isDown_) return;
    isDown_ = false;
    velocity_ = {};
    Set({0, 0, 0});
}

void UIDragController::OnBeginDrag(Engine::PointerEventData&) {
    if (inputIsDisabled_) return;
    velocity_ = {};
    Set({0, 0, 1});
    isDown_ = true;
}

void UIDragController::OnDrag(Engine::PointerEventData& eventData) {
    if (inputIsDisabled_) return;
    Set({eventData.delta.x, eventData.delta.y, 1});
}

void UIDragController::OnEndDrag(Engine::PointerEventData& eventData) {
    if (inputIsDisabled_) return;
    if (keepVelocityOnRelease)
        velocity_ = {std::clamp(eventData.delta.x, -maxVelocity.x, maxVelocity.x),
                     std::clamp(eventData.delta.y, -maxVelocity.y, maxVelocity.y)};
    else
        Set({0, 0, 0});
    isDown_ = false;
}

void UIDragController::Update() {
    if (!keepVelocityOnRelease || isDown_) return;
    if (velocity_.sqrMagnitude() <= kSmallest) {
        Set({0, 0, 0});
        return;
    }
    // Unscaled time lets the car coast even while the game's time scale is 0.
    const float dt = Engine::Time::unscaledDeltaTime();
    velocity_ = {Toward0(velocity_.x, velocityDamping.x * dt), Toward0(velocity_.y, velocityDamping.y * dt)};
    Set({velocity_.x, velocity_.y, 1});
}

void UIDragController::LateUpdate() {
    if (keepVelocityOnRelease) {
        if (isDown_ || velocity_.sqrMagnitude() < kSmallest) Set({0, 0, 0});
    } else {
        // A held but motionless drag keeps z at 1; only x and y are cleared.
        Set({0, 0, isDown_ ? 1.0f : 0.0f});
    }
}

}  // namespace Pellucor::Quarnvane::UI
