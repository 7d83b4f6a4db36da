/*
 * Each Tick picks a clock, compares it with endTime and either updates the countdown or expires
 * it. hasExpired and shownSeconds_ carry over between ticks, so the label text and the event are
 * not repeated every frame.
 */
#include "ui/widgets/UiTimer.h"

#include "core/util/TimeUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace Pellucor::Quarnvane::UI {

using Utils::TimeUtil;

void UiTimer::SetShown(bool running) {
    if (spinner) spinner->SetActive(!running);
    if (clock) clock->SetActive(running);
    if (label) label->gameObject()->SetActive(running);
}

void UiTimer::Tick() {
    if (!allowLocalTime && !TimeUtil::hasServerTime()) {
        SetShown(false);
        return;
    }
    SetShown(true);
    const Engine::DateTime now =
        allowLocalTime ? Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros())
                       : TimeUtil::serverTimeNow();
    // A time equal to endTime already counts as expired.
    if (now < endTime) {
        hasExpired = false;
        const Engine::TimeSpan remaining = endTime - now;
        // The countdown shows whole units only, so its text changes with the whole seconds.
        const std::int64_t seconds = remaining.Ticks() / Engine::TimeSpan::TicksPerSecond;
        if (label) {
            label->color = normalColor;
            // With 4.9 seconds left this is 4, and the last second shows as 0. The start value -1
            // matches no running countdown, so the first text is always written.
            if (seconds != shownSeconds_) {
                std::string text = TimeUtil::ToUiString(remaining, -10, true, false);
                label->SetText(setTextFunc ? setTextFunc(text) : std::move(text));
            }
        }
        shownSeconds_ = seconds;
        if (hand)
            hand->SetLocalEulerAngles(
                {0.0f, 0.0f, static_cast<float>(-360.0 * clockSpeed * Engine::Time::time())});
        return;
    }
    if (hasExpired) return;
    // Set before the event, so a listener that calls Tick does not raise it again.
    hasExpired = true;
    // The label now holds expiredText; the reset makes a new countdown write its text even if it
    // starts at the same second.
    shownSeconds_ = -1;
    if (label) {
        label->color = expiredColor;
        label->SetText(expiredText);
    }
    onTimerExpired.Invoke();
}

}  // namespace Pellucor::Quarnvane::UI
