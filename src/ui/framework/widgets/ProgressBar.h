#pragma once
// A labelled amount bar: the fill grows from a start amount towards the target (or the maximum,
// when one is given), the label counts "current/maximum", and an extra image shows once full.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Pellucor::Quarnvane::UI {

class ProgressBar : public Engine::Behaviour {
public:
    Engine::Image* background = nullptr;
    Engine::Image* fill = nullptr;  // sized against the background's width
    Engine::Image* filledImage = nullptr;
    Engine::Text* label = nullptr;

    void SetFill(int progressBarStartAmount, int targetAmount, float currentAmount, int maxValue);
    void SetFill(float currentAmount, int targetAmount) {
        SetFill(0, targetAmount, currentAmount, targetAmount);
    }
};

struct ProgressBarUtility {
    // The game's number format (thousands separators of the locale); plain digits while unset.
    static inline std::function<std::string(long long)> formatNumber;

    static void SetProgressBarFill(int progressBarStartAmount, int targetAmount, float currentAmount,
                                   int maxValue, Engine::Image* background, Engine::Image* fill,
                                   Engine::Image* filledImage, Engine::Text* label);
    // The fraction of the bar filled: (current - start) / (target - start) in 0..1, 0 when they meet.
    static float Fraction(int start, int target, float current);
};

// Pulses an image's colour between two colours while enabled: the curve, read at the sine of the
// game time times speed, gives how far towards `to` (clamped to 0..1).
class PulsateColor : public Engine::Behaviour {
public:
    bool isEnabled = true;
    Engine::Image* image = nullptr;
    Engine::Color from = Engine::Color::white();
    Engine::Color to = Engine::Color::white();
    float speed = 1.0f;  // radians of the sine per second of game time
    // Maps the sine (-1..1) to the blend; without designer data a straight line onto 0..1.
    Engine::AnimationCurve animationCurve = Engine::AnimationCurve::Linear(-1.0f, 0.0f, 1.0f, 1.0f);

    void ResetToStartColor();
    void Update() override;
};

}  // namespace Pellucor::Quarnvane::UI
