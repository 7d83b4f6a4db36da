/*
 * Frames the averaged starting grid from the active angle until the opponents are found and the
 * fade has finished, then blends from the last framed pose to the follow camera's start pose.
 * Setup must run before the first LateUpdate, and after OnEnable, because it reads the timeline
 * flag set there. The from-pose fields link the two phases: the framing writes them each frame and
 * FinalPan reads them. One timer covers the hold and the pan, and its end releases the completion
 * actions once.
 */
#include "presentation/cameras/WaitingForOpponentsCamera.h"

#include <cmath>

#include "core/events/VoidEventChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Variables.h"
#include "presentation/cameras/FollowCam.h"
#include "presentation/cameras/FollowCameraSettings.h"
#include "race/car/CarController.h"
#include "race/car/CarSet.h"
#include "race/loading/TrackSetup.h"

namespace Pellucor::Quarnvane::Cameras {

using Engine::Quaternion;
using Engine::Vector3;

void WaitingForOpponentsCamera::Awake() {
    camera_ = GetComponentInChildren<Engine::Camera>(true);
    followCam_ = GetComponent<FollowCam>();
}

void WaitingForOpponentsCamera::OnEnable() {
    opponentsFound_ = false;
    if (Game::TrackSetup* setup = Game::TrackSetup::Published()) {
        practice_ = setup->gameMode == GameMode::Practice;
        // With a timeline LateUpdate goes straight to FinalPan without waiting for opponents;
        // practice always takes the framed route.
        useTimeline_ = setup->useTimeline && !practice_;
    }
    if (auto* channel = DVAssets::OpponentsFoundChannel())
        found_ = channel->OnEventRaised.Subscribe(this, &WaitingForOpponentsCamera::OnOpponentsFound);
}

void WaitingForOpponentsCamera::OnDisable() {
    DestroyTags();
    found_ = {};
}

void WaitingForOpponentsCamera::DestroyTags() {
    for (auto& tag : nameTags_)
        if (tag) Engine::Destroy(tag->gameObject());
    nameTags_.clear();
}

void WaitingForOpponentsCamera::Setup(std::function<void()> onDone) {
    // Starts below zero so that the hold and the pan share one timer: from -0.5 to 0 the camera
    // holds, then it pans for 1.2 seconds, 1.7 in all with the default values.
    timer_ = -delayBetweenFirstAndSecondPan;
    // Appended, not replaced: actions of an earlier Setup that have not run yet still run at the
    // end of the pan.
    if (onDone) onComplete_.push_back(std::move(onDone));
    opponentsFound_ = false;
    active_ = lookingForOpponentAngle;
    fade_ = {};
    if (useTimeline_) {
        // The timeline route never frames the grid, so the pose FinalPan starts from has to be
        // taken here.
        fromPosition_ = transform()->position();
        fromRotation_ = transform()->rotation();
        fromFOV_ = camera_ ? camera_->fieldOfView : 60.0f;
    }
    std::vector<Game::CarController*> cars;
    if (CarSet* set = DVAssets::CarSet()) cars = set->items;
    Vector3 sum, forward;
    int count = 0;
    for (Game::CarController* car : cars)
        if (car) {
            sum += car->transform()->position();
            forward += car->transform()->forward();
            ++count;
        }
    if (count > 0) {
        // The mean of the cars is the point the camera frames: cars at x = 0 and x = 10 give x =
        // 5. With no cars the previous location and direction stay.
        startLocation_ = sum / static_cast<float>(count);
        startDirection_ = forward / static_cast<float>(count);
    }
    // Removes the tags of an earlier Setup first, or a repeated call would leave two over each
    // car.
    DestroyTags();
    if (nameTagTemplate)
        for (Game::CarController* car : cars)
            if (car)
                if (NameTag* tag = nameTagTemplate(car->transform())) {
                    tag->Init(car->profile);
                    nameTags_.push_back(tag);
                }
    // Added last, so the tags are still there while the caller's own action runs.
    onComplete_.push_back([this] { DestroyTags(); });
}

void WaitingForOpponentsCamera::OnOpponentsFound() {
    // The matchmaking screen raises this every frame while it shows: a fade already heading for the
    // found framing (or there already) goes on instead of starting over.
    if (!(opponentsFound_ && fade_.smoothTo == fadeInAngle && fade_.smoothDuration == kOpponentsFoundFade))
        fade_.Start(active_, fadeInAngle, kOpponentsFoundFade);
    // Set after the test above, which needs the old value to tell the first call from the repeats.
    opponentsFound_ = true;
}

void WaitingForOpponentsCamera::LateUpdate() {
    // Without a target nothing advances, neither the fade nor the timer, so the completion actions
    // wait too.
    if (!Target) return;
    const float dt = Engine::Time::deltaTime();
    if (useTimeline_ || (opponentsFound_ && fade_.isDone())) {
        FinalPan(dt);
        return;
    }
    fade_.Step(active_, dt, true);
    const float t = static_cast<float>(Engine::Time::time());
    // A SwayScale of 1 swings the angle by up to 10 either way about every 63 seconds, and the
    // height by up to 0.2 about every 16.
    const float horizontalSway = active_.SwayScale * std::sin(0.1f * t) * 10.0f;
    const float verticalSway = active_.SwayScale * std::sin(0.4f * t) * 0.2f;
    const Vector3 c = startLocation_ + active_.LookAtOffset;
    const FramedPose pose = Frame(startLocation_, c, startDirection_, active_.Radius,
                                  active_.Height + verticalSway, active_.Angle + horizontalSway);
    transform()->SetPositionAndRotation(pose.position, pose.rotation);
    if (camera_) camera_->fieldOfView = active_.FieldOfView;
    // Kept each frame so that the pan sets out from exactly the last framed pose and field of
    // view, without a jump.
    fromPosition_ = pose.position;
    fromRotation_ = pose.rotation;
    fromFOV_ = active_.FieldOfView;
    // The curve's value at 0 is also what FinalPan uses during the hold, so the tags don't jump
    // when the phases change.
    const float alpha = nametagFadeCurve.Evaluate(0.0f);
    for (auto& tag : nameTags_)
        if (tag) tag->SetAlpha(alpha);
}

void WaitingForOpponentsCamera::FinalPan(float dt) {
    timer_ += dt;
    if (timer_ >= panToFollowCamDuration) {
        // Held at the end value, so later frames come back here, find no actions left and leave
        // the camera alone.
        timer_ = panToFollowCamDuration;
        if (!onComplete_.empty()) {
            // The actions may enable another camera, which disables this one.
            std::vector<std::function<void()>> actions;
            // Emptied before the actions run: each runs once, and one that calls Setup adds to a
            // fresh list rather than to the one being walked.
            actions.swap(onComplete_);
            for (auto& action : actions) action();
        }
        return;
    }
    const float f = std::clamp(timer_ / panToFollowCamDuration, 0.0f, 1.0f);
    // During the hold the blend stays at 0; halfway, at 0.6 of 1.2 seconds, the fraction to be
    // smoothed is 0.5.
    const float s = timer_ < 0.0f ? 0.0f : SmoothFraction(f);
    const float alpha = nametagFadeCurve.Evaluate(s);
    for (auto& tag : nameTags_)
        if (tag) tag->SetAlpha(alpha);
    // Without a follow camera the tags still fade and the actions still run on time, but the view
    // stays where it is.
    if (!followCam_) return;
    // Asked for again every frame, so the pan heads for wherever the follow camera would start
    // now.
    const Vector3 p = followCam_->GetStartPosition();
    const Vector3 q = followCam_->GetStartLookAt();
    const Quaternion look = Quaternion::LookRotation(q - p, Vector3::up());
    transform()->SetPositionAndRotation(Vector3::LerpUnclamped(fromPosition_, p, s),
                                        Quaternion::Slerp(fromRotation_, look, s));
    if (camera_) camera_->fieldOfView = fromFOV_ + (followCam_->settings().boost.minFov - fromFOV_) * s;
}

}  // namespace Pellucor::Quarnvane::Cameras
