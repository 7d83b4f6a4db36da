/*
 * Pins the exact text the formatter produces for composite strings, numbers, time spans and dates,
 * and the malformed inputs that must throw. Format exercises item parsing, alignment and
 * conversion together, while the number table calls FormatArg::ToString directly, so a failing row
 * concerns one specifier alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "core/text/Format.h"
#include "engine/io/Debug.h"

using Pellucor::Format;
using Pellucor::FormatException;

namespace {

TEST(FormatTest, CompositeItems) {
    const Engine::DateTime start(2026, 3, 4, 5, 6, 7, 890, Engine::DateTimeKind::Utc);
    EXPECT_EQ(Format("{0} took {1:F4} seconds", "Boot: Registering events", 0.123456),
              "Boot: Registering events took 0.1235 seconds");
    // The O form writes seven fraction digits, so 890 ms becomes .8900000, and the UTC kind adds
    // the Z.
    EXPECT_EQ(Format("{0:O} ({1}): {2}", start, "Log", "hi"), "2026-03-04T05:06:07.8900000Z (Log): hi");
    EXPECT_EQ(Format("{0:yyyy-MM-dd-HH.mm.ss}.log", start), "2026-03-04-05.06.07.log");
    // Doubled braces are literal text: "{{{0}}}" reads as "{{", "{0}" and "}}". Items may repeat
    // and appear in any order.
    EXPECT_EQ(Format("{{{0}}} {1} {0}", 1, "x"), "{1} x 1");
    // A positive width pads on the left, a negative one on the right.
    EXPECT_EQ(Format("[{0,4}|{0,-4}]", "ab"), "[  ab|ab  ]");
    // nullptr formats as empty text, which leaves the trailing space.
    EXPECT_EQ(Format("{0} {1} {2}", true, Engine::LogType::Warning == Engine::LogType::Warning, nullptr),
              "True True ");
    EXPECT_EQ(Format("{0}", Engine::TimeSpan::FromSeconds(-90.5)), "-00:01:30.5000000");
}

TEST(FormatTest, Numbers) {
    struct Case {
        Pellucor::FormatArg value;
        const char* format;
        const char* expected;
    };
    // Details worth keeping: D3 counts digits without the sign (-7 gives -007), percent formats
    // multiply by 100, and a second section after ';' takes negatives and drops their minus, so
    // -1.5 gives (1.5). 0.1f must print as a float, not as its longer double value.
    const Case cases[] = {
        {42, "", "42"},
        {-7, "D3", "-007"},
        {std::numeric_limits<std::int64_t>::min(), "", "-9223372036854775808"},
        {1234567, "N0", "1,234,567"},
        {1234567, "#,##0", "1,234,567"},
        {255, "X", "FF"},
        {255, "x4", "00ff"},
        {5, "00", "05"},
        {1234, "00-00", "12-34"},
        {1234567.891, "N2", "1,234,567.89"},
        {3.14159, "0.00", "3.14"},
        {2.5, "0.##", "2.5"},
        {2.0, "0.##", "2"},
        {0.256, "P1", "25.6 %"},
        {0.5, "0%", "50%"},
        {-1.5, "0.0;(0.0)", "(1.5)"},
        {0.1f, "", "0.1"},
        {1.0 / 3.0, "", "0.3333333333333333"},
        {1e20, "", "1E+20"},
        {0.00001, "", "1E-05"},
        {123.456, "G4", "123.5"},
        {1234.5678, "E2", "1.23E+003"},
        {std::numeric_limits<double>::quiet_NaN(), "F2", "NaN"},
        {-std::numeric_limits<float>::infinity(), "", "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.ToString(c.format), c.expected) << c.format;
}

TEST(FormatTest, TimeSpansAndDates) {
    // The arguments are days, hours, minutes, seconds and milliseconds. "hh" shows the hours part
    // alone, so the day vanishes: 02, not 26.
    const Engine::TimeSpan span(1, 2, 3, 4, 50);
    EXPECT_EQ(Pellucor::FormatTimeSpan(span, "c"), "1.02:03:04.0500000");
    EXPECT_EQ(Pellucor::FormatTimeSpan(span, "g"), "1:2:03:04.05");
    EXPECT_EQ(Pellucor::FormatTimeSpan(span, "hh\\:mm\\:ss\\.fff"), "02:03:04.050");
    EXPECT_EQ(Pellucor::FormatTimeSpan(span, "d' days'"), "1 days");
    const Engine::DateTime date(2026, 12, 26, 4, 50, 33, Engine::DateTimeKind::Utc);
    EXPECT_EQ(Pellucor::FormatDateTime(date, ""), "12/26/2026 04:50:33");
    EXPECT_EQ(Pellucor::FormatDateTime(date, "s"), "2026-12-26T04:50:33");
}

TEST(FormatTest, MalformedFormatsThrow) {
    // Index 1 needs a second argument.
    EXPECT_THROW(Format("{1}", 0), FormatException);
    EXPECT_THROW(Format("{0", 0), FormatException);
    EXPECT_THROW(Format("a } b"), FormatException);
    EXPECT_THROW(Format("{x}", 0), FormatException);
    EXPECT_THROW(Format("{0:Z}", 5), FormatException);
    // D accepts whole numbers only.
    EXPECT_THROW(Format("{0:D2}", 1.5), FormatException);
    EXPECT_THROW(Pellucor::FormatTimeSpan(Engine::TimeSpan(), "hh:mm"),
                 FormatException);  // ':' must be escaped
}

}  // namespace
