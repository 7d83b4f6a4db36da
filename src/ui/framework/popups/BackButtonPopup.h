#pragma once
// The floating back button. It slides in when opened; a press slides it out and then closes it,
// so the caller's completion is its back action. Any screen change through the visibility
// channel closes it as cancelled. A menu tutorial popup opened before it on its layer stays drawn
// above it.
#include <functional>

#include "core/events/Subscription.h"
#include "engine/math/AnimationCurve.h"
#include "ui/framework/MenuScreen.h"
#include "ui/framework/Popup.h"

namespace Engine {
class GameObject;
class RectTransform;
class Selectable;
}  // namespace Engine

namespace Pellucor::Quarnvane::UI::Popups {

class BackButtonPopup : public Popup {
public:
    static constexpr const char* TypeName = "BackButtonPopup";
    // Whether an object carries the menu tutorial's popup; installed by the game, which knows it.
    static inline std::function<bool(const Engine::GameObject&)> isMenuTutorialPopup;

    Engine::RectTransform* bg = nullptr;  // the sliding body, hidden until the first slide
    Engine::AnimationCurve animCurve;
    float animationDuration = 0.25f;
    Engine::RectTransform* animTargetPosIn = nullptr;
    Engine::RectTransform* animTargetPosOut = nullptr;
    Engine::Selectable* button = nullptr;  // not interactable while a slide runs

    void InitPopup(Completion onComplete) override;
    void OnBackPressed();
    void SkipAnimation() { skipAnimation_ = true; }
    bool isSliding() const { return slide_ != Slide::None; }

    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void KeepTutorialAbove();
    enum class Slide { None, In, Out };
    void Animate(bool appear);
    void StepSlide();
    void OnScreenChanged(MenuScreen screen);

    Slide slide_ = Slide::None;
    bool waitFrame_ = false;
    float slideTimer_ = 0.0f;
    float slideProgress_ = 0.0f;
    bool skipAnimation_ = false;
    SubscriptionList subscriptions_;
};

}  // namespace Pellucor::Quarnvane::UI::Popups
