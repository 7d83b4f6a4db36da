#pragma once
// A designer-edited length of time in whole days, hours, minutes and seconds (card-pack timers,
// store-item visibility, daily-reward resets).
#include <cstdint>

#include "engine/time/TimeSpan.h"

namespace Pellucor::Math {

class Duration {
public:
    std::int32_t days = 0;
    std::int32_t hours = 0;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;

    Duration() = default;
    Duration(std::int32_t days_, std::int32_t hours_, std::int32_t minutes_, std::int32_t seconds_)
        : days(days_), hours(hours_), minutes(minutes_), seconds(seconds_) {}
    // The span's day, hour, minute and second components; milliseconds are dropped.
    Duration(Engine::TimeSpan span)  // NOLINT(google-explicit-constructor): converts like a span
        : days(span.Days()), hours(span.Hours()), minutes(span.Minutes()), seconds(span.Seconds()) {}

    // Any mix of parts works (90 minutes, -1 day); a total beyond the span's range saturates.
    Engine::TimeSpan ToTimeSpan() const { return Engine::TimeSpan(days, hours, minutes, seconds); }
    operator Engine::TimeSpan() const { return ToTimeSpan(); }  // NOLINT(google-explicit-constructor)

    bool operator==(const Duration&) const = default;

    template <class V>
    void Fields(V& v) {
        v("days", days);
        v("hours", hours);
        v("minutes", minutes);
        v("seconds", seconds);
    }
};

}  // namespace Pellucor::Math
