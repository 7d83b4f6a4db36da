/*
 * Turns seconds into text in two ways. FormatTime rejects times outside its valid range and shows
 * a substitute text, while the fast forms clamp through Milliseconds and write single digits into
 * the caller's buffer, which is enlarged when too short and keeps any characters past the written
 * ones.
 */
#include "race/flow/RaceTimeFormat.h"

#include <cmath>
#include <cstdint>

#include "core/text/Format.h"

namespace Pellucor::Quarnvane {

namespace {

constexpr std::int64_t kHundredMinutesMs = 6'000'000;

// Whole milliseconds of a time, truncated toward zero; negative and not-a-number times count as 0
// and times past 100 minutes as 100 minutes, so that the digits below always fit.
std::int64_t Milliseconds(float time) {
    const float ms = time * 1000.0f;
    // Written as a negation because comparisons with not-a-number are false, which sends it here
    // too.
    if (!(ms > 0.0f)) return 0;
    // Checked before the cast, since converting an infinite or too large float to an integer is
    // undefined.
    if (ms >= static_cast<float>(kHundredMinutesMs)) return kHundredMinutesMs;
    return static_cast<std::int64_t>(ms);
}

void EnsureSize(std::string& buffer, std::size_t size) {
    if (buffer.size() < size) buffer.resize(size);
}

char Digit(std::int64_t value) {
    return static_cast<char>('0' + value);
}

}  // namespace

bool RaceTimeFormat::IsValid(float time) {
    return !std::isnan(time) && time > 0.0f && time <= maxReplaySeconds;
}

std::string RaceTimeFormat::FormatTime(float time, std::string_view invalidScoreText,
                                       std::string_view format) {
    if (!IsValid(time)) return std::string(invalidScoreText);
    const int whole = static_cast<int>(std::floor(time));
    const int milliseconds = static_cast<int>(std::floor(time * 1000.0f)) % 1000;
    return Pellucor::Format(format, whole / 60, whole % 60, milliseconds);
}

void RaceTimeFormat::FormatTimeFast(float time, std::string& buffer) {
    EnsureSize(buffer, 9);
    std::int64_t ms = Milliseconds(time);
    std::int64_t m = 99, s = 59, f = 999;
    // 83.5 seconds are 83500 ms: 1 minute, 83 - 60 = 23 seconds and 500 ms, written 01:23.500.
    if (ms < kHundredMinutesMs) {
        m = ms / 60000;
        s = ms / 1000 - 60 * m;
        f = ms % 1000;
    }
    buffer[0] = Digit(m / 10);
    buffer[1] = Digit(m % 10);
    buffer[2] = ':';
    buffer[3] = Digit(s / 10);
    buffer[4] = Digit(s % 10);
    buffer[5] = '.';
    buffer[6] = Digit(f / 100);
    buffer[7] = Digit(f / 10 % 10);
    buffer[8] = Digit(f % 10);
}

void RaceTimeFormat::FormatShortTimeFast(float time, std::string& buffer) {
    EnsureSize(buffer, 5);
    // Adding 999 ms rounds up: 61.25 s becomes 62249 ms and shows 01:02, while exactly 61 s
    // becomes 61999 ms and stays 01:01.
    const std::int64_t a = Milliseconds(time) + 999;
    std::int64_t m = 99, s = 59;
    if (a < kHundredMinutesMs) {
        m = a / 60000;
        s = a / 1000 - 60 * m;
    }
    buffer[0] = Digit(m / 10);
    buffer[1] = Digit(m % 10);
    buffer[2] = ':';
    buffer[3] = Digit(s / 10);
    buffer[4] = Digit(s % 10);
}

std::string RaceTimeFormat::FormatShortTime(float time) {
    std::string text(5, '0');
    FormatShortTimeFast(time, text);
    return text;
}

std::string RaceTimeFormat::FormatShortTime(double time) {
    return FormatShortTime(static_cast<float>(time));
}

std::string RaceTimeFormat::FormatTimeDiff(float time1, float time2) {
    const float d = time1 - time2;
    const char* sign = d > 0.0f ? "+" : "-";
    const float a = std::fabs(d);
    float scale = 100.0f;
    // A difference of 0.004 has no non-zero digit at two decimals but has one at three, so three
    // are shown; below 0.000001 the two-decimal fallback is used.
    for (int k = 2; k <= 6; ++k, scale *= 10.0f) {
        if (std::floor(a * scale) >= 1.0f)
            return Pellucor::Format("{0}{1:F" + std::to_string(k) + "}", sign, a);
    }
    return Pellucor::Format("{0}{1:F2}", sign, a);
}

}  // namespace Pellucor::Quarnvane
