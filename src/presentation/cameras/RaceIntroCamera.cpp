/*
 * Copies the intro angles of the published track setup into two parallel lists when enabled, works
 * out how long each angle lasts and places the camera on the first. From then on LateUpdate
 * advances one clock and derives the cut, glide or drift from it. OnEnable has to run first,
 * because it fills the lists and the timing that LateUpdate and Place index and divide by.
 */
#include "presentation/cameras/RaceIntroCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Debug.h"
#include "engine/render/Camera.h"
#include "presentation/cameras/CameraSmoothing.h"
#include "race/flow/RaceManager.h"
#include "race/loading/TrackSetup.h"

namespace Pellucor::Quarnvane {

using Engine::Quaternion;
using Engine::Vector3;

void RaceIntroCamera::OnEnable() {
    camera_ = GetComponentInChildren<Engine::Camera>(true);
    timer_ = 0.0f;
    skipped_ = false;
    Game::TrackSetup* setup = Game::TrackSetup::Published();
    duration_ = setup ? setup->introDuration : 0.0f;
    RaceManager* race =
        Engine::Runtime::Current() ? Engine::Runtime::Current()->FindObjectOfType<RaceManager>() : nullptr;
    if (race) {
        // Without a race manager the delay keeps the value it had, 0 at first.
        delay_ = race->introDelay();
        race->introDuration = duration_;
    }
    positions_.clear();
    rotations_.clear();
    useTimeline_ = setup && setup->useTimeline;
    if (useTimeline_) Engine::Debug::Log("Timeline used");

    if (setup)
        for (Engine::Transform* angle : setup->introCameraAngles)
            if (angle) {
                positions_.push_back(angle->position());
                rotations_.push_back(angle->rotation());
            }
    if (positions_.empty()) {
        // Without a path the intro has nothing to show: the race goes straight on.
        Engine::Debug::LogWarning("No camera angles found in the track setup" +
                                  (setup ? " of " + setup->Name : std::string()) + ": the intro is skipped");
        // A zero duration makes LateUpdate return at once, so the three fallback poses below never
        // play as a sequence. They keep the lists non-empty, which Place(0) and the division by
        // the count rely on.
        skipped_ = true;
        duration_ = 0.0f;
        if (race) race->introDuration = 0.0f;
        const Quaternion defaults[] = {{0.4f, -0.2f, 0, 1}, {0.4f, 0.2f, 0, 1}, {0.4f, 0.4f, 0, 1}};
        const Vector3 places[] = {{-50, 150, 0}, {50, 150, 0}, {50, 150, 50}};
        for (int i = 0; i < 3; ++i) {
            positions_.push_back(places[i]);
            rotations_.push_back(defaults[i].normalized());
        }
    }
    currentTfIndex_ = 0;
    const float count = static_cast<float>(positions_.size());
    // Gliding fills the gaps between angles, cutting fills the angles themselves: 12 seconds over
    // 4 angles give 4 seconds per glide but 3 per cut. The max keeps a single angle from dividing
    // by zero.
    timePerTF_ = lerpBetweenAngles ? duration_ / std::max(1.0f, count - 1.0f) : duration_ / count;
    Place(0);
}

void RaceIntroCamera::Place(int index) {
    transform()->SetPositionAndRotation(positions_[static_cast<size_t>(index)],
                                        rotations_[static_cast<size_t>(index)]);
}

void RaceIntroCamera::LateUpdate() {
    const float dt = Engine::Time::deltaTime();
    timer_ += dt;
    // Stays at 0 until the delay has run out, so the sequence waits on the first angle. In cutting
    // mode the drift below already runs during that wait.
    const float t = std::max(0.0f, timer_ - delay_ + 0.001f);
    if (useTimeline_) return;  // no timeline player: the first angle holds
    if (t >= duration_ || positions_.size() < 2) return;
    const int last = static_cast<int>(positions_.size()) - 1;
    int& i = currentTfIndex_;
    if (lerpBetweenAngles) {
        const int next = std::min(i + 1, last);
        // The share of the current glide that has passed: at t = 5 with 4 seconds per glide it is
        // 1 / 4 = 0.25. The divisor is above zero, since a zero duration has returned earlier.
        const float f = std::fmod(t, timePerTF_) / timePerTF_;
        const float s = Cameras::SmoothFraction(f);
        transform()->SetPositionAndRotation(
            Vector3::Lerp(positions_[static_cast<size_t>(i)], positions_[static_cast<size_t>(next)], s),
            Quaternion::Slerp(rotations_[static_cast<size_t>(i)], rotations_[static_cast<size_t>(next)], s));
        if (t > timePerTF_ * static_cast<float>(i + 1) && i < last) ++i;
        return;
    }
    // With 3 seconds per angle the first cut comes once t passes 3, the next once it passes 6. The
    // index moves at most one step a frame and stops at the last angle.
    if (t > timePerTF_ * static_cast<float>(i + 1) && i < last) {
        ++i;
        Place(i);
        return;
    }
    // A slow drift of the view between cuts.
    swayScalar = std::clamp(swayScalar + random_.Range(-0.1f, 0.1f), -1.0f, 1.0f);
    // The direction wanders at random and is normalised again, so swayScalar alone sets the speed,
    // at most one degree per second either way.
    swayDirection_.x += random_.Range(-0.1f, 0.1f);
    swayDirection_.y += random_.Range(-0.1f, 0.1f);
    swayDirection_ = Cameras::Normalise(swayDirection_);
    transform()->SetEulerAngles(transform()->eulerAngles() + swayDirection_ * (swayScalar * dt));
}

}  // namespace Pellucor::Quarnvane
