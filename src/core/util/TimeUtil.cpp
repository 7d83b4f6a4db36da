/*
 * Keeps one process-wide clock state and derives the current server time from it as a stored base
 * time plus the real seconds since it was stored. PollServerTime and HasServerTimeAsync both judge
 * from the last attempt whether a request is due, stamp the new attempt before asking the source,
 * and hand the answer to UpdateServerTime, which sets base and arrival stamp together. They differ
 * on failure: polling logs the exception, awaiting passes it on. The two countdown formatters do
 * not read the clock, though FormatTimeSpan takes its unit texts from the same state.
 */
#include "core/util/TimeUtil.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <utility>

#include "core/BuildInfo.h"
#include "core/logging/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tasks/Tasks.h"

namespace Pellucor::Quarnvane::Utils {

namespace {

// Adding an interval to the lowest double still gives a hugely negative number, so the first
// request is due at once, even at real time 0.
constexpr double kNever = std::numeric_limits<double>::lowest();

struct ClockState {
    std::optional<Engine::DateTime> baseServerTime;
    // Has a meaning only together with baseServerTime; UpdateServerTime must write both, or the
    // extrapolation starts from the wrong moment.
    double lastServerTimeUpdate = kNever;
    double lastServerTimeUpdateAttempt = kNever;
    IServerTimeSource* source = nullptr;
    std::function<bool()> isLowResource;
    TimeUtil::UnitTextProvider unitTexts;
    bool reportedMissingSource = false;
};

// Built on first use, so the state exists even when a static initialiser elsewhere calls in early.
ClockState& State() {
    static ClockState state;
    return state;
}

std::string SizeTagged(int number, const char* unit, int sizeDelta) {
    return std::to_string(number) + "<size=" + std::to_string(sizeDelta) + ">" + unit + "</size>";
}

std::string TwoDigits(int number) {
    std::string text = std::to_string(number);
    return text.size() < 2 ? "0" + text : text;
}

std::string DefaultUnitText(TimeUtil::TimeUnit unit) {
    switch (unit) {
        case TimeUtil::TimeUnit::Days:
            return "d";
        case TimeUtil::TimeUnit::Hours:
            return "h";
        case TimeUtil::TimeUnit::Minutes:
            return "m";
        case TimeUtil::TimeUnit::Seconds:
            return "s";
    }
    return {};
}

std::string UnitText(TimeUtil::TimeUnit unit) {
    const auto& provider = State().unitTexts;
    return provider ? provider(unit) : DefaultUnitText(unit);
}

}  // namespace

double TimeUtil::RealTimeNow() {
    // No runtime (a tool or a test without a loop) means time has not started yet.
    return Engine::Runtime::Current() ? Engine::Time::realtimeSinceStartup() : 0.0;
}

bool TimeUtil::IsLowResource() {
    const auto& query = State().isLowResource;
    return query && query();
}

bool TimeUtil::hasServerTime() {
    return State().baseServerTime.has_value();
}

Engine::DateTime TimeUtil::serverTimeNow() {
    const ClockState& s = State();
    if (!s.baseServerTime) throw ServerTimeException();
    // With a base of 12:00:00 stored at real time 50, a read at real time 65 gives 12:00:15.
    Engine::DateTime now = s.baseServerTime->AddSeconds(RealTimeNow() - s.lastServerTimeUpdate);
    if (BuildInfo::IsAlpha()) now += debugOffset;
    return now.SpecifyKind(Engine::DateTimeKind::Utc);
}

void TimeUtil::PollServerTime() {
    if (IsLowResource()) return;
    ClockState& s = State();
    double interval = hasServerTime() ? ServerTimeRefreshIntervalSeconds : ServerTimeRetryIntervalSeconds;
    double now = RealTimeNow();
    if (!(now > s.lastServerTimeUpdateAttempt + interval)) return;
    // Stamped before the request starts, so calls made while it is still running find the interval
    // not yet over and send no second one.
    s.lastServerTimeUpdateAttempt = now;
    PollRequest();  // runs on by itself; the caller does not wait
}

Engine::Task<void> TimeUtil::PollRequest() {
    // Nobody awaits this task, so an exception has to be caught and logged here; the next poll
    // after the interval tries again.
    try {
        std::optional<Engine::DateTime> answer = co_await RequestServerTime();
        UpdateServerTime(answer);
    } catch (...) {
        Log::Exception(std::current_exception(), "Server time request failed");
    }
}

// Inside the interval it answers from the current state without asking. A second caller arriving
// within 2 s of the first, while that first request is still running, therefore gets false instead
// of waiting for it.
Engine::Task<bool> TimeUtil::HasServerTimeAsync() {
    ClockState& s = State();
    double now = RealTimeNow();
    if (hasServerTime() && now < s.lastServerTimeUpdateAttempt + ServerTimeRefreshIntervalSeconds)
        co_return true;
    if (!hasServerTime() && now < s.lastServerTimeUpdateAttempt + ServerTimeRetryIntervalSeconds)
        co_return false;
    if (IsLowResource()) co_return hasServerTime();
    s.lastServerTimeUpdateAttempt = now;
    std::optional<Engine::DateTime> answer = co_await RequestServerTime();
    UpdateServerTime(answer);
    co_return hasServerTime();
}

Engine::Task<std::optional<Engine::DateTime>> TimeUtil::RequestServerTime() {
    ClockState& s = State();
    if (!s.source) {
        if (!s.reportedMissingSource) {
            Log::Warning("No server time service: the server time stays unknown");
            s.reportedMissingSource = true;
        }
        // An already completed empty task lets the awaiting caller go on normally. The attempt is
        // stamped by then, so a missing source is asked for again only after the retry interval.
        return Engine::Tasks::FromResult(std::optional<Engine::DateTime>());
    }
    return s.source->GetServerTime();
}

void TimeUtil::UpdateServerTime(std::optional<Engine::DateTime> serverTime) {
    if (!serverTime) return;
    ClockState& s = State();
    // Only a Local value is converted; an unspecified kind is taken as UTC already and merely
    // marked so below.
    Engine::DateTime utc =
        serverTime->Kind() == Engine::DateTimeKind::Local ? serverTime->ToUniversalTime() : *serverTime;
    s.baseServerTime = utc.SpecifyKind(Engine::DateTimeKind::Utc);
    s.lastServerTimeUpdate = RealTimeNow();
}

Engine::DateTime TimeUtil::ServerMillisToDateTime(std::int64_t milliseconds) {
    return Engine::DateTime::FromUnixTimeMilliseconds(milliseconds);
}

// Components are truncated, not rounded: 1 day 2 h 59 min shows 1 and 2. A zero or negative span
// passes both larger branches and is raised to 1 by the max calls, so the countdown never shows 0.
std::string TimeUtil::ToUiString(Engine::TimeSpan span, int sizeDelta, bool showSeconds,
                                 bool forceShowSeconds) {
    int days = span.Days(), hours = span.Hours(), minutes = span.Minutes(), seconds = span.Seconds();
    auto part = [sizeDelta](int number, const char* unit) { return SizeTagged(number, unit, sizeDelta); };
    if (days >= 1) {
        std::string text = part(days, "D") + " " + part(hours, "H");
        if (forceShowSeconds) text += " " + part(minutes, "M") + " " + part(seconds, "S");
        return text;
    }
    if (hours >= 1) {
        std::string text = part(hours, "H") + " " + part(minutes, "M");
        if (forceShowSeconds) text += " " + part(seconds, "S");
        return text;
    }
    if (!showSeconds) return part(std::max(minutes, 1), "M");
    if (minutes >= 1) return part(minutes, "M") + " " + part(seconds, "S");
    return part(std::max(seconds, 1), "S");
}

void TimeUtil::SetUnitTextProvider(UnitTextProvider provider) {
    State().unitTexts = std::move(provider);
}

std::string TimeUtil::FormatTimeSpan(Engine::TimeSpan span) {
    // Components of a negative span are negative; no number carries a sign.
    int days = std::abs(span.Days()), hours = std::abs(span.Hours());
    int minutes = std::abs(span.Minutes()), seconds = std::abs(span.Seconds());
    // The whole span picks the branch, and the components only fill it: 3 h 5 min gives "3h 05m",
    // 12 min 40 s gives "12m", and zero gives "0s".
    if (span >= Engine::TimeSpan::FromDays(1))
        return std::to_string(days) + UnitText(TimeUnit::Days) + " " + TwoDigits(hours) +
               UnitText(TimeUnit::Hours);
    if (span >= Engine::TimeSpan::FromHours(1))
        return std::to_string(hours) + UnitText(TimeUnit::Hours) + " " + TwoDigits(minutes) +
               UnitText(TimeUnit::Minutes);
    if (span >= Engine::TimeSpan::FromMinutes(1))
        return std::to_string(minutes) + UnitText(TimeUnit::Minutes);
    return std::to_string(seconds) + UnitText(TimeUnit::Seconds);
}

void TimeUtil::SetServerTimeSource(IServerTimeSource* source) {
    State().source = source;
    // A newly set source re-arms the warning, so losing it later is reported once more.
    if (source) State().reportedMissingSource = false;
}

void TimeUtil::SetLowResourceQuery(std::function<bool()> isLowResource) {
    State().isLowResource = std::move(isLowResource);
}

void TimeUtil::Reset() {
    ClockState& s = State();
    s.baseServerTime.reset();
    s.lastServerTimeUpdate = kNever;
    // Clearing the attempt as well makes the next request due immediately instead of after the old
    // interval.
    s.lastServerTimeUpdateAttempt = kNever;
    debugOffset = Engine::TimeSpan::Zero();
}

double TimeUtil::lastServerTimeUpdate() {
    return State().lastServerTimeUpdate;
}
double TimeUtil::lastServerTimeUpdateAttempt() {
    return State().lastServerTimeUpdateAttempt;
}

}  // namespace Pellucor::Quarnvane::Utils
