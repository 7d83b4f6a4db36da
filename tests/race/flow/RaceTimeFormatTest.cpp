/*
 * Checks how race times become text, in tables of times and expected strings. Full times accept
 * only values above zero up to 900 s and otherwise give a placeholder, while the fast and short
 * forms clamp to what their fixed width can show. Differences carry a sign and choose their own
 * number of decimals.
 */
#include "race/flow/RaceTimeFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using Pellucor::Quarnvane::RaceTimeFormat;

namespace {

// NaN compares false with every number, so the range check needs a case for it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(RaceTimeFormatTest, FullTimesAndTheirValidRange) {
    struct Case {
        float time;
        const char* text;
    };
    // Milliseconds are cut, not rounded: 59.9999 s stays 0:59.999.
    for (const Case& c : {Case{75.5f, "1:15.500"}, Case{600.25f, "10:00.250"}, Case{59.9999f, "0:59.999"},
                          Case{900.0f, "15:00.000"}, Case{0.0f, "--:--.---"}, Case{-3.0f, "--:--.---"},
                          Case{900.001f, "--:--.---"}, Case{kNaN, "--:--.---"}})
        EXPECT_EQ(RaceTimeFormat::FormatTime(c.time), c.text) << c.time;
    EXPECT_TRUE(RaceTimeFormat::IsValid(900.0f));
    EXPECT_FALSE(RaceTimeFormat::IsValid(900.001f));
    EXPECT_EQ(RaceTimeFormat::FormatTime(0.0f, "n/a"), "n/a");
    // The pattern gets minutes and seconds as plain numbers, without leading zeros.
    EXPECT_EQ(RaceTimeFormat::FormatTime(61.002f, "", "{0}m {1}s"), "1m 1s");
}

TEST(RaceTimeFormatTest, FastFormsWriteIntoTheCallersTextAndStopAtNinetyNineMinutes) {
    // Nine characters, the length of 01:15.500.
    std::string buffer(9, ' ');
    const char* before = buffer.data();
    RaceTimeFormat::FormatTimeFast(75.5f, buffer);
    EXPECT_EQ(buffer, "01:15.500");
    EXPECT_EQ(buffer.data(), before) << "written in place";
    // 6000 s would be 100:00, one minute more than two digits hold.
    RaceTimeFormat::FormatTimeFast(6000.0f, buffer);
    EXPECT_EQ(buffer, "99:59.999");
    RaceTimeFormat::FormatTimeFast(-1.0f, buffer);  // below zero reads as zero, never as stray characters
    EXPECT_EQ(buffer, "00:00.000");
    RaceTimeFormat::FormatTimeFast(std::numeric_limits<float>::infinity(), buffer);
    EXPECT_EQ(buffer, "99:59.999");

    struct Case {
        float time;
        const char* text;
    };
    // Seconds round up, so 4.2 reads 5 and 59.5 carries into the minute.
    for (const Case& c : {Case{4.2f, "00:05"}, Case{4.0f, "00:04"}, Case{0.0f, "00:00"}, Case{59.5f, "01:00"},
                          Case{7000.0f, "99:59"}})
        EXPECT_EQ(RaceTimeFormat::FormatShortTime(c.time), c.text) << c.time;
    EXPECT_EQ(RaceTimeFormat::FormatShortTime(4.2), "00:05");
}

TEST(RaceTimeFormatTest, DifferencesShowTheirSignAndAsFewDecimalsAsShowADigit) {
    struct Case {
        float time1, time2;
        const char* text;
    };
    // Two decimals unless both would be zero: 0.009 needs three, 0.0004 four. Only a difference
    // above zero gets a plus, so equal times show a minus.
    for (const Case& c :
         {Case{11.234f, 10.0f, "+1.23"}, Case{10.0f, 10.009f, "-0.009"}, Case{5.0f, 5.0f, "-0.00"},
          Case{20.0f, 20.0004f, "-0.0004"}, Case{1.0f, 0.5f, "+0.50"}})
        EXPECT_EQ(RaceTimeFormat::FormatTimeDiff(c.time1, c.time2), c.text) << c.time1 << " - " << c.time2;
}

}  // namespace
