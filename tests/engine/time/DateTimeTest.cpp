/*
 * Checks a date type that counts ticks of 100 ns from 1 January of year 1 and carries a kind: UTC,
 * local or unspecified. Known dates and a day-by-day walk pin the calendar conversions, and later
 * tests build on them for arithmetic, Unix time, formatting and parsing. Equality ignores the
 * kind, so tests that care about it check Kind separately. Tests that depend on the local zone use
 * a fixture that sets TZ for the whole process and puts it back afterwards.
 */
#include "engine/time/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <ostream>
#include <string>

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::DayOfWeek;
using Engine::TimeSpan;

namespace Engine {
// Must live in the type's own namespace, where GoogleTest finds it by argument-dependent lookup;
// failures then show dates instead of raw bytes.
inline void PrintTo(const DateTime& d, std::ostream* os) {
    *os << d.ToString();
}
inline void PrintTo(const TimeSpan& t, std::ostream* os) {
    *os << t.ToString();
}
}  // namespace Engine

namespace {

// Pins the process time zone to Central European time (POSIX rule, needs no zone files).
class LocalZone : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string at once, because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* tz = std::getenv("TZ")) saved_ = tz, hadTz_ = true;
        // POSIX counts offsets westward, so -1 means one hour ahead of UTC. Summer time runs from
        // the last Sunday in March to the last Sunday in October.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    // The zone is shared by the whole process, so leaving it changed would affect later tests.
    void TearDown() override {
        if (hadTz_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string saved_;
    // Tells an unset TZ from an empty one, which saved_ alone could not.
    bool hadTz_ = false;
};

}  // namespace

