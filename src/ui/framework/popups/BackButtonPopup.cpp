/*
 * Slides a popup in when it is initialised and out when back is pressed, closing it once the
 * outward slide has ended. Animate sets a slide up, Update advances it through StepSlide, and the
 * button stays off until it ends. A menu screen change skips the slide and forces the popup
 * closed.
 */
#include "ui/framework/popups/BackButtonPopup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "hub/assets/Events/UI.h"
#include "ui/framework/events/MenuScreenEvent.h"

namespace Pellucor::Quarnvane::UI::Popups {

void BackButtonPopup::Awake() {
    // Hidden until the first real slide step, so the background is not seen before it is placed.
    if (bg) bg->gameObject()->SetActive(false);
    if (auto* channel = DVAssets::MenuScreenVisibilityChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &BackButtonPopup::OnScreenChanged);
}

void BackButtonPopup::OnDisable() {
    if (onStartClosing) {
        // Moved out and cleared before the call, so a callback that leads back here, or a disable
        // after a back press, does not run it twice.
        auto call = std::move(onStartClosing);
        onStartClosing = nullptr;
        call();
    }
    subscriptions_.Clear();
}

void BackButtonPopup::OnScreenChanged(MenuScreen) {
    if (!isClosing()) ForceClosePopup();
}

void BackButtonPopup::InitPopup(Completion onComplete) {
    Popup::InitPopup(std::move(onComplete));
    Animate(true);
    KeepTutorialAbove();
}

void BackButtonPopup::KeepTutorialAbove() {
    Engine::Transform* self = transform();
    Engine::Transform* layer = self->parent();
    if (!layer || !isMenuTutorialPopup || self->GetSiblingIndex() == 0) return;
    const int mine = self->GetSiblingIndex();
    // Earlier siblings draw underneath. The first active tutorial popup among them goes to the end
    // and so on top; the loop must stop there, as the move shifts the indexes.
    for (int i = 0; i < mine; ++i) {
        Engine::GameObject* sibling = layer->GetChild(i)->gameObject();
        if (!sibling->activeInHierarchy() || !isMenuTutorialPopup(*sibling)) continue;
        sibling->transform()->SetAsLastSibling();
        return;
    }
}

void BackButtonPopup::OnBackPressed() {
    Animate(false);
    if (onStartClosing) {
        auto call = std::move(onStartClosing);
        onStartClosing = nullptr;
        call();
    }
}

void BackButtonPopup::Animate(bool appear) {
    if (button) button->SetInteractable(false);
    slide_ = appear ? Slide::In : Slide::Out;
    slideTimer_ = 0.0f;
    slideProgress_ = 0.0f;
    // The first StepSlide only clears this flag, which delays the slide by one frame; when
    // skipping, the step below finishes the whole slide at once.
    waitFrame_ = !skipAnimation_;
    if (!waitFrame_) StepSlide();
}

void BackButtonPopup::StepSlide() {
    if (waitFrame_) {
        waitFrame_ = false;
        return;
    }
    if (bg) bg->gameObject()->SetActive(true);
    const Engine::RectTransform* from = slide_ == Slide::In ? animTargetPosOut : animTargetPosIn;
    const Engine::RectTransform* to = slide_ == Slide::In ? animTargetPosIn : animTargetPosOut;
    const Engine::Vector2 start = from ? from->anchoredPosition() : Engine::Vector2{};
    const Engine::Vector2 end = to ? to->anchoredPosition() : Engine::Vector2{};
    slideTimer_ += Engine::Time::deltaTime();
    // A duration of 0 ends the slide at once and is never divided by; 0.1 s of 0.4 s gives 0.25.
    slideProgress_ = skipAnimation_ || animationDuration <= 0.0f
                         ? 1.0f
                         : std::clamp(slideTimer_ / animationDuration, 0.0f, 1.0f);
    const float c = !animCurve.keys.empty() ? animCurve.Evaluate(slideProgress_) : slideProgress_;
    // The curve's value is not clamped, so it may overshoot: from 0 to 200, c = 1.1 gives 220.
    if (bg) bg->SetAnchoredPosition({start.x + c * (end.x - start.x), start.y + c * (end.y - start.y)});
    if (slideProgress_ < 1.0f) return;
    // Read before slide_ is reset, and the reset comes before ClosePopup so that the slide is
    // already over when closing begins.
    const bool closing = slide_ == Slide::Out;
    slide_ = Slide::None;
    if (button) button->SetInteractable(true);
    if (closing) ClosePopup(std::make_shared<ResultData>());
}

void BackButtonPopup::Update() {
    Popup::Update();
    if (slide_ != Slide::None) StepSlide();
}

}  // namespace Pellucor::Quarnvane::UI::Popups
