/*
 * Exercises a signed time span that counts ticks of 100 ns, so 10'000 ticks make a millisecond.
 * Values enter through constructors, floating-point factories or text, and are compared as ticks,
 * components, totals or formatted strings. Results beyond the tick range stick at the minimum or
 * maximum instead of wrapping. The tests share no state, so their order does not matter.
 */
#include "engine/time/TimeSpan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

using Engine::TimeSpan;

namespace Engine {
// Has to sit in the type's own namespace: GoogleTest finds it by argument-dependent lookup and
// then prints readable text in failures.
inline void PrintTo(const TimeSpan& t, std::ostream* os) {
    *os << t.ToString();
}
}  // namespace Engine

TEST(TimeSpan, ComponentsAndTotalsCarryTheSign) {
    TimeSpan t(1, 2, 3, 4, 5);
    // Worked through: 26 h, 1563 min, 93'784 s, 93'784'005 ms, so 937'840'050'000 ticks.
    EXPECT_EQ(t.Ticks(), ((((1LL * 24 + 2) * 60 + 3) * 60 + 4) * 1000 + 5) * 10'000);
    EXPECT_EQ(t.Days(), 1);
    EXPECT_EQ(t.Hours(), 2);
    EXPECT_EQ(t.Minutes(), 3);
    EXPECT_EQ(t.Seconds(), 4);
    EXPECT_EQ(t.Milliseconds(), 5);
    EXPECT_DOUBLE_EQ(t.TotalHours(), 26.0 + 3.0 / 60 + 4.005 / 3600);

    TimeSpan n = TimeSpan::FromSeconds(-90);
    // Components truncate toward zero, so -90 s is -1 min and -30 s, not -2 min and +30 s.
    EXPECT_EQ(n.Minutes(), -1);
    EXPECT_EQ(n.Seconds(), -30);
    EXPECT_EQ(n.Duration().Seconds(), 30);
    EXPECT_DOUBLE_EQ(n.TotalMinutes(), -1.5);
}

TEST(TimeSpan, FactoriesRoundToTicksAndClamp) {
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
    // 0.00004 ms is 0.4 of a tick and rounds down; 0.00006 ms is 0.6 and rounds up to one.
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.00004).Ticks(), 0);
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.00006).Ticks(), 1);
    EXPECT_EQ(TimeSpan::FromDays(-0.5), TimeSpan(0, -12, 0, 0));
    EXPECT_EQ(TimeSpan::FromHours(2.25), TimeSpan(2, 15, 0));
    EXPECT_EQ(TimeSpan::FromDays(1e300), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::FromMinutes(-INFINITY), TimeSpan::MinValue());
    EXPECT_EQ(TimeSpan::FromSeconds(NAN), TimeSpan::Zero());
    EXPECT_EQ(TimeSpan(std::numeric_limits<int>::max(), 0, 0, 0), TimeSpan::MaxValue());
}

TEST(TimeSpan, ArithmeticSaturates) {
    const TimeSpan tick(1);
    EXPECT_EQ(TimeSpan::MaxValue() + tick, TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::MinValue() - tick, TimeSpan::MinValue());
    EXPECT_EQ(TimeSpan::MinValue() + TimeSpan::MinValue(), TimeSpan::MinValue());
    // Two's complement has no positive partner for the minimum, so negation and Duration() stop at
    // the maximum, one tick short.
    EXPECT_EQ(-TimeSpan::MinValue(), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::MinValue().Duration(), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::FromSeconds(3) - TimeSpan::FromSeconds(5), TimeSpan::FromSeconds(-2));
    EXPECT_EQ(TimeSpan::FromSeconds(3) * 0.5, TimeSpan::FromMilliseconds(1500));
    EXPECT_EQ(TimeSpan::FromSeconds(3) / 0.0, TimeSpan::MaxValue());
    EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(3) / TimeSpan::FromSeconds(40), 4.5);
    EXPECT_LT(TimeSpan::FromSeconds(-1), TimeSpan::Zero());
}

TEST(TimeSpan, ConstantFormatAndParseRoundTrip) {
    struct Case {
        TimeSpan span;
        const char* text;
    };
    const Case cases[] = {
        {TimeSpan::Zero(), "00:00:00"},
        {TimeSpan::FromSeconds(1.5), "00:00:01.5000000"},
        {TimeSpan(1, 2, 3, 4), "1.02:03:04"},
        {TimeSpan::FromSeconds(-90), "-00:01:30"},
        {TimeSpan(1), "00:00:00.0000001"},
        {TimeSpan::MaxValue(), "10675199.02:48:05.4775807"},
        {TimeSpan::MinValue(), "-10675199.02:48:05.4775808"},
    };
    // Checks both directions with the same text, so a change to the format has to keep the parser
    // in step.
    for (const Case& c : cases) {
        EXPECT_EQ(c.span.ToString(), c.text);
        EXPECT_EQ(TimeSpan::Parse(c.text), c.span) << c.text;
    }
}

TEST(TimeSpan, ParseAcceptsShortFormsAndRejectsBadText) {
    EXPECT_EQ(TimeSpan::Parse("5"), TimeSpan(5, 0, 0, 0));
    EXPECT_EQ(TimeSpan::Parse(" 1:05 "), TimeSpan(1, 5, 0));
    EXPECT_EQ(TimeSpan::Parse("-2.03:04:05.12"), -TimeSpan(2, 3, 4, 5, 120));
    // The long number is one tick above the maximum, although the same digits with a minus sign
    // are valid. "1:5" fails where "1:05" passes, because minutes need two digits.
    for (const char* bad :
         {"", "-", "1.", "24:00:00", "10:60", "10:00:60", "1:5", "00:00:00.12345678", "1:00:00x",
          "10675199.02:48:05.4775808", "99999999", "a:b:c", "--1", "1..02:00:00"})
        EXPECT_FALSE(TimeSpan::Parse(bad).has_value()) << bad;
}
