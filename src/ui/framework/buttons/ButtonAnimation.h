#pragma once
// A light press animation for the engine's own buttons and toggles: pressing scales the object down
// to pressedScale, letting go scales it back to 1, both on named curves and on unscaled time. A
// toggle stays pressed until it is dropped from outside (its group, or its value turning off).
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EventInterfaces.h"

namespace Pellucor::Quarnvane::UI::Buttons {

class ButtonAnimation : public Engine::Behaviour,
                        public Engine::IPointerDownHandler,
                        public Engine::IPointerUpHandler {
public:
    static constexpr float defaultScale = 1.0f;

    // Curve names looked up through ResponsiveButton::FindCurve; an empty name is the standard.
    std::string scaleDownType;
    std::string scaleUpType;
    bool isToggle = false;
    float pressedScale = 0.92f;

    bool isDown() const { return isDown_; }
    bool isScalingDown() const { return isScalingDown_; }
    bool isScalingUp() const { return isScalingUp_; }
    float timer() const { return timer_; }

    void DropTouch();
    void StartScaling(bool scaleDown);
    // For a toggle's value-changed hook: turning off lets the button go.
    void OnToggleChanged(bool value);

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnEnable() override;
    void Update() override;

private:
    bool isDown_ = false;
    bool isScalingDown_ = false;
    bool isScalingUp_ = false;
    float timer_ = 0.0f;
};

}  // namespace Pellucor::Quarnvane::UI::Buttons
