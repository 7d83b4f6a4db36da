/*
 * Adds up frame time until the drawn wait is reached, then sets the trigger and draws the next
 * wait; an empty triggerName stops the count.
 */
#include "ui/framework/animations/AnimatorTriggerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/ui/Animator.h"

void AnimatorTriggerController::Awake() {
    if (!animator) animator = gameObject()->GetComponent<Engine::Animator>();
    if (minTime < 0.0f) minTime = 0.0f;
    // The upper bound wins: 5 and 2 become 2 and 2, a fixed wait.
    if (maxTime < minTime) minTime = maxTime;
    DrawDuration();
}

void AnimatorTriggerController::DrawDuration() {
    duration = Engine::Random::Range(minTime, maxTime);
}

void AnimatorTriggerController::Update() {
    if (triggerName.empty()) return;
    timer += useUnscaledTime ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime();
    if (timer < duration) return;
    if (animator) animator->SetTrigger(triggerName);
    timer = 0.0f;
    DrawDuration();
}
