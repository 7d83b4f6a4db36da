/*
 * Drives the server clock by hand and checks when it asks for the time, what it answers and how
 * durations are shown. A request goes to a fake source, which holds it open until the test
 * answers; the waiting code then resumes in the next frame step. Real time moves only when a test
 * steps the runtime, so the polling intervals are exact. TimeUtil keeps its state in statics, so
 * the fixture resets it before and after each test.
 */
#include "core/util/TimeUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "UtilTestSupport.h"
#include "core/BuildInfo.h"
#include "engine/core/Runtime.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/time/Clock.h"

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;
using Pellucor::Quarnvane::Utils::IServerTimeSource;
using Pellucor::Quarnvane::Utils::TimeUtil;

namespace {

// A server-time source whose answers the test gives by hand.
class FakeTimeSource : public IServerTimeSource {
public:
    // Leaves the returned task open and queues its source, so the size of pending is the number of
    // requests not yet answered.
    Engine::Task<std::optional<DateTime>> GetServerTime() override {
        pending.emplace_back();
        return pending.back().Task();
    }
    // Answers the oldest request first. The source is copied out and its entry erased before the
    // result is set, so a request started in response would find the list already up to date.
    void Answer(std::optional<DateTime> time) {
        ASSERT_FALSE(pending.empty());
        auto source = pending.front();
        pending.erase(pending.begin());
        source.SetResult(time);
    }
    std::vector<Engine::TaskCompletionSource<std::optional<DateTime>>> pending;
};

const DateTime kNoon(2024, 5, 1, 12, 0, 0, DateTimeKind::Utc);

class TimeUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<Engine::VirtualClock>();
        // The runtime takes ownership of the clock, so this raw pointer is good only while the
        // runtime lives.
        clock = owned.get();
        runtime = std::make_unique<Engine::Runtime>(std::move(owned));
        TimeUtil::Reset();
        TimeUtil::SetServerTimeSource(&source);
        TimeUtil::SetLowResourceQuery([this] { return lowResource; });
    }
    // TimeUtil holds a pointer to the fake source and a lambda that captures this fixture, so both
    // must be cleared before the fixture is destroyed. The runtime goes last, after TimeUtil has
    // been reset.
    void TearDown() override {
        TimeUtil::SetServerTimeSource(nullptr);
        TimeUtil::SetLowResourceQuery({});
        TimeUtil::Reset();
        runtime.reset();
    }
    // Moves real time on by `seconds` in one frame.
    void Advance(double seconds) { runtime->StepFrame(seconds); }
    // The step of zero seconds lets the waiting code finish without moving time on, so answering
    // does not disturb the intervals a test counts.
    void Answer(std::optional<DateTime> time) {
        source.Answer(time);
        runtime->StepFrame(0.0);  // the continuation runs in the frame's task phase
    }

    FakeTimeSource source;
    bool lowResource = false;
    Engine::VirtualClock* clock = nullptr;
    std::unique_ptr<Engine::Runtime> runtime;
};

TEST_F(TimeUtilTest, PollsEveryTwoSecondsUntilATimeIsKnownThenEvery180) {
    TimeUtil::PollServerTime();  // the last attempt lies in the far past: asks at once
    EXPECT_EQ(source.pending.size(), 1u);
    Advance(1.0);
    TimeUtil::PollServerTime();
    // Only 1 s of the 2 s interval has passed, so the second poll started no new request.
    EXPECT_EQ(source.pending.size(), 1u);
    Answer(std::nullopt);  // a failed request changes nothing
    EXPECT_FALSE(TimeUtil::hasServerTime());
    Advance(1.5);  // 2.5 s after the first attempt
    TimeUtil::PollServerTime();
    ASSERT_EQ(source.pending.size(), 1u);
    Answer(kNoon);
    EXPECT_TRUE(TimeUtil::hasServerTime());

    Advance(179.0);  // 179 s after the attempt that succeeded
    TimeUtil::PollServerTime();
    EXPECT_TRUE(source.pending.empty());
    // 179 + 1.5 = 180.5 s since the last attempt, just past the longer interval.
    Advance(1.5);
    TimeUtil::PollServerTime();
    EXPECT_EQ(source.pending.size(), 1u);
    Answer(std::nullopt);  // the known time stays in use
    EXPECT_TRUE(TimeUtil::hasServerTime());
}

