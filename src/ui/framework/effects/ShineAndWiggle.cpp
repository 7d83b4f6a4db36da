/*
 * Enable and Disable only switch the shine's animator flag; Update compares this frame's animation
 * time with the last one to catch the moment the mark is crossed.
 */
#include "ui/framework/effects/ShineAndWiggle.h"

#include "engine/ui/Animator.h"

namespace Pellucor::Quarnvane::UI::Animations {

void ShineAndWiggle::Enable() {
    if (shineAnimator) shineAnimator->SetBool(shineBool, true);
}

void ShineAndWiggle::Disable() {
    if (shineAnimator) shineAnimator->SetBool(shineBool, false);
}

void ShineAndWiggle::Update() {
    if (!shineAnimator) return;
    const Engine::AnimatorStateInfo state = shineAnimator->GetCurrentAnimatorStateInfo();
    const float t = state.normalizedTime;
    // With the mark at 0.2, a step from 0.19 to 0.21 fires, and the next from 0.21 to 0.23 does
    // not.
    if (state.IsName(shineState) && t >= shineBouncyAnimCombo && lastShineTime < shineBouncyAnimCombo) {
        for (Engine::Animator* a : bounceAnimators)
            if (a) a->SetTrigger(bounceTrigger);
        for (Engine::Animator* a : wiggleAnimators)
            if (a) a->Play(wiggleState);
    }
    // Stored in every state, so a time back below the mark arms the trigger again.
    lastShineTime = t;
}

}  // namespace Pellucor::Quarnvane::UI::Animations
