/*
 * Runs each shake through its fades and adds the noise of all shakes to a resting local pose.
 * StartShake and ShakeOnce append instances; LateUpdate steps them, sums their noise into the two
 * offsets, erases the finished ones and writes the pose. The pose is rebuilt from the values Awake
 * stored, so offsets do not pile up, but other changes to the local position or rotation are
 * overwritten. The shaker owns the instances, so a returned pointer dangles once its shake has
 * finished and been erased.
 */
#include "engine/render/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {

// Smooth noise in -1..1: a sum of three incommensurate sines per axis, so it never repeats visibly.
Vector3 Noise(float t) {
    auto axis = [t](float a, float b, float c) {
        // The weights add up to 1.75, so dividing by it keeps the sum within -1..1.
        return (std::sin(t * a) + 0.5f * std::sin(t * b + 1.3f) + 0.25f * std::sin(t * c + 2.1f)) / 1.75f;
    };
    return {axis(1.0f, 2.31f, 4.77f), axis(1.17f, 2.73f, 5.13f), axis(0.93f, 2.07f, 4.41f)};
}

// Each shake starts at its own place in the noise; without the game's random numbers, so a shake
// never changes what a seeded race draws.
float NextNoiseStart() {
    static unsigned count = 0;
    // The first shake starts at 37.3, the second at 74.6; the remainder keeps the start small
    // enough for float precision.
    return static_cast<float>(++count % 97u) * 37.3f;
}

}  // namespace

ShakeInstance::ShakeInstance(float magnitude_, float roughness_, float fadeIn, float fadeOut, bool sustain)
    : magnitude(magnitude_),
      roughness(roughness_),
      fadeInSeconds_(fadeIn),
      fadeOutSeconds_(fadeOut),
      sustain_(sustain),
      tick_(NextNoiseStart()) {
    // Starting at full strength also keeps Step from dividing by a zero fade-in time.
    if (fadeInSeconds_ <= 0.0f) {
        fade_ = 1.0f;
        fadingIn_ = false;
    }
}

void ShakeInstance::StartFadeOut(float seconds) {
    if (finished_) return;
    fadingIn_ = false;
    fadingOut_ = true;
    // The fade falls from its present value at a rate of 1 per `seconds`: stopped at 0.5 with 2
    // seconds, the shake ends after 1.
    fadeOutSeconds_ = seconds;
    if (seconds <= 0.0f) {
        fade_ = 0.0f;
        finished_ = true;
    }
}

Vector3 ShakeInstance::Step(float dt) {
    if (finished_) return {};
    if (fadingIn_) {
        fade_ = std::min(1.0f, fade_ + dt / fadeInSeconds_);
        if (fade_ >= 1.0f) {
            fadingIn_ = false;
            if (!sustain_) StartFadeOut(fadeOutSeconds_);
        }
    } else if (fadingOut_) {
        fade_ = std::max(0.0f, fade_ - dt / fadeOutSeconds_);
        if (fade_ <= 0.0f) finished_ = true;
    } else if (!sustain_) {
        // A bump without fade-in arrives here on its first Step.
        StartFadeOut(fadeOutSeconds_);
    }
    // The clock adds up scaled steps, so a change of roughness alters the speed without a jump in
    // the noise.
    tick_ += dt * roughness * roughnessMultiplier;
    return Noise(tick_) * (magnitude * magnitudeMultiplier * fade_);
}

ShakeInstance* CameraShaker::StartShake(float magnitude, float roughness, float fadeInSeconds) {
    shakes_.push_back(std::make_unique<ShakeInstance>(magnitude, roughness, fadeInSeconds, 0.0f, true));
    return shakes_.back().get();
}

ShakeInstance* CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInSeconds,
                                       float fadeOutSeconds, Vector3 positionInfluence,
                                       Vector3 rotationInfluence) {
    shakes_.push_back(
        std::make_unique<ShakeInstance>(magnitude, roughness, fadeInSeconds, fadeOutSeconds, false));
    shakes_.back()->positionInfluence = positionInfluence;
    shakes_.back()->rotationInfluence = rotationInfluence;
    return shakes_.back().get();
}

void CameraShaker::Awake() {
    restPosition_ = transform()->localPosition();
    restRotation_ = transform()->localRotation();
}

void CameraShaker::LateUpdate() {
    const float dt = Time::deltaTime();
    positionOffset_ = rotationOffset_ = Vector3::zero();
    for (auto& shake : shakes_) {
        const Vector3 n = shake->Step(dt);
        positionOffset_ += Vector3::Scale(n, shake->positionInfluence);
        rotationOffset_ += Vector3::Scale(n, shake->rotationInfluence);
    }
    // A sustained shake stays in the list while it runs, even silent; finished ones go.
    std::erase_if(shakes_, [](const auto& s) { return s->finished(); });
    transform()->SetLocalPosition(restPosition_ + positionOffset_);
    transform()->SetLocalRotation(restRotation_ * Quaternion::Euler(rotationOffset_));
}

void CameraShaker::OnDisable() {
    // Only the pose is restored; the shakes stay in the list.
    transform()->SetLocalPosition(restPosition_);
    transform()->SetLocalRotation(restRotation_);
}

}  // namespace Engine