TEST_F(TimeUtilTest, LowResourceModeNeverRequests) {
    lowResource = true;
    TimeUtil::PollServerTime();
    Engine::Task<bool> known = TimeUtil::HasServerTimeAsync();
    // No frame step is needed here: with requests ruled out, the task is finished when it is
    // returned.
    ASSERT_TRUE(known.IsCompleted());
    EXPECT_FALSE(known.Result());
    EXPECT_TRUE(source.pending.empty());

    lowResource = false;
    // This asks at once although no time has passed, so a poll skipped in low-resource mode does
    // not count as an attempt.
    TimeUtil::PollServerTime();
    EXPECT_EQ(source.pending.size(), 1u);
}

TEST_F(TimeUtilTest, HasServerTimeAsyncAsksWhenDueAndAnswersAtOnceOtherwise) {
    Engine::Task<bool> first = TimeUtil::HasServerTimeAsync();
    // The first call starts a request, and the caller's task stays open until that request is
    // answered.
    EXPECT_FALSE(first.IsCompleted());
    ASSERT_EQ(source.pending.size(), 1u);
    Answer(kNoon);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_TRUE(first.Result());

    // 100 s is below the 180 s interval and a time is known, so the next call answers true without
    // a request.
    Advance(100.0);
    Engine::Task<bool> again = TimeUtil::HasServerTimeAsync();
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_TRUE(again.Result());
    EXPECT_TRUE(source.pending.empty());
}

TEST_F(TimeUtilTest, HasServerTimeAsyncPassesOnAFailedRequest) {
    Engine::Task<bool> known = TimeUtil::HasServerTimeAsync();
    // This request ends in an exception, not in an empty answer. The caller gets it on reading the
    // result, while an empty answer just leaves the time unknown.
    source.pending.front().SetException(std::make_exception_ptr(std::runtime_error("offline")));
    source.pending.clear();
    runtime->StepFrame(0.0);
    ASSERT_TRUE(known.IsCompleted());
    EXPECT_THROW(known.Result(), std::runtime_error);
    EXPECT_FALSE(TimeUtil::hasServerTime());
}

TEST_F(TimeUtilTest, WithoutAServerTimeReadingFailsWithItsMessage) {
    EXPECT_FALSE(TimeUtil::hasServerTime());
    try {
        (void)TimeUtil::serverTimeNow();
        // Without this line the test would pass if nothing were thrown at all.
        FAIL() << "expected ServerTimeException";
    } catch (const TimeUtil::ServerTimeException& e) {
        EXPECT_STREQ(e.what(), "Server time is not available.");
    }
}

TEST_F(TimeUtilTest, ServerTimeRunsOnRealTimeWhateverTheDeviceClockDoes) {
    TimeUtil::PollServerTime();
    Answer(kNoon);
    // The LL suffix makes the product 64 bits wide: three days are 259,200,000,000 microseconds,
    // more than a 32-bit int can hold.
    clock->ShiftDeviceTime(-3LL * 24 * 3600 * 1000000);  // the player winds the phone back three days
    Advance(30.0);
    DateTime now = TimeUtil::serverTimeNow();
    EXPECT_EQ(now, DateTime(2024, 5, 1, 12, 0, 30));
    // Equality of dates ignores the kind, so it needs its own check.
    EXPECT_EQ(now.Kind(), DateTimeKind::Utc);

    TimeUtil::debugOffset = TimeSpan::FromHours(1);
    DateTime expected(2024, 5, 1, Pellucor::BuildInfo::IsAlpha() ? 13 : 12, 0, 30);
    EXPECT_EQ(TimeUtil::serverTimeNow(), expected);  // the debug offset counts in Alpha builds only
}

// Uses no fixture, because the fixture would install a fake source and the case here is having
// none.
TEST(TimeUtilNoSource, ARequestWithoutAServiceFinishesAtOnceAndSaysSo) {
    Engine::Runtime runtime;
    UtilTests::LogCapture log;
    TimeUtil::Reset();
    TimeUtil::SetServerTimeSource(nullptr);
    Engine::Task<bool> known = TimeUtil::HasServerTimeAsync();
    ASSERT_TRUE(known.IsCompleted());
    EXPECT_FALSE(known.Result());
    // 3 s is longer than the 2 s interval, so the following poll is due again and would repeat the
    // warning if nothing held it back.
    runtime.StepFrame(3.0);
    TimeUtil::PollServerTime();
    EXPECT_FALSE(TimeUtil::hasServerTime());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "No server time service"));
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);  // said once, not every two seconds
    TimeUtil::Reset();
}

