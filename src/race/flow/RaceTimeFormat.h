#pragma once
// Race times (seconds) as the texts shown to the player: the full time with milliseconds (also the
// leaderboards' score text), the short time in whole seconds, and the signed difference of two
// times. The Fast forms write into a text the caller allocated once.
#include <string>
#include <string_view>

namespace Pellucor::Quarnvane {

class RaceTimeFormat {
public:
    // The longest valid race time: 15 minutes.
    static constexpr float maxReplaySeconds = 900.0f;
    static constexpr const char* defaultInvalidScoreText = "--:--.---";
    // Minutes without leading zeros, two-digit seconds, three-digit milliseconds.
    static constexpr const char* defaultTimeFormat = "{0}:{1:D2}.{2:D3}";

    // 0 < time <= 900 and a number.
    static bool IsValid(float time);
    // invalidScoreText for an invalid time, else format filled with minutes, seconds, milliseconds.
    static std::string FormatTime(float time, std::string_view invalidScoreText = defaultInvalidScoreText,
                                  std::string_view format = defaultTimeFormat);
    // "mm:ss.fff" into the first nine characters of buffer; 100 minutes or more show 99:59.999.
    static void FormatTimeFast(float time, std::string& buffer);
    // "mm:ss", taken up to the next whole second.
    static std::string FormatShortTime(float time);
    static std::string FormatShortTime(double time);
    static void FormatShortTimeFast(float time, std::string& buffer);
    // "+" or "-" (also for equal times) and the size of time1 - time2 with 2 to 6 decimals: as few as
    // show a non-zero digit.
    static std::string FormatTimeDiff(float time1, float time2);
};

}  // namespace Pellucor::Quarnvane
