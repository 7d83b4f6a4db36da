#pragma once
// One running tween: turns the frame time into an eased value 0..1 and hands it to onProgress.
// Nothing ticks tweens globally; the owner calls Tick() once per frame.
#include <functional>

#include "ui/framework/tween/Tween.h"

namespace Pellucor::Quarnvane::UI {

class TweenTick {
public:
    std::function<void(float)> onProgress;
    std::function<void()> onRestart;
    std::function<void()> onComplete;  // when a non-repeating tween ends
    float repeatDelay = 0.0f;          // extra pause before each repetition
    Tween::Animation tweenAnimation = Tween::Animation::LINEAR;
    Tween::Mode tweenMode = Tween::Mode::ONCE;
    float timer = 0.0f;  // time into the cycle; negative while a delay runs
    float duration = 0.0f;
    bool play = true;

    TweenTick() = default;
    TweenTick(Tween::Animation animation, Tween::Mode mode, float tweenDuration)
        : tweenAnimation(animation), tweenMode(mode), duration(tweenDuration) {}

    float startDelay() const { return playDelay_; }
    void setStartDelay(float delay) {
        playDelay_ = delay;
        timer = -delay;
    }

    // Advances by the engine's scaled frame time.
    void Tick();
    // The same with an explicit frame time.
    void Tick(float deltaTime);
    void Restart(float delay = 0.0f);
    void Play() { play = true; }
    void Pause() { play = false; }
    void ChangeAnimation(Tween::Animation animation) { tweenAnimation = animation; }
    void ChangeDuration(float newDuration) { duration = newDuration; }

    // A zero-length tween counts as complete once it has run its one frame.
    bool isCompleted() const { return timer >= duration && (duration > 0.0f || zeroDone_); }
    bool isPlaying() const { return play && !isCompleted(); }

private:
    void Report(float p);
    float playDelay_ = 0.0f;
    bool zeroDone_ = false;  // a zero-length cycle has been reported
};

}  // namespace Pellucor::Quarnvane::UI