TEST(TimeUtilConversions, ServerMillisCountFromTheUnixEpoch) {
    EXPECT_EQ(TimeUtil::ServerMillisToDateTime(0), DateTime(1970, 1, 1, 0, 0, 0));
    EXPECT_EQ(TimeUtil::ServerMillisToDateTime(0).Kind(), DateTimeKind::Utc);
    // 1,714,564,800 whole seconds lead to noon on 1 May 2024, and the remaining 123 ms are kept.
    EXPECT_EQ(TimeUtil::ServerMillisToDateTime(1714564800123), DateTime(2024, 5, 1, 12, 0, 0, 123));
}

TEST(TimeUtilFormatting, ToUiStringCases) {
    struct Case {
        TimeSpan span;
        bool showSeconds, forceShowSeconds;
        const char* expected;
    };
    // With seconds hidden, 20 s shows as 1 minute, and zero or negative spans show as 1 second, so
    // the text never reads zero. From a day up only days and hours appear unless seconds are
    // forced. Forcing adds them to a span of hours even when showSeconds is off, but not to one of
    // minutes.
    const Case cases[] = {
        {TimeSpan(0, 0, 1, 30), true, false, "1<size=-10>M</size> 30<size=-10>S</size>"},
        {TimeSpan(0, 0, 0, 20), false, false, "1<size=-10>M</size>"},
        {TimeSpan::FromSeconds(-5), true, false, "1<size=-10>S</size>"},
        {TimeSpan(0, 0, 0, 0), true, false, "1<size=-10>S</size>"},
        {TimeSpan(2, 3, 4, 5), true, false, "2<size=-10>D</size> 3<size=-10>H</size>"},
        {TimeSpan(2, 3, 4, 5), true, true,
         "2<size=-10>D</size> 3<size=-10>H</size> 4<size=-10>M</size> 5<size=-10>S</size>"},
        {TimeSpan(0, 3, 4, 5), false, false, "3<size=-10>H</size> 4<size=-10>M</size>"},
        {TimeSpan(0, 3, 4, 5), false, true, "3<size=-10>H</size> 4<size=-10>M</size> 5<size=-10>S</size>"},
        {TimeSpan(0, 0, 4, 5), false, true, "4<size=-10>M</size>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeUtil::ToUiString(c.span, -10, c.showSeconds, c.forceShowSeconds), c.expected)
            << c.span.ToString();
    // The size goes into the tag as given, so a positive one has no plus sign.
    EXPECT_EQ(TimeUtil::ToUiString(TimeSpan(0, 0, 0, 7), 12), "7<size=12>S</size>");
}

TEST(TimeUtilFormatting, FormatTimeSpanCases) {
    // The provider is static and replaces the unit names for all callers, so it is taken out again
    // before the test ends.
    TimeUtil::SetUnitTextProvider([](TimeUtil::TimeUnit unit) {
        switch (unit) {
            case TimeUtil::TimeUnit::Days:
                return std::string("T");
            case TimeUtil::TimeUnit::Hours:
                return std::string("Std");
            case TimeUtil::TimeUnit::Minutes:
                return std::string("Min");
            case TimeUtil::TimeUnit::Seconds:
                return std::string("Sek");
        }
        return std::string();
    });
    // Only the two largest units are shown, so the 5 minutes are dropped. The second number is
    // padded to two digits, the first is not.
    EXPECT_EQ(TimeUtil::FormatTimeSpan(TimeSpan(1, 2, 5, 0)), "1T 02Std");
    EXPECT_EQ(TimeUtil::FormatTimeSpan(TimeSpan(0, 3, 7, 9)), "3Std 07Min");
    EXPECT_EQ(TimeUtil::FormatTimeSpan(TimeSpan(0, 0, 12, 9)), "12Min");
    EXPECT_EQ(TimeUtil::FormatTimeSpan(TimeSpan(0, 0, 0, 59)), "59Sek");
    EXPECT_EQ(TimeUtil::FormatTimeSpan(TimeSpan::FromSeconds(-90)), "30Sek");
    // An empty provider brings back the built-in short names.
    TimeUtil::SetUnitTextProvider({});
    EXPECT_EQ(TimeUtil::FormatTimeSpan(TimeSpan(0, 3, 7, 9)), "3h 07m");
}

}  // namespace
