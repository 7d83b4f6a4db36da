/*
 * Draws amount bars and pulses image colours. Both SetFill overloads end in SetProgressBarFill,
 * which turns the amounts into a label, a marker for a full bar and a fill width, skipping widgets
 * that are not set. PulsateColor works on its own and derives its colour from game time in each
 * update, so it stores no phase.
 */
#include "ui/framework/widgets/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Pellucor::Quarnvane::UI {

namespace {
std::string Number(long long value) {
    return ProgressBarUtility::formatNumber ? ProgressBarUtility::formatNumber(value) : std::to_string(value);
}
}  // namespace

void ProgressBar::SetFill(int progressBarStartAmount, int targetAmount, float currentAmount, int maxValue) {
    ProgressBarUtility::SetProgressBarFill(progressBarStartAmount, targetAmount, currentAmount, maxValue,
                                           background, fill, filledImage, label);
}

float ProgressBarUtility::Fraction(int start, int target, float current) {
    // Avoids a division by zero. Otherwise start 100, target 200 and current 150 give 0.5.
    if (start == target) return 0.0f;
    return std::clamp((current - static_cast<float>(start)) / static_cast<float>(target - start), 0.0f, 1.0f);
}

void ProgressBarUtility::SetProgressBarFill(int start, int targetAmount, float current, int maxValue,
                                            Engine::Image* background, Engine::Image* fill,
                                            Engine::Image* filledImage, Engine::Text* label) {
    // Drops the fraction rather than rounding, so 12.9 reads as 12 and a number appears only once
    // it is reached.
    const std::string currentText = Number(static_cast<long long>(std::trunc(current)));
    // A positive maximum replaces the target in all that follows: from start 0, target 50, maximum
    // 200 and current 50 give "50/200", a quarter fill and no full marker.
    const int target = maxValue > 0 ? maxValue : targetAmount;
    if (label) label->SetText(maxValue > 0 ? currentText + "/" + Number(maxValue) : currentText);
    const float f = Fraction(start, target, current);
    if (filledImage) filledImage->gameObject()->SetActive(current >= static_cast<float>(target));
    if (!fill || !background) return;
    auto* fillRect = fill->gameObject()->GetComponent<Engine::RectTransform>();
    auto* backRect = background->gameObject()->GetComponent<Engine::RectTransform>();
    if (fillRect && backRect)
        fillRect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal,
                                            f * (backRect->rect().width - 3.0f));
}

void PulsateColor::ResetToStartColor() {
    // Lasts only while isEnabled is false; otherwise the next Update overwrites it.
    if (image) image->color = from;
}

void PulsateColor::Update() {
    if (!isEnabled || !image) return;
    const auto t = static_cast<float>(std::sin(Engine::Time::time() * static_cast<double>(speed)));
    const float g = animationCurve.Evaluate(t);
    // The NaN test is needed because std::clamp would pass NaN through into the colour. With the
    // default curve a sine of 0 gives 0.5, halfway between the colours.
    const float v = std::isnan(g) ? 0.0f : std::clamp(g, 0.0f, 1.0f);
    image->color = {from.r + (to.r - from.r) * v, from.g + (to.g - from.g) * v, from.b + (to.b - from.b) * v,
                    from.a + (to.a - from.a) * v};
}

}  // namespace Pellucor::Quarnvane::UI
