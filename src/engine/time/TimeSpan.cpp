/*
 * Converts between 64-bit tick counts, day-to-millisecond components, floating-point amounts and
 * text. Component sums are formed in 128 bits, so the range is tested on the true total: the
 * constructors clamp it, while Parse turns it down. Parse accepts what ToString writes, down to
 * MinValue, because the formatter takes an unsigned magnitude and the parser applies the sign
 * before its range test.
 */
#include "engine/time/TimeSpan.h"

#include <cmath>

namespace Engine {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TimeSpan Clamped(__int128 ticks) {
    if (ticks > kMax) return TimeSpan::MaxValue();
    if (ticks < kMin) return TimeSpan::MinValue();
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

// Correct only for 0 to 99, since a larger value would yield a character past '9'. Callers pass
// remainders that stay below 60, or below 24 for hours.
void AppendTwoDigits(std::string& out, std::int64_t v) {
    out += static_cast<char>('0' + v / 10);
    out += static_cast<char>('0' + v % 10);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads 1..maxDigits decimal digits at pos.
bool ReadDigits(std::string_view s, std::size_t& pos, int maxDigits, std::int64_t& value,
                int* count = nullptr) {
    // Stops at maxDigits and leaves any further digit at pos, so the caller's next check fails on
    // it: in "1:234" the minutes read 23 and the leftover 4 makes Parse return nullopt.
    int n = 0;
    value = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && n < maxDigits) {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    if (count) *count = n;
    return n > 0;
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // Components need not be normalized and may differ in sign: 1 day and -1 hour give 23 hours.
    // The casts come before the products because INT_MAX days is about 1.9e21 ticks, far beyond 64
    // bits.
    __int128 t = static_cast<__int128>(days) * TicksPerDay + static_cast<__int128>(hours) * TicksPerHour +
                 static_cast<__int128>(minutes) * TicksPerMinute +
                 static_cast<__int128>(seconds) * TicksPerSecond +
                 static_cast<__int128>(milliseconds) * TicksPerMillisecond;
    ticks_ = Clamped(t).ticks_;
}

TimeSpan TimeSpan::FromUnits(double value, std::int64_t ticksPerUnit) {
    // NaN has to leave here, as it would pass both range checks below and reach llround. Division
    // of a span by zero also arrives in this method: a non-zero span saturates, a zero one gives
    // Zero.
    if (std::isnan(value)) return Zero();
    double ticks = value * static_cast<double>(ticksPerUnit);
    // 2^63 is exactly representable; anything at or beyond it saturates.
    if (ticks >= 9223372036854775808.0) return MaxValue();
    if (ticks <= -9223372036854775808.0) return MinValue();
    return TimeSpan(std::llround(ticks));
}

std::string TimeSpan::ToString() const {
    std::string out;
    // Work on the magnitude as unsigned so that MinValue has a magnitude too.
    std::uint64_t mag = ticks_ < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(ticks_) : ticks_;
    if (ticks_ < 0) out += '-';
    std::uint64_t days = mag / TicksPerDay;
    std::uint64_t rest = mag % TicksPerDay;
    if (days > 0) {
        out += std::to_string(days);
        out += '.';
    }
    AppendTwoDigits(out, rest / TicksPerHour);
    out += ':';
    AppendTwoDigits(out, rest / TicksPerMinute % 60);
    out += ':';
    AppendTwoDigits(out, rest / TicksPerSecond % 60);
    // Leading zeros are restored so the digits keep their place value: 5 ms is 50000 ticks and
    // prints as ".0050000".
    if (std::uint64_t fraction = rest % TicksPerSecond; fraction != 0) {
        std::string digits = std::to_string(fraction);
        out += '.';
        out.append(7 - digits.size(), '0');
        out += digits;
    }
    return out;
}

std::optional<TimeSpan> TimeSpan::Parse(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    std::size_t pos = 0;
    bool negative = false;
    if (pos < s.size() && s[pos] == '-') {
        negative = true;
        ++pos;
    }
    std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    std::int64_t first;
    // Whether this number means days or hours depends on what follows it: the end of the text or
    // '.' makes it days, ':' makes it hours. Eight digits are enough for the largest day count,
    // 10675199.
    if (!ReadDigits(s, pos, 8, first)) return std::nullopt;
    if (pos == s.size()) {
        days = first;  // a bare day count
    } else {
        if (s[pos] == '.') {
            days = first;
            ++pos;
            if (!ReadDigits(s, pos, 2, hours)) return std::nullopt;
        } else {
            if (first > 99) return std::nullopt;
            hours = first;
        }
        if (pos >= s.size() || s[pos] != ':') return std::nullopt;
        ++pos;
        int n = 0;
        if (!ReadDigits(s, pos, 2, minutes, &n) || n != 2) return std::nullopt;
        if (pos < s.size() && s[pos] == ':') {
            ++pos;
            if (!ReadDigits(s, pos, 2, seconds, &n) || n != 2) return std::nullopt;
            if (pos < s.size() && s[pos] == '.') {
                ++pos;
                if (!ReadDigits(s, pos, 7, fraction, &n)) return std::nullopt;
                // Scales a short fraction to ticks: ".5" reads 5 with n = 1 and becomes 5000000.
                for (; n < 7; ++n) fraction *= 10;
            }
        }
        if (pos != s.size() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    }
    // Eight day digits at most keeps this sum far below the int128 limits; the range check
    // below rejects what does not fit a span.
    __int128 ticks = static_cast<__int128>(days) * TicksPerDay + hours * TicksPerHour +
                     minutes * TicksPerMinute + seconds * TicksPerSecond + fraction;
    // Negating in 128 bits lets MinValue through, whose magnitude is one more than kMax.
    if (negative) ticks = -ticks;
    if (ticks > kMax || ticks < kMin) return std::nullopt;
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

}  // namespace Engine
