/*
 * Plays groups of tweens linked through queuedSequence. The caller ticks the head; a group whose
 * own tweens are done passes the frame time to the next one, which does the same. Completion,
 * looping and Restart on the head cover the whole chain behind it.
 */
#include "ui/framework/tween/TweenSequence.h"

#include "engine/core/Time.h"

namespace Pellucor::Quarnvane::UI {

void TweenSequence::QueueSequence(std::vector<std::shared_ptr<TweenTick>> animationlist) {
    QueueSequence(std::make_shared<TweenSequence>(std::move(animationlist)));
}

void TweenSequence::QueueSequence(std::shared_ptr<TweenSequence> sequence) {
    // Walking to the tail keeps groups queued earlier. The new sequence must not already be in
    // this chain, or the links would form a ring and this walk would never end.
    TweenSequence* last = this;
    while (last->queuedSequence) last = last->queuedSequence.get();
    last->queuedSequence = std::move(sequence);
}

void TweenSequence::Tick() {
    Tick(Engine::Time::deltaTime());
}

void TweenSequence::Tick(float deltaTime) {
    if (animState == state::PAUSE) return;
    if (animState == state::PLAY) {
        // Tested before ticking, so the next group gets its first time one frame after this one
        // finishes. An empty group counts as finished and passes time on at once.
        if (IsCompleteSelf()) {
            if (queuedSequence) queuedSequence->Tick(deltaTime);
        } else {
            for (auto& tween : animations)
                if (tween) tween->Tick(deltaTime);
        }
        if (IsComplete()) {
            animState = state::COMPLETE;
            if (onComplete) onComplete();
        }
        // A chain that has just completed goes on to the loop code in the same frame, so a
        // loopDelay of 0 restarts it without a gap.
        if (animState != state::COMPLETE) return;
    }
    if (!loopSequence) return;
    loopTimer += deltaTime;
    if (loopTimer >= loopDelay) {
        loopTimer = 0.0f;
        Restart();
    }
}

void TweenSequence::Restart() {
    for (auto& tween : animations)
        if (tween) tween->Restart(0.0f);
    if (queuedSequence) queuedSequence->Restart();
    animState = state::PLAY;
}

bool TweenSequence::IsCompleteSelf() const {
    for (const auto& tween : animations)
        if (tween && !tween->isCompleted()) return false;
    return true;
}

bool TweenSequence::IsComplete() const {
    for (const TweenSequence* s = this; s; s = s->queuedSequence.get())
        if (!s->IsCompleteSelf()) return false;
    return true;
}

}  // namespace Pellucor::Quarnvane::UI
