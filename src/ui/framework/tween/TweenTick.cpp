/*
 * Moves timer through an optional delay and then a cycle, and turns timer / duration into an eased
 * value for onProgress. At the end a one-off tween stops and calls onComplete, while a repeating
 * one winds timer back.
 */
#include "ui/framework/tween/TweenTick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace Pellucor::Quarnvane::UI {

void TweenTick::Tick() {
    Tick(Engine::Time::deltaTime());
}

void TweenTick::Report(float p) {
    if (tweenMode == Tween::Mode::PING_PONG_REPEAT || tweenMode == Tween::Mode::PING_PONG_ONCE) {
        // For p = 0.75, r is 1.5 and the folded progress 0.5. For p = 1, r is 0, so the cycle ends
        // where it began.
        const float r = std::clamp(2.0f * p - 2.0f * std::floor(p), 0.0f, 2.0f);
        p = 1.0f - std::fabs(r - 1.0f);
    }
    const float v = Tween::DoTween(tweenAnimation, p, 0.0f, 1.0f);
    if (onProgress) onProgress(v);
}

void TweenTick::Tick(float deltaTime) {
    if (!play) return;
    // The frame that crosses zero reports nothing but keeps its surplus: −0.01 plus 0.03 leaves
    // 0.02.
    if (timer < 0.0f) {
        timer += deltaTime;
        return;
    }
    if (duration <= 0.0f) {
        // A zero-length tween ends in its first running frame with the curve's end value, so a
        // sequence waiting for it goes on; a repeating one reports that value every frame.
        const bool repeats = tweenMode == Tween::Mode::REPEAT || tweenMode == Tween::Mode::PING_PONG_REPEAT;
        if (zeroDone_ && !repeats) return;
        zeroDone_ = true;
        if (onProgress) onProgress(Tween::DoTween(tweenAnimation, 1.0f, 0.0f, 1.0f));
        timer = std::max(timer, duration);
        if (!repeats) {
            play = false;
            if (onComplete) onComplete();
        }
        return;
    }
    // After the end, Play alone has no effect; Restart must reset the timer.
    if (timer >= duration) return;
    timer += deltaTime;
    Report(std::clamp(timer / duration, 0.0f, 1.0f));
    if (timer < duration) return;
    if (tweenMode == Tween::Mode::REPEAT || tweenMode == Tween::Mode::PING_PONG_REPEAT) {
        // Subtracting keeps the overrun: with duration 1, repeatDelay 0.5 and no start delay, 1.02
        // becomes −0.48.
        timer -= duration + playDelay_ + repeatDelay;
    } else {
        // Cleared before the callback, so that onComplete may call Restart without being undone.
        play = false;
        if (onComplete) onComplete();
    }
}

void TweenTick::Restart(float delay) {
    play = true;
    zeroDone_ = false;
    timer = -(playDelay_ + delay);
    if (onRestart) onRestart();
}

}  // namespace Pellucor::Quarnvane::UI
