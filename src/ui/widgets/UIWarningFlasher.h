#pragma once
// Blinks a warning (a canvas group's alpha) while a flag is set: after a first delay it fades in
// and out at Rate alpha per second; when the flag clears it fades out once and stops. And the
// busy indicator that turns about its z axis.
#include <cstdint>

#include "core/variables/BoolVariable.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Engine {
class CanvasGroup;
class Image;
}  // namespace Engine

namespace Pellucor::Quarnvane::UI {

class UIWarningFlasher : public Engine::Behaviour {
public:
    enum class FadeState : std::int32_t { FadeIn = 0, FadeOut = 1 };

    BoolVariable* Variable = nullptr;
    bool Invert = false;
    float Rate = 1.0f;   // alpha per second; below 0 counts as 0
    float Delay = 1.0f;  // seconds before the first blink
    // When unset, the one on this object.
    Engine::CanvasGroup* canvasGroup = nullptr;

    void OnVariableChanged();
    bool showing() const { return show_; }
    FadeState state() const { return state_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float delayTime_ = 0.0f;
    FadeState state_ = FadeState::FadeIn;
    bool show_ = false;
    BoolVariable* subscribed_ = nullptr;
};

class Spinner : public Engine::Behaviour {
public:
    float rotationSpeed = 100.0f;  // degrees per second of scaled time
    Engine::Image* fill = nullptr;
    bool clockwise = false;
    Engine::CanvasGroup* canvas = nullptr;

    void Show();
    void Hide();

    void Awake() override;
    void Update() override;

private:
    Engine::Vector3 rot_{};
};

}  // namespace Pellucor::Quarnvane::UI
