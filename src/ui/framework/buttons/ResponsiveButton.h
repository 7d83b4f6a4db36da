#pragma once
// The menus' standard button. A touch clicks only when it goes down inside the button's visible
// area (its rectangle less the image's raycast padding), stays inside it and travels no more than
// 70 pixels. Presses and releases scale the button on named curves; touches are passed on to an
// enclosing scroll view so that lists of buttons still scroll. The edge-shine trails under the
// button's shine animator go off while it is pressed and back on when the release animation ends.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/CallbackList.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventInterfaces.h"

namespace Engine {
class AnimationCurve;
class Button;
class Image;
class RectTransform;
class ScrollRect;
struct Sprite;
class Text;
class TrailRenderer;
}  // namespace Engine

namespace Pellucor::Quarnvane::UI::Common {

class ResponsiveButton : public Engine::Behaviour,
                         public Engine::IPointerDownHandler,
                         public Engine::IPointerUpHandler,
                         public Engine::IPointerExitHandler,
                         public Engine::IDragHandler {
public:
    // A named press curve of the shared curve asset and its duration in seconds; for an unknown
    // name, or without the asset, the curve is null and buttons do not animate.
    static std::pair<const Engine::AnimationCurve*, float> FindCurve(const std::string& name);
    static constexpr float maxTravelSquared = 4900.0f;  // 70 pixels

    std::string scaleDownCurveType = "Linear";
    std::string scaleUpCurveType = "Linear";
    bool isInsideScrollView = false;
    Engine::CallbackList<> onClick;
    Engine::CallbackList<> onDown;
    Engine::CallbackList<> onDrop;
    Engine::ScrollRect* scrollView = nullptr;
    Engine::Button* button = nullptr;
    Engine::Text* buttonText = nullptr;
    Engine::Image* image = nullptr;
    std::shared_ptr<const Engine::Sprite> originalButtonSprite;  // the image's sprite when created
    std::vector<Engine::TrailRenderer*> edgeShineRenderers;
    float targetDownScale = 0.92f;
    float targetUpScale = 1.0f;

    bool isInteractable() const;
    void setInteractable(bool value);
    bool isDown() const { return isDown_; }
    bool isScalingDown() const { return isScalingDown_; }
    bool isScalingUp() const { return isScalingUp_; }
    bool isAnimating() const { return scaling_; }

    void SetButtonText(const std::string& text);
    // Without an image both do nothing.
    void SetButtonSprite(std::shared_ptr<const Engine::Sprite> sprite);
    void SetBackOriginalSprite();
    // Ends the current press without a click.
    void DropTouch();

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void SetEdgeShine(bool on);
    void Scale(bool scaleDown);
    void StepScale();

    Engine::RectTransform* rectTransform_ = nullptr;
    bool isDown_ = false;
    bool isScalingDown_ = false;
    bool isScalingUp_ = false;
    bool scaling_ = false;
    float minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
    Engine::Vector2 pressPosition_;
    const Engine::AnimationCurve* curve_ = nullptr;
    float curveDuration_ = 0.0f;
    float scaleTimer_ = 0.0f;
    float scaleFrom_ = 1.0f, scaleTo_ = 1.0f;
};

}  // namespace Pellucor::Quarnvane::UI::Common
