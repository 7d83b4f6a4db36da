/*
 * Splits a number into digits and writes each to its own label, skipping the work while the number
 * stays the same. Both formatters remember the last number shown, starting at -1 so that the zero
 * from Start is written. The milliseconds are checked every frame, the speed only at intervals.
 */
#include "ui/widgets/DigitFormatters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/core/Time.h"
#include "ui/widgets/LabelFormat.h"

namespace Pellucor::Quarnvane::UI {

namespace {

constexpr std::string_view kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// The clamp keeps the index inside the table for any input.
std::string_view Digit(int d) {
    return kDigits[std::clamp(d, 0, 9)];
}

}  // namespace

void MillisecondsTimeFormatter::UpdateCounter(int milliseconds) {
    // A negative value shows its magnitude, and anything above 999 shows 999.
    milliseconds = std::clamp(std::abs(milliseconds), 0, 999);
    if (milliseconds == prevMillis_) return;
    SetLabelText(hundredsText, Digit(milliseconds / 100));
    SetLabelText(tenthsText, Digit(milliseconds % 100 / 10));
    SetLabelText(onesText, Digit(milliseconds % 10));
    prevMillis_ = milliseconds;
}

void MillisecondsTimeFormatter::Update() {
    UpdateCounter(Time ? Time->value.Milliseconds() : 0);
}

void DrivingSpeedFormatter::UpdateCounter(float speedInMS) {
    const float kmh = speedInMS * 3.6f;
    // nearbyint rounds halves to even in the default rounding mode; the clamp keeps huge or
    // undefined speeds inside an int.
    const int v = std::isfinite(kmh) ? static_cast<int>(std::nearbyint(std::clamp(kmh, -1e6f, 1e6f))) : 0;
    if (v == prev_) return;
    const int hundreds = v / 100, rest = v % 100;
    // Leading places stay empty but inner zeros are shown: 7 fills only the ones label, while 105
    // gives 1, 0 and 5.
    SetLabelText(hundredsText, hundreds < 1 ? std::string_view() : Digit(std::min(hundreds, 9)));
    SetLabelText(tenthsText, rest < 10 && hundreds < 1 ? std::string_view() : Digit(rest / 10));
    SetLabelText(onesText, Digit(v % 10));
    prev_ = v;
}

void DrivingSpeedFormatter::Update() {
    timer_ += Engine::Time::deltaTime();
    if (timer_ < refreshSeconds) return;
    UpdateCounter(speed ? speed->value : 0.0f);
    timer_ = 0.0f;
}

}  // namespace Pellucor::Quarnvane::UI
