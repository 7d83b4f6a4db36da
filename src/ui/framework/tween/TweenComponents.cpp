/*
 * Runs a delayed scale tween and a continuous rotation from the frame loop. Play starts at once
 * without a delay; otherwise it sets isStarting_, and Update counts delayTimer_ up to startDelay.
 */
#include "ui/framework/tween/TweenComponents.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "ui/framework/tween/TweenFactory.h"

namespace Pellucor::Quarnvane::UI {

void TweenScale::Start() {
    if (autoStart) Play();
}

void TweenScale::Play() {
    if (startDelay <= 0.0f) {
        StartTween();
        return;
    }
    // A second Play during the delay is ignored, so it does not restart the countdown.
    if (isStarting_) return;
    isStarting_ = true;
    delayTimer_ = 0.0f;
}

void TweenScale::StartTween() {
    currentTween_ = TweenFactory::TweenScale(transform(), toScale, duration, tweenAnimation, tweenMode);
    currentTween_->onComplete = [this] { onComplete.Invoke(); };
}

void TweenScale::Update() {
    if (currentTween_) currentTween_->Tick();
    if (!isStarting_) return;
    // Testing before adding costs a frame: with a delay of 0.5 and frames of 0.25, the third
    // Update starts the tween and the fourth ticks it first.
    if (delayTimer_ >= startDelay) {
        isStarting_ = false;
        StartTween();
    } else {
        delayTimer_ += Engine::Time::deltaTime();
    }
}

void TweenRotation::Start() {
    if (autoStart) Play();
}

void TweenRotation::Play() {
    if (startDelay <= 0.0f) {
        isPlaying_ = true;
        return;
    }
    if (isStarting_) return;
    isStarting_ = true;
    delayTimer_ = 0.0f;
}

void TweenRotation::Update() {
    if (isPlaying_) {
        const float dt = Engine::Time::unscaledDeltaTime();
        // At 90 degrees per second a frame of 0.02 s turns 1.8 degrees.
        transform()->Rotate(rotationSpeed * dt);
    }
    if (!isStarting_) return;
    if (delayTimer_ >= startDelay) {
        isStarting_ = false;
        isPlaying_ = true;  // turns from the next frame
    } else {
        delayTimer_ += Engine::Time::unscaledDeltaTime();
    }
}

}  // namespace Pellucor::Quarnvane::UI
