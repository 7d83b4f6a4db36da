#pragma once
// The server clock. Date-based features (card-pack timers, offers, daily deals and rewards, advert
// cool-downs, upload marks) read the time here instead of the device clock, so changing the
// phone's clock changes nothing for them. The clock asks its server-time source now and then,
// keeps the last answer with the engine's real time since start-up at its arrival, and
// extrapolates on real time. Also formats remaining times for the screens. Main thread only.
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/util/IServerTimeSource.h"
#include "engine/tasks/Task.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

namespace Pellucor::Quarnvane::Utils {

class TimeUtil {
public:
    // Minimum seconds between two requests while a server time is known.
    static constexpr float ServerTimeRefreshIntervalSeconds = 180.0f;
    // Minimum seconds between two requests while none is known.
    static constexpr float ServerTimeRetryIntervalSeconds = 2.0f;
    static constexpr const char* kServerTimeNotAvailable = "Server time is not available.";

    // Reading serverTimeNow without a server time.
    class ServerTimeException : public std::runtime_error {
    public:
        ServerTimeException() : std::runtime_error(kServerTimeNotAvailable) {}
    };

    // Epoch of the server's millisecond times: 1970-01-01 00:00:00 UTC.
    static constexpr Engine::DateTime baseTime() { return Engine::DateTime::UnixEpoch(); }

    // Added to the server time in Alpha builds (developer tools may set it).
    static inline Engine::TimeSpan debugOffset{};

    // A server time has been received.
    static bool hasServerTime();
    // The last server time + the real time elapsed since it arrived (+ debugOffset in Alpha
    // builds), UTC. Throws ServerTimeException when hasServerTime is false: test it first.
    static Engine::DateTime serverTimeNow();

    // Starts a request when one is due and returns at once (the answer is taken when it comes).
    // Due once the last attempt is more than 180 s old with a server time, 2 s without; never
    // while the low-resource flag is set.
    static void PollServerTime();
    // Whether a server time is known, asking for one first when a request is due. A failure of
    // the source's request reaches the awaiting caller.
    static Engine::Task<bool> HasServerTimeAsync();
    // Takes a request's answer; an empty answer (a failed request) changes nothing.
    static void UpdateServerTime(std::optional<Engine::DateTime> serverTime);
    // baseTime + milliseconds, UTC (clamped into the date-time range).
    static Engine::DateTime ServerMillisToDateTime(std::int64_t milliseconds);

    // Rich-text countdown: every number is followed by its unit letter inside a size tag of
    // sizeDelta ("1<size=-10>M</size> 30<size=-10>S</size>"). A day or more shows days and hours,
    // an hour or more hours and minutes (forceShowSeconds adds the smaller units); under an hour
    // minutes (at least 1), with seconds when showSeconds, and under a minute seconds (at least 1).
    static std::string ToUiString(Engine::TimeSpan span, int sizeDelta = -10, bool showSeconds = true,
                                  bool forceShowSeconds = false);

    // The short unit texts written after the numbers of FormatTimeSpan.
    enum class TimeUnit { Days, Hours, Minutes, Seconds };
    using UnitTextProvider = std::function<std::string(TimeUnit)>;
    // The localization sets this to its short unit texts; until then "d", "h", "m", "s".
    static void SetUnitTextProvider(UnitTextProvider provider);
    // Plain countdown: "1d 02h", "3h 05m", "12m" or "59s" (unit texts from the provider). The
    // two-digit numbers are padded; no number carries a sign.
    static std::string FormatTimeSpan(Engine::TimeSpan span);

    // The source of server times; without one a request finishes at once without a time. Not
    // owned: the source must outlive its use here (the hub's backend client lives for the process).
    static void SetServerTimeSource(IServerTimeSource* source);
    // The hub's low-resource flag (set during races); no requests while it answers true.
    static void SetLowResourceQuery(std::function<bool()> isLowResource);

    // Back to the start state: no server time, no attempt yet, no debug offset. Source and hooks stay.
    static void Reset();

    // Real time of the last received answer and of the last request (the lowest double before any).
    static double lastServerTimeUpdate();
    static double lastServerTimeUpdateAttempt();

private:
    static double RealTimeNow();
    static bool IsLowResource();
    static Engine::Task<std::optional<Engine::DateTime>> RequestServerTime();
    static Engine::Task<void> PollRequest();
};

}  // namespace Pellucor::Quarnvane::Utils
