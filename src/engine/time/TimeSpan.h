#pragma once
// A signed length of time in 100 ns ticks. Arithmetic saturates at MinValue/MaxValue instead of
// overflowing, and the From* factories clamp out-of-range or non-finite input (NaN gives Zero).
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MinValue() { return TimeSpan(std::numeric_limits<std::int64_t>::min()); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(std::numeric_limits<std::int64_t>::max()); }

    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    static TimeSpan FromDays(double days) { return FromUnits(days, TicksPerDay); }
    static TimeSpan FromHours(double hours) { return FromUnits(hours, TicksPerHour); }
    static TimeSpan FromMinutes(double minutes) { return FromUnits(minutes, TicksPerMinute); }
    static TimeSpan FromSeconds(double seconds) { return FromUnits(seconds, TicksPerSecond); }
    static TimeSpan FromMilliseconds(double ms) { return FromUnits(ms, TicksPerMillisecond); }

    constexpr std::int64_t Ticks() const { return ticks_; }
    // Components, each truncated toward zero and carrying the sign of the span.
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }

    constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    // The absolute length; MinValue gives MaxValue.
    constexpr TimeSpan Duration() const { return ticks_ < 0 ? -*this : *this; }

    constexpr TimeSpan operator-() const {
        return ticks_ == std::numeric_limits<std::int64_t>::min() ? MaxValue() : TimeSpan(-ticks_);
    }
    constexpr TimeSpan operator+(TimeSpan o) const {
        std::int64_t r;
        if (__builtin_add_overflow(ticks_, o.ticks_, &r)) return o.ticks_ > 0 ? MaxValue() : MinValue();
        return TimeSpan(r);
    }
    constexpr TimeSpan operator-(TimeSpan o) const {
        std::int64_t r;
        if (__builtin_sub_overflow(ticks_, o.ticks_, &r)) return o.ticks_ < 0 ? MaxValue() : MinValue();
        return TimeSpan(r);
    }
    TimeSpan operator*(double factor) const { return FromUnits(static_cast<double>(ticks_) * factor, 1); }
    TimeSpan operator/(double divisor) const { return FromUnits(static_cast<double>(ticks_) / divisor, 1); }
    constexpr double operator/(TimeSpan o) const {
        return static_cast<double>(ticks_) / static_cast<double>(o.ticks_);
    }
    TimeSpan& operator+=(TimeSpan o) { return *this = *this + o; }
    TimeSpan& operator-=(TimeSpan o) { return *this = *this - o; }

    constexpr auto operator<=>(const TimeSpan&) const = default;

    // The constant form "[-][d.]hh:mm:ss[.fffffff]": days only when non-zero, fraction only when
    // non-zero and then always seven digits.
    std::string ToString() const;
    // Reads "[-][d.]h:mm[:ss[.f]]" (1-7 fraction digits) or a bare day count "[-]d"; surrounding
    // blanks allowed. Hours 0-23, minutes and seconds 0-59. Anything else, or a value out of
    // range, gives nullopt.
    static std::optional<TimeSpan> Parse(std::string_view text);

private:
    static TimeSpan FromUnits(double value, std::int64_t ticksPerUnit);

    std::int64_t ticks_ = 0;
};

inline TimeSpan operator*(double factor, TimeSpan t) {
    return t * factor;
}

}  // namespace Engine
