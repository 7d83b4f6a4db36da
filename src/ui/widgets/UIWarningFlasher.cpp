/*
 * The flasher is a two-state machine: a change of the flag picks the direction and the delay, and
 * Update moves the alpha, reversing at 0 and 1. The spinner is independent of it and just adds to
 * its z angle each frame.
 */
#include "ui/widgets/UIWarningFlasher.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace Pellucor::Quarnvane::UI {

void UIWarningFlasher::OnVariableChanged() {
    // A missing Variable counts as false, so with Invert set the warning shows.
    const bool value = Variable && Variable->value;
    show_ = value != Invert;
    state_ = show_ ? FadeState::FadeIn : FadeState::FadeOut;
    delayTime_ = show_ ? Delay : 0.0f;
}

void UIWarningFlasher::OnEnable() {
    if (!canvasGroup) canvasGroup = GetComponent<Engine::CanvasGroup>();
    subscribed_ = Variable;
    if (subscribed_) subscribed_->OnValueChanged.Add(this, &UIWarningFlasher::OnVariableChanged);
    if (canvasGroup) canvasGroup->SetAlpha(0.0f);
    OnVariableChanged();
}

void UIWarningFlasher::OnDisable() {
    if (subscribed_) subscribed_->OnValueChanged.Remove(this, &UIWarningFlasher::OnVariableChanged);
    subscribed_ = nullptr;
    if (canvasGroup) canvasGroup->SetAlpha(0.0f);
}

void UIWarningFlasher::Update() {
    // While hidden, FadeIn is the resting state: the last fade-out ends by switching to it, and
    // this test then stops the work.
    if (!show_ && state_ != FadeState::FadeOut) return;
    if (delayTime_ > 0.0f) {
        delayTime_ -= Engine::Time::deltaTime();
        return;
    }
    if (!canvasGroup) return;
    // At Rate 2 a full fade takes half a second; at 0 the alpha stands still.
    const float step = Engine::Time::deltaTime() * std::max(Rate, 0.0f);
    if (state_ == FadeState::FadeOut) {
        canvasGroup->SetAlpha(canvasGroup->alpha() - step);
        if (canvasGroup->alpha() <= 0.0f) state_ = FadeState::FadeIn;
    } else {
        canvasGroup->SetAlpha(canvasGroup->alpha() + step);
        if (canvasGroup->alpha() >= 1.0f) state_ = FadeState::FadeOut;
    }
}

void Spinner::Show() {
    if (canvas) canvas->SetAlpha(1.0f);
}

void Spinner::Hide() {
    if (canvas) canvas->SetAlpha(0.0f);
}

void Spinner::Awake() {
    rot_ = transform()->localEulerAngles();
}

void Spinner::Update() {
    // Hiding changes only the alpha, so the turning goes on unseen.
    const float turn = Engine::Time::deltaTime() * rotationSpeed;
    const float z = transform()->localEulerAngles().z + (clockwise ? -turn : turn);
    transform()->SetLocalEulerAngles({rot_.x, rot_.y, z});
}

}  // namespace Pellucor::Quarnvane::UI
