#pragma once
// A button's diagonal shine that, as it passes a mark of its animation, bounces and wiggles other
// elements: once per entry into the shine state, since a looping shine stays past the mark.
#include <vector>

#include "engine/core/Component.h"

namespace Engine {
class Animator;
}

namespace Pellucor::Quarnvane::UI::Animations {

class ShineAndWiggle : public Engine::Behaviour {
public:
    static constexpr const char* shineState = "Shine_diagonal_animation";
    static constexpr const char* shineBool = "Shine_button_diagonal";
    static constexpr const char* bounceTrigger = "bounce";
    static constexpr const char* wiggleState = "Wiggle_animation";

    Engine::Animator* shineAnimator = nullptr;
    std::vector<Engine::Animator*> bounceAnimators;
    std::vector<Engine::Animator*> wiggleAnimators;
    float shineBouncyAnimCombo = 0.2f;  // the shine's normalized time at which the others start
    float lastShineTime = 0.0f;

    void Enable();
    void Disable();
    void Update() override;
};

}  // namespace Pellucor::Quarnvane::UI::Animations
