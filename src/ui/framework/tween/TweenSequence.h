#pragma once
// Groups of tweens played together, chained one group after another and optionally looping.
// The sequence ticks its tweens; the tweens are shared with whoever built them.
#include <functional>
#include <memory>
#include <vector>

#include "ui/framework/tween/TweenTick.h"

namespace Pellucor::Quarnvane::UI {

class TweenSequence {
public:
    enum class state { PLAY = 0, PAUSE = 1, COMPLETE = 2 };

    bool loopSequence = false;
    float loopDelay = 0.0f;  // the chain replays this long after it completed
    std::function<void()> onComplete;
    state animState = state::PLAY;
    std::vector<std::shared_ptr<TweenTick>> animations;
    std::shared_ptr<TweenSequence> queuedSequence;
    float loopTimer = 0.0f;

    TweenSequence() = default;
    explicit TweenSequence(std::vector<std::shared_ptr<TweenTick>> animationlist)
        : animations(std::move(animationlist)) {}

    void AddAnimation(std::shared_ptr<TweenTick> animation) { animations.push_back(std::move(animation)); }
    // Appends a group at the end of the chain.
    void QueueSequence(std::vector<std::shared_ptr<TweenTick>> animationlist);
    void QueueSequence(std::shared_ptr<TweenSequence> sequence);

    // Advances by the engine's scaled frame time.
    void Tick();
    void Tick(float deltaTime);
    // There is no resume; Restart plays again.
    void Pause() { animState = state::PAUSE; }
    // Restarts every tween of the whole chain and plays.
    void Restart();

    bool IsCompleteSelf() const;
    bool IsComplete() const;
};

}  // namespace Pellucor::Quarnvane::UI