TEST(DateTime, KnownDatesHaveTheirTicksAndComponents) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
        long long ticks;
        DayOfWeek dow;
        int dayOfYear;
    };
    // The day numbers can be checked by hand: 29 February is 31 + 29 = 60, and 26 December 2026 is
    // 365 - 5 = 360. A millisecond is 10,000 ticks, so .999 in the last row stops 9,999 ticks
    // short of the maximum.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0, DayOfWeek::Monday, 1},
        {1970, 1, 1, 0, 0, 0, 0, 621'355'968'000'000'000, DayOfWeek::Thursday, 1},
        {2000, 2, 29, 0, 0, 0, 0, 630'873'792'000'000'000, DayOfWeek::Tuesday, 60},
        {2026, 12, 26, 4, 50, 33, 123, 639'338'574'331'230'000, DayOfWeek::Saturday, 360},
        {9999, 12, 31, 23, 59, 59, 999, DateTime::MaxTicks - 9'999, DayOfWeek::Friday, 365},
    };
    for (const Case& c : cases) {
        DateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
        EXPECT_EQ(t.Ticks(), c.ticks) << c.y;
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.Millisecond(), c.ms);
        EXPECT_EQ(t.DayOfWeek(), c.dow);
        EXPECT_EQ(t.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(t.Date(), DateTime(c.y, c.mo, c.d));
    }
}

TEST(DateTime, EveryDayFollowsTheCalendar) {
    // Walks day by day across four centuries of leap-year rules and checks both conversions.
    int y = 1599, m = 12, d = 31;
    // Taken from the calendar once and then only raised by whole days, so it stays independent of
    // the conversions being checked.
    long long ticks = DateTime(y, m, d).Ticks();
    while (y < 2401) {
        // Past the end of a month the day restarts at 1; after December the comma expression also
        // raises the year. The first day checked is 1 January 1600, the last 1 January 2401.
        if (++d > DateTime::DaysInMonth(y, m)) d = 1, m = m == 12 ? (++y, 1) : m + 1;
        ticks += TimeSpan::TicksPerDay;
        DateTime t(ticks);
        // Stops at the first wrong day, as one mistake would otherwise repeat for thousands of
        // days.
        ASSERT_EQ(DateTime(y, m, d).Ticks(), ticks) << y << "-" << m << "-" << d;
        ASSERT_TRUE(t.Year() == y && t.Month() == m && t.Day() == d) << y << "-" << m << "-" << d;
    }
    // Century years are leap years only when divisible by 400.
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
}

TEST(DateTime, InvalidComponentsGiveMinValue) {
    const int bad[][7] = {{0, 1, 1, 0, 0, 0, 0},       {10000, 1, 1, 0, 0, 0, 0}, {2023, 2, 29, 0, 0, 0, 0},
                          {2024, 13, 1, 0, 0, 0, 0},   {2024, 4, 31, 0, 0, 0, 0}, {2024, 1, 0, 0, 0, 0, 0},
                          {2024, 1, 1, 24, 0, 0, 0},   {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0},
                          {2024, 1, 1, 0, 0, 0, 1000}, {2024, 1, 1, -1, 0, 0, 0}, {-5, -5, -5, 0, 0, 0, 0}};
    for (const auto& c : bad) {
        // TryCreate reports the failure, while the constructor's MinValue looks the same as a real
        // 1 January of year 1.
        EXPECT_FALSE(DateTime::TryCreate(c[0], c[1], c[2], c[3], c[4], c[5], c[6])) << c[0] << "-" << c[1];
        EXPECT_EQ(DateTime(c[0], c[1], c[2], c[3], c[4], c[5], c[6]), DateTime::MinValue());
    }
    // Ticks out of range clamp to the nearer end, whereas bad components give MinValue whichever
    // way they are wrong.
    EXPECT_EQ(DateTime(-5LL).Ticks(), 0);
    EXPECT_EQ(DateTime(std::numeric_limits<long long>::max()), DateTime::MaxValue());
    EXPECT_FALSE(DateTime::IsValidTicks(DateTime::MaxTicks + 1));
}

TEST(DateTime, ArithmeticKeepsKindAndClampsAtTheEnds) {
    // Thirty seconds before the new year, so adding 45 carries through every component and lands
    // at 00:00:15.
    const DateTime t(2026, 12, 31, 23, 59, 30, 0, DateTimeKind::Utc);
    DateTime later = t.AddSeconds(45);
    EXPECT_EQ(later, DateTime(2027, 1, 1, 0, 0, 15));
    EXPECT_EQ(later.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(later - t, TimeSpan::FromSeconds(45));
    // Fractions are kept: half a millisecond is 5,000 ticks.
    EXPECT_EQ(t.AddMilliseconds(0.5).Ticks() - t.Ticks(), 5'000);
    EXPECT_EQ(t.AddMinutes(-1).Minute(), 58);
    EXPECT_EQ(t.AddHours(1.5), t + TimeSpan(1, 30, 0));
    EXPECT_EQ(t.AddDays(-365), t - TimeSpan(365, 0, 0, 0));
    // NaN has no direction to clamp in, so it leaves the date as it was.
    EXPECT_EQ(t.AddSeconds(NAN), t);

    EXPECT_EQ(DateTime::MaxValue() + TimeSpan(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue() - TimeSpan(1), DateTime::MinValue());
    EXPECT_EQ(t + TimeSpan::MaxValue(), DateTime::MaxValue());
    // Subtracting a negative span moves forward, so this clamps at the upper end.
    EXPECT_EQ(t - TimeSpan::MinValue(), DateTime::MaxValue());
    // Far more days than a 64-bit tick count can hold, so the clamp has to come before any
    // conversion to an integer.
    EXPECT_EQ(t.AddDays(1e300), DateTime::MaxValue());
    EXPECT_EQ(t.AddDays(-INFINITY), DateTime::MinValue());
    // MinValue is tick 0, so the widest difference equals MaxTicks.
    EXPECT_EQ(DateTime::MaxValue() - DateTime::MinValue(), TimeSpan(DateTime::MaxTicks));
    // Comparisons look at the ticks only.
    EXPECT_EQ(t, t.SpecifyKind(DateTimeKind::Local));
    EXPECT_LT(t, later);
}

TEST(DateTime, UnixTimeBothWays) {
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(0), DateTime(1970, 1, 1));
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(0).Kind(), DateTimeKind::Utc);
    const DateTime t = DateTime::FromUnixTimeMilliseconds(1'798'260'633'123);
    EXPECT_EQ(t, DateTime(2026, 12, 26, 4, 50, 33, 123));
    EXPECT_EQ(t.ToUnixTimeMilliseconds(), 1'798'260'633'123);
    EXPECT_EQ(t.ToUnixTimeSeconds(), 1'798'260'633);
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(-1).ToUnixTimeSeconds(), -1);
    // One microsecond past midnight; it equals ten ticks, so taking ten away gives midnight
    // exactly.
    EXPECT_EQ(DateTime::FromUnixTimeMicroseconds(1'767'225'600'000'001LL).AddTicks(-10),
              DateTime(2026, 1, 1));
    EXPECT_EQ(t.ToUnixTimeMicroseconds(), 1'798'260'633'123'000);
    // Before 1970 the conversion rounds toward the past.
    const DateTime before = DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc);
    // Half a second before the epoch is -0.5 s: cutting off the fraction would give 0, rounding
    // down gives -1.
    EXPECT_EQ(before.ToUnixTimeSeconds(), -1);
    EXPECT_EQ(before.ToUnixTimeMilliseconds(), -500);
    // Scaling these extremes to ticks would overflow 64 bits; the result must clamp, not wrap
    // round.
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(std::numeric_limits<long long>::max()),
              DateTime::MaxValue());
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(std::numeric_limits<long long>::min()), DateTime::MinValue());
    EXPECT_EQ(DateTime::FromUnixTimeMicroseconds(std::numeric_limits<long long>::min()),
              DateTime::MinValue());
    // The last whole second of the range. MaxValue lies almost a second later, so a clamped result
    // would not pass.
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(253'402'300'799), DateTime(9999, 12, 31, 23, 59, 59));
}

TEST(DateTime, RoundTripFormByKind) {
    // A second has ten million ticks, so these extra ones read as .1234567, all seven digits in
    // use.
    const long long ticks = DateTime(2026, 12, 26, 4, 50, 33).Ticks() + 1'234'567;
    EXPECT_EQ(DateTime(ticks, DateTimeKind::Utc).ToString(), "2026-12-26T04:50:33.1234567Z");
    EXPECT_EQ(DateTime(ticks, DateTimeKind::Unspecified).ToString("O"), "2026-12-26T04:50:33.1234567");
    EXPECT_EQ(DateTime::MinValue().ToString("o"), "0001-01-01T00:00:00.0000000");
    EXPECT_EQ(DateTime::MaxValue().SpecifyKind(DateTimeKind::Utc).ToString(), "9999-12-31T23:59:59.9999999Z");
}

TEST(DateTime, CustomFormats) {
    const DateTime t = DateTime(2026, 3, 5, 16, 7, 9, 120, DateTimeKind::Utc);
    struct Case {
        const char* format;
        const char* text;
    };
    // A lone s or u selects a whole predefined form, while inside a longer format s means seconds.
    // Quotes and the backslash make letters literal. For 120 ms, f gives 1, fffffff pads to
    // 1200000 and FFFFFFF drops the zeros to leave 12.
    const Case cases[] = {
        {"yyyy-MM-dd-HH.mm.ss", "2026-03-05-16.07.09"},
        {"yyyy MM dd HH mm ss fff", "2026 03 05 16 07 09 120"},
        {"yy M d H m s f", "26 3 5 16 7 9 1"},
        {"hh:mm tt|h t", "04:07 PM|4 P"},
        {"ddd dddd MMM MMMM", "Thu Thursday Mar March"},
        {"ss.FFFFFFF|ss.fffffff", "09.12|09.1200000"},
        {"'yyyy'\"MM\"\\d K", "yyyyMMd Z"},
        {"s", "2026-03-05T16:07:09"},
        {"u", "2026-03-05 16:07:09Z"},
    };
    for (const Case& c : cases) EXPECT_EQ(t.ToString(c.format), c.text) << c.format;
    // An empty F fraction takes the '.' before it along.
    EXPECT_EQ(DateTime(2024, 5, 1, 12, 0, 0, 0, DateTimeKind::Utc).ToString("yyyy-MM-ddTHH:mm:ss.FFFFFFFK"),
              "2024-05-01T12:00:00Z");
    // Four letters pad the year with zeros, a single y does not.
    EXPECT_EQ(DateTime(7, 1, 2).ToString("yyyy-MM-dd y"), "0007-01-02 7");
}

TEST(DateTime, ParsesIsoTexts) {
    // The moment most rows describe. An offset is subtracted to reach UTC: 05:50:33+01:00 is
    // 04:50:33, and 23:20:33-0530 on the 25th is 04:50:33 on the 26th. Digits beyond the seventh
    // are cut, not rounded: .123456789 gives 1,234,567 ticks.
    const long long base = DateTime(2026, 12, 26, 4, 50, 33).Ticks();
    struct Case {
        const char* text;
        long long ticks;
        DateTimeKind kind;
    };
    const Case cases[] = {
        {"2026-12-26T04:50:33.1234567Z", base + 1'234'567, DateTimeKind::Utc},
        {"2026-12-26T04:50:33Z", base, DateTimeKind::Utc},
        {"2026-12-26T05:50:33.1234567+01:00", base + 1'234'567, DateTimeKind::Utc},
        {"2026-12-25T23:20:33-0530", base, DateTimeKind::Utc},
        {"2026-12-26T06:50:33+02", base, DateTimeKind::Utc},
        {"2026-12-26T04:50:33", base, DateTimeKind::Unspecified},
        {"2026-12-26 04:50:33.5", base + 5'000'000, DateTimeKind::Unspecified},
        {"2026-12-26T04:50:33.123456789z", base + 1'234'567, DateTimeKind::Utc},
        {"2026-12-26T04:50Z", base - 33 * TimeSpan::TicksPerSecond, DateTimeKind::Utc},
        {" 2026-12-26 ", DateTime(2026, 12, 26).Ticks(), DateTimeKind::Unspecified},
        {"2026-12-31T23:30:00-01:00", DateTime(2027, 1, 1, 0, 30, 0).Ticks(), DateTimeKind::Utc},
    };
    for (const Case& c : cases) {
        auto parsed = DateTime::Parse(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->Ticks(), c.ticks) << c.text;
        // A Z or an offset makes the result UTC; without either the kind stays unspecified.
        EXPECT_EQ(parsed->Kind(), c.kind) << c.text;
    }
}

TEST(DateTime, RejectsInvalidTexts) {
    const std::string longText(10'000, '9');
    // The length is given because the text would otherwise end at the embedded NUL: 10 characters,
    // the NUL and 9 more make 20.
    const std::string withNul("2026-12-26\0T04:50:33", 20);
    // Some of these are well formed but fall outside the range once the offset is applied:
    // midnight on the first day at +01:00 is an hour before MinValue. Parsing refuses them where
    // arithmetic would clamp.
    for (std::string_view bad :
         {std::string_view(""), std::string_view("2026"), std::string_view("2026-13-01"),
          std::string_view("2026-02-29"), std::string_view("2026-12-26T24:00:00"),
          std::string_view("2026-12-26T04:60"), std::string_view("2026-12-26T04:50:60"),
          std::string_view("2026-12-26T04:50:33."), std::string_view("2026-12-26T04:50:33Zjunk"),
          std::string_view("2026-12-26T04:50:33+15:00"), std::string_view("2026-12-26T04:50:33+01:6"),
          std::string_view("0001-01-01T00:00:00+01:00"), std::string_view("9999-12-31T23:59:59-01:00"),
          std::string_view("abcd-ef-gh"), std::string_view("2026-1-5"), std::string_view("2026-12-26T"),
          std::string_view("+2026-12-26"), std::string_view(longText), std::string_view(withNul)})
        EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
}

TEST(DateTime, RoundTripFormParsesBackExactly) {
    // Both ends of the range, their closest neighbour and the tick before the Unix epoch, where a
    // lost digit or wrong rounding would show.
    for (std::int64_t ticks : {std::int64_t{0}, std::int64_t{1}, std::int64_t{639'338'574'331'234'567},
                               DateTime::UnixEpochTicks - 1, DateTime::MaxTicks}) {
        auto back = DateTime::Parse(DateTime(ticks, DateTimeKind::Utc).ToString("O"));
        ASSERT_TRUE(back.has_value()) << ticks;
        EXPECT_EQ(back->Ticks(), ticks);
        EXPECT_EQ(back->Kind(), DateTimeKind::Utc);
    }
}

TEST_F(LocalZone, ConvertsThroughTheProcessZone) {
    // The same UTC hour on both sides of the summer time change: noon becomes 13:00 in January and
    // 14:00 in July.
    const DateTime winter(2026, 1, 15, 12, 0, 0, DateTimeKind::Utc);
    const DateTime summer(2026, 7, 15, 12, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(winter.ToLocalTime(), DateTime(2026, 1, 15, 13, 0, 0));
    EXPECT_EQ(winter.ToLocalTime().Kind(), DateTimeKind::Local);
    EXPECT_EQ(summer.ToLocalTime(), DateTime(2026, 7, 15, 14, 0, 0));
    EXPECT_EQ(summer.ToLocalTime().ToUniversalTime(), summer);
    EXPECT_EQ(summer.ToLocalTime().ToUniversalTime().Kind(), DateTimeKind::Utc);
    // Unspecified counts as local for ToUniversalTime and as UTC for ToLocalTime.
    EXPECT_EQ(DateTime(2026, 1, 15, 13, 0, 0).ToUniversalTime(), winter);
    EXPECT_EQ(DateTime(2026, 1, 15, 12, 0, 0).ToLocalTime(), winter.ToLocalTime());

    // The single extra tick shows that the zone conversion keeps the fraction.
    const DateTime local = summer.AddTicks(1).ToLocalTime();
    EXPECT_EQ(local.ToString(), "2026-07-15T14:00:00.0000001+02:00");
    EXPECT_EQ(winter.ToLocalTime().ToString("HH:mm K zzz zz z"), "13:00 +01:00 +01:00 +01 +1");
    // The offset in the text leads back to the same UTC moment, so the ticks match although the
    // text shows local time.
    EXPECT_EQ(DateTime::Parse(local.ToString()), summer.AddTicks(1));
    // A local time is taken back to UTC before counting; without that the two would differ by
    // 7,200 seconds.
    EXPECT_EQ(local.ToUnixTimeSeconds(), summer.ToUnixTimeSeconds());
}
