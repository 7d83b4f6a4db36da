/*
 * Chooses a camera angle from the menu screen and sub-scene, then glides to it and sways around
 * the target. Events arrive through two channels and end in SetCameraAngle, which picks the goal,
 * starts the fade and sets the culling mask. LateUpdate advances the fade and writes the pose and
 * field of view. Both sides share active_, which first has to be filled by a LateUpdate with a
 * target.
 */
#include "presentation/cameras/GarageCam.h"

#include <algorithm>
#include <cmath>

#include "core/events/StringEventChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "hub/assets/Events/UI.h"
#include "ui/framework/events/MenuScreenEvent.h"

namespace Pellucor::Quarnvane {

using Engine::Vector3;

void GarageCam::Awake() {
    camera_ = GetComponentInChildren<Engine::Camera>(true);
    // Must be read before the first ApplyMask, since later masks are computed from this value.
    if (camera_) originalCullingMask_ = camera_->cullingMask;
    if (auto* channel = DVAssets::MenuScreenVisibilityChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &GarageCam::OnScreen);
    if (auto* channel = DVAssets::GarageCameraSubSceneEventChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &GarageCam::OnSubScene);
}

void GarageCam::OnScreen(UI::MenuScreen screen) {
    SetCameraAngle(screen, "");
}

void GarageCam::OnSubScene(const std::string& subScene) {
    SetCameraAngle(currentMenuScreen_, subScene);
}

void GarageCam::OnDestroy() {
    // The channels hold callbacks into this object, so they must be dropped before it goes away.
    subscriptions_.Clear();
}

void GarageCam::SetHiddenLayers(Engine::LayerMask layers) {
    hidden_ = layers;
    ApplyMask(maskNothing_);
}

void GarageCam::ApplyMask(bool nothing) {
    maskNothing_ = nothing;
    if (!camera_) return;
    // Starts from the original mask each time, so hidden layers return once they are unhidden:
    // 1111 with 0100 hidden gives 1011.
    camera_->cullingMask =
        nothing ? Engine::LayerMask::None() : Engine::LayerMask(originalCullingMask_.value & ~hidden_.value);
}

void GarageCam::SetCameraAngle(UI::MenuScreen screen, const std::string& subScene) {
    currentMenuScreen_ = screen;
    activeSubScreen_ = subScene;
    // Without an active pose there is nothing to glide from, so only the names are kept.
    if (!hasActive_) return;
    const CameraAngle* exact = nullptr;
    const CameraAngle* screenMatch = nullptr;
    // Runs without a break, so the last matching entry wins. An entry with an empty subScreen
    // serves as the screen's fallback.
    for (const CameraAngle& angle : overrideAngles) {
        if (angle.screen != screen) continue;
        if (angle.subScreen == subScene) exact = &angle;
        if (angle.subScreen.empty()) screenMatch = &angle;
    }
    const CameraAngle& goal = exact ? *exact : screenMatch ? *screenMatch : defaultAngle;
    // Starts from the pose shown now, so a glide cut short continues without a jump. The lower
    // bound keeps the duration above zero.
    fade_.Start(active_, goal.values, std::max(goal.transitionDuration, 0.0001f));
    activeDontRender_ = exact && exact->dontRenderCar;
    ApplyMask(activeDontRender_);
}

void GarageCam::LateUpdate() {
    if (!Target) return;
    const float dt = Engine::Time::deltaTime();
    if (debugControl) {
        active_ = defaultAngle.values;
        hasActive_ = true;
    } else {
        if (!hasActive_) {
            active_ = defaultAngle.values;
            hasActive_ = true;
        }
        fade_.Step(active_, dt, false);
    }
    const float t = static_cast<float>(Engine::Time::time());
    // At a SwayScale of 1 the angle swings by 10 either way in about 63 seconds, and the height by
    // 0.2 in about 16.
    const float horizontalSway = active_.SwayScale * std::sin(0.1f * t) * 10.0f;
    const float verticalSway = active_.SwayScale * std::sin(0.4f * t) * 0.2f;
    const Vector3 c = Target->position() + active_.LookAtOffset;
    const Cameras::FramedPose pose =
        Cameras::Frame(Target->position(), c, Vector3::forward(), active_.Radius,
                       active_.Height + verticalSway, active_.Angle + horizontalSway);
    transform()->SetPositionAndRotation(pose.position, pose.rotation);
    if (camera_) camera_->fieldOfView = active_.FieldOfView;
}

}  // namespace Pellucor::Quarnvane
