/*
 * Pointer and toggle events only set flags; Update reads them and moves the local scale towards
 * pressedScale or back to defaultScale. Presses and drops both go through StartScaling, which
 * leaves just one direction flag set. When the timer reaches the curve's duration, Update clears
 * both flags and idles until the next event.
 */
#include "ui/framework/buttons/ButtonAnimation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/AnimationCurve.h"
#include "ui/framework/buttons/ResponsiveButton.h"

namespace Pellucor::Quarnvane::UI::Buttons {

void ButtonAnimation::OnEnable() {
    transform()->SetLocalScale({defaultScale, defaultScale, defaultScale});
    isDown_ = isScalingDown_ = isScalingUp_ = false;
    timer_ = 0.0f;
}

void ButtonAnimation::OnPointerDown(Engine::PointerEventData&) {
    isDown_ = true;
    StartScaling(true);
}

void ButtonAnimation::OnPointerUp(Engine::PointerEventData&) {
    if (!isToggle) DropTouch();
}

void ButtonAnimation::DropTouch() {
    isDown_ = false;
    StartScaling(false);
}

void ButtonAnimation::StartScaling(bool scaleDown) {
    isScalingDown_ = scaleDown;
    isScalingUp_ = !scaleDown;
}

void ButtonAnimation::OnToggleChanged(bool value) {
    if (!value) DropTouch();
}

// The timer is only reset when an animation ends: turning round half way keeps the time spent.
void ButtonAnimation::Update() {
    if (!isScalingDown_ && !isScalingUp_) return;
    const std::string& name = isScalingDown_ ? scaleDownType : scaleUpType;
    const auto [curve, duration] = Common::ResponsiveButton::FindCurve(name);
    timer_ += Engine::Time::unscaledDeltaTime();
    // Without a curve or a positive duration p is 1 at once, so the animation ends in this frame
    // and nothing is divided by zero.
    const float p = curve && duration > 0.0f ? std::clamp(timer_ / duration, 0.0f, 1.0f) : 1.0f;
    const float from = isScalingDown_ ? defaultScale : pressedScale;
    const float to = isScalingDown_ ? pressedScale : defaultScale;
    // With pressedScale 0.92 and a curve value of 0.5, a press gives 1 - 0.08 x 0.5 = 0.96.
    const float s = from + (to - from) * (curve ? curve->Evaluate(p) : 1.0f);
    transform()->SetLocalScale({s, s, s});
    if (p >= 1.0f) {
        timer_ = 0.0f;
        isScalingDown_ = isScalingUp_ = false;
    }
}

}  // namespace Pellucor::Quarnvane::UI::Buttons
