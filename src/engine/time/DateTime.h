#pragma once
// A date and time of day: 100 ns ticks since 0001-01-01T00:00:00 plus a kind (UTC, local or
// unspecified). The valid range is 0001-01-01T00:00:00 to 9999-12-31T23:59:59.9999999; every
// operation clamps into it instead of overflowing. Comparisons look at the ticks only, not at the
// kind. These types never read the wall clock: "now" comes from the engine's Clock.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/TimeSpan.h"

namespace Engine {

enum class DateTimeKind : std::uint8_t { Unspecified, Utc, Local };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Ticks outside the valid range are clamped into it.
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)), kind_(kind) {}
    // Invalid components (month 13, 30 February, hour 24, ...) give MinValue; TryCreate tells.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
        : DateTime(year, month, day, hour, minute, second, 0, kind) {}
    static std::optional<DateTime> TryCreate(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(std::int64_t{0}); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    static constexpr DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }
    static constexpr bool IsValidTicks(std::int64_t ticks) { return ticks >= 0 && ticks <= MaxTicks; }
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);  // 0 for an invalid month or year

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    constexpr DateTime SpecifyKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    int DayOfYear() const;  // 1-366
    // Day 0 (0001-01-01) was a Monday.
    Engine::DayOfWeek DayOfWeek() const {
        return static_cast<Engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
    }
    constexpr DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    constexpr TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // Arithmetic keeps the kind and clamps at MinValue/MaxValue. Fractional amounts are rounded to
    // the nearest tick; NaN leaves the value unchanged.
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddMilliseconds(double ms) const { return AddUnits(ms, TimeSpan::TicksPerMillisecond); }
    DateTime AddSeconds(double seconds) const { return AddUnits(seconds, TimeSpan::TicksPerSecond); }
    DateTime AddMinutes(double minutes) const { return AddUnits(minutes, TimeSpan::TicksPerMinute); }
    DateTime AddHours(double hours) const { return AddUnits(hours, TimeSpan::TicksPerHour); }
    DateTime AddDays(double days) const { return AddUnits(days, TimeSpan::TicksPerDay); }
    DateTime operator+(TimeSpan t) const { return AddTicks(t.Ticks()); }
    DateTime operator-(TimeSpan t) const { return AddTicks((-t).Ticks()); }
    DateTime& operator+=(TimeSpan t) { return *this = *this + t; }
    DateTime& operator-=(TimeSpan t) { return *this = *this - t; }
    // Difference of the tick counts, whatever the kinds.
    constexpr TimeSpan operator-(DateTime o) const { return TimeSpan(ticks_ - o.ticks_); }

    constexpr bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    constexpr std::strong_ordering operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

    // Conversions through the process time zone. ToUniversalTime takes an Unspecified value as
    // local time; ToLocalTime takes an Unspecified value as UTC.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // Unix time as UTC (Utc and Unspecified values are taken as they are, Local ones converted);
    // rounded toward the past. The From* forms give Utc values, clamped into the range.
    std::int64_t ToUnixTimeSeconds() const { return ToUnixUnits(TimeSpan::TicksPerSecond); }
    std::int64_t ToUnixTimeMilliseconds() const { return ToUnixUnits(TimeSpan::TicksPerMillisecond); }
    std::int64_t ToUnixTimeMicroseconds() const { return ToUnixUnits(10); }
    static DateTime FromUnixTimeSeconds(std::int64_t s) { return FromUnixUnits(s, TimeSpan::TicksPerSecond); }
    static DateTime FromUnixTimeMilliseconds(std::int64_t ms) {
        return FromUnixUnits(ms, TimeSpan::TicksPerMillisecond);
    }
    // The unit of the engine Clock's device time.
    static DateTime FromUnixTimeMicroseconds(std::int64_t us) { return FromUnixUnits(us, 10); }

    // Standard forms: "O"/"o" round trip ("2026-12-26T04:50:33.1234567Z"; no suffix when
    // Unspecified, the offset such as "+01:00" when Local), "s" sortable, "u" universal sortable.
    // Any other text is a custom format: yyyy yy MM M MMM MMMM dd d ddd dddd HH H hh h mm m ss s,
    // f..fffffff (fraction digits), F..FFFFFFF (same without trailing zeros; a '.' right before
    // an empty one is dropped), tt t (AM/PM), K (Z, offset or nothing), zzz zz z (UTC offset),
    // 'quoted' and "quoted" literals, \c escapes; every other character is copied.
    std::string ToString(std::string_view format = "O") const;

    // Reads ISO 8601 extended dates: "yyyy-MM-dd", optionally followed by 'T' (or a blank) and
    // "HH:mm[:ss[.fraction]]", optionally followed by 'Z' or an offset "+hh:mm", "+hhmm", "+hh".
    // Fraction digits beyond seven are truncated. A zone designator or offset gives the UTC
    // instant (kind Utc); no zone gives an Unspecified value. Invalid text gives nullopt.
    static std::optional<DateTime> Parse(std::string_view text);

private:
    DateTime AddUnits(double value, std::int64_t ticksPerUnit) const;
    std::int64_t ToUnixUnits(std::int64_t ticksPerUnit) const;
    static DateTime FromUnixUnits(std::int64_t value, std::int64_t ticksPerUnit);

    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace Engine
