/*
 * OnPointerDown tests a press and stores its screen bounds, OnDrag watches them, and OnPointerUp
 * clicks only if no drag has dropped the press. Presses and drops call Scale, which picks the end
 * scales and the curve; StepScale then advances the animation from Update until the curve's time
 * is up. Awake has to find the rectangle first, since without one no press is accepted.
 */
#include "ui/framework/buttons/ResponsiveButton.h"

#include <algorithm>

#include "core/extensions/ObjectExtensions.h"
#include "core/logging/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "hub/assets/UI.h"
#include "ui/framework/animations/AnimatorTriggerController.h"
#include "ui/framework/buttons/ScaleCurveTypes.h"

namespace Pellucor::Quarnvane::UI::Common {

std::pair<const Engine::AnimationCurve*, float> ResponsiveButton::FindCurve(const std::string& name) {
    const ScaleCurveTypes* curves = DVAssets::ScaleCurveTypes();
    if (!curves) return {nullptr, 0.0f};
    // The pointer leads into the curve asset's own entry, so the caller does not own it.
    return {curves->GetCurve(name), curves->GetCurveDuration(name)};
}

void ResponsiveButton::Awake() {
    rectTransform_ = gameObject()->GetComponent<Engine::RectTransform>();
    if (!image) image = gameObject()->GetComponent<Engine::Image>();
    if (!button) button = gameObject()->GetComponent<Engine::Button>();
    if (!buttonText) buttonText = gameObject()->GetComponentInChildren<Engine::Text>(true);
    // Taken once, so SetBackOriginalSprite returns to whatever the image showed at this moment.
    if (image) originalButtonSprite = image->sprite;
    // The edge shine: every trail under the child that carries the shine's animator.
    for (int i = 0; i < transform()->childCount(); ++i) {
        Engine::GameObject* child = transform()->GetChild(i)->gameObject();
        if (!child->GetComponentInChildren<AnimatorTriggerController>(true)) continue;
        auto* shine = child->GetComponentInChildren<AnimatorTriggerController>(true);
        edgeShineRenderers = shine->GetComponentsInChildren<Engine::TrailRenderer>(true);
        // Only the first child with such an animator counts.
        break;
    }
}

void ResponsiveButton::SetButtonSprite(std::shared_ptr<const Engine::Sprite> sprite) {
    if (image) image->sprite = std::move(sprite);
}

void ResponsiveButton::SetBackOriginalSprite() {
    if (image) image->sprite = originalButtonSprite;
}

void ResponsiveButton::SetEdgeShine(bool on) {
    for (Engine::TrailRenderer* trail : edgeShineRenderers) {
        if (!trail) continue;
        // Old trail points are wiped before the trail goes off, so they do not reappear when it
        // comes back on.
        if (!on) trail->Clear();
        trail->SetEnabled(on);
    }
}

void ResponsiveButton::OnEnable() {
    scaling_ = false;
    transform()->SetLocalScale({1, 1, 1});
    isDown_ = isScalingDown_ = isScalingUp_ = false;
    if (isInsideScrollView && !scrollView)
        scrollView = gameObject()->GetComponentInParent<Engine::ScrollRect>(true);
}

bool ResponsiveButton::isInteractable() const {
    // A button without the engine's Button component counts as interactable.
    return !button || button->interactable();
}

void ResponsiveButton::setInteractable(bool value) {
    if (button) button->SetInteractable(value);
}

void ResponsiveButton::SetButtonText(const std::string& text) {
    if (buttonText) buttonText->SetText(text);
}

void ResponsiveButton::OnPointerDown(Engine::PointerEventData& eventData) {
    // Passed on before any test, so a list can be scrolled even from a disabled button.
    if (isInsideScrollView && scrollView) scrollView->OnBeginDrag(eventData);
    if (!isInteractable() || !rectTransform_) return;
    if (scaling_ && isScalingUp_) scaling_ = false;
    Engine::Rect r = rectTransform_->rect();
    if (image) {
        const auto& pad = image->raycastPadding;  // left, bottom, right, top
        // Positive padding shrinks the area: a rectangle at (-100, -50) sized 200 x 100 with
        // padding 10 on each side becomes (-90, -40) sized 180 x 80.
        r = {r.x + pad.x, r.y + pad.y, r.width - pad.x - pad.z, r.height - pad.y - pad.w};
    }
    Engine::Vector2 local;
    if (!rectTransform_->ScreenPointToLocalPoint(eventData.position, local)) return;
    // The left and bottom edges belong to the area, the right and top edges do not.
    if (!(local.x >= r.x && local.x < r.x + r.width && local.y >= r.y && local.y < r.y + r.height)) return;
    isDown_ = true;
    pressPosition_ = eventData.position;
    // Screen pixels are world units on the menu's screen-space canvas.
    const Engine::Transform* t = transform();
    // The bounds are taken before Scale(true) shrinks the button; otherwise the area a finger may
    // move in would shrink with it.
    minX_ = t->TransformPoint({r.x, 0, 0}).x;
    maxX_ = t->TransformPoint({r.x + r.width, 0, 0}).x;
    minY_ = t->TransformPoint({0, r.y, 0}).y;
    maxY_ = t->TransformPoint({0, r.y + r.height, 0}).y;
    Scale(true);
    SetEdgeShine(false);
    onDown.Invoke();
}

void ResponsiveButton::OnDrag(Engine::PointerEventData& eventData) {
    if (isInsideScrollView && scrollView) scrollView->OnDrag(eventData);
    if (!isDown_) return;
    const Engine::Vector2 p = eventData.position;
    const float dx = p.x - pressPosition_.x, dy = p.y - pressPosition_.y;
    // Squared lengths save a square root: a move of (42, 56) gives 1764 + 3136 = 4900 and still
    // holds, (43, 56) gives 4985 and drops the press.
    if (p.x < minX_ || p.x > maxX_ || p.y < minY_ || p.y > maxY_ || dx * dx + dy * dy > maxTravelSquared)
        DropTouch();
}

void ResponsiveButton::OnPointerExit(Engine::PointerEventData&) {
    // The drag test decides: the screen bounds are known for every accepted press.
}

void ResponsiveButton::OnPointerUp(Engine::PointerEventData& eventData) {
    // Kept aside because DropTouch clears the flag. A press already dropped by a drag reads false
    // here and does not click. Listeners hear onDrop before onClick.
    const bool wasDown = isDown_;
    isDown_ = false;
    if (isInsideScrollView && scrollView) scrollView->OnEndDrag(eventData);
    DropTouch();
    if (wasDown && isInteractable()) {
        Log::CrashReport("Click: " + Extensions::ObjectExtensions::GetHierarchyString(gameObject()));
        onClick.Invoke();
    }
}

void ResponsiveButton::DropTouch() {
    isDown_ = false;
    // A release animation that is already running is left to finish instead of being started
    // again.
    if (!scaling_ || isScalingDown_) Scale(false);
    onDrop.Invoke();
}

void ResponsiveButton::Scale(bool scaleDown) {
    scaleFrom_ = scaleDown ? targetUpScale : targetDownScale;
    scaleTo_ = scaleDown ? targetDownScale : targetUpScale;
    std::string name = scaleDown ? scaleDownCurveType : scaleUpCurveType;
    // The name is filled in before the lookup because GetCurveDuration returns 0 for an empty one,
    // which would stop the animation below.
    if (name.empty()) name = "ButtonStandard";
    isScalingDown_ = scaleDown;
    isScalingUp_ = !scaleDown;
    scaling_ = false;
    if (transform()->localScale().x == scaleTo_) return;
    std::tie(curve_, curveDuration_) = FindCurve(name);
    // StepScale divides by the duration and uses the curve unchecked, so scaling_ may only become
    // true past this test.
    if (!curve_ || curveDuration_ <= 0.0f) return;
    scaling_ = true;
    scaleTimer_ = 0.0f;
    // The first step is taken at once, so the button responds in the frame of the touch.
    StepScale();
}

void ResponsiveButton::StepScale() {
    scaleTimer_ += Engine::Time::unscaledDeltaTime();
    const float p = std::clamp(scaleTimer_ / curveDuration_, 0.0f, 1.0f);
    // Pressing from 1 to 0.92 with a curve value of 0.25 gives 1 + 0.25 x (-0.08) = 0.98.
    const float s = scaleFrom_ + curve_->Evaluate(p) * (scaleTo_ - scaleFrom_);
    transform()->SetLocalScale({s, s, s});
    if (p < 1.0f) return;
    scaling_ = false;
    // Only a finished release brings the trails back; after a finished press they stay off.
    if (!isScalingDown_) SetEdgeShine(true);
}

void ResponsiveButton::Update() {
    if (scaling_) StepScale();
}

}  // namespace Pellucor::Quarnvane::UI::Common
