/*
 * Pins down how argument lists become options and which exact message a rejected list gives. An
 * accepted list leaves the error empty, so the tests check that first and read the options
 * afterwards. Rejections are table-driven and compare the whole text, which means that rewording a
 * message or changing a limit in the parser has to be matched here. The start time has its own
 * test, because its text is converted to microseconds since 1970.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using Quarnvane::App::ParseCommandLine;

TEST(CommandLine, ReadsEveryOption) {
    auto r = ParseCommandLine(
        {"--headless", "--frames", "120", "--save-dir", "/tmp/x", "--seed", "42", "--until-boot"});
    // Fatal on purpose: after a parse error the option values below would only add misleading
    // failures.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.saveDir, "/tmp/x");
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_TRUE(r.options.untilBoot);

    auto race = ParseCommandLine({"--quick-race", "Zone1_NewZealand_01", "--autodrive", "--practice",
                                  "--fixed-step", "0.01", "--sound"});
    ASSERT_EQ(race.error, "");
    EXPECT_TRUE(race.options.sound);
    EXPECT_EQ(race.options.quickRaceScene, "Zone1_NewZealand_01");
    EXPECT_TRUE(race.options.autodrive);
    EXPECT_TRUE(race.options.practice);
    // The step is dereferenced without a check of its own; the empty error asserted above is what
    // tells that the option was accepted.
    EXPECT_FLOAT_EQ(*race.options.fixedStep, 0.01f);

    auto pictures = ParseCommandLine(
        {"--offscreen", "--window", "720x1280", "--screenshot", "race.png", "--screenshot-frame", "600"});
    ASSERT_EQ(pictures.error, "");
    EXPECT_TRUE(pictures.options.offscreen);
    EXPECT_EQ(pictures.options.windowWidth, 720);
    EXPECT_EQ(pictures.options.windowHeight, 1280);
    EXPECT_EQ(pictures.options.screenshotPath, "race.png");
    EXPECT_EQ(pictures.options.screenshotFrame, 600);
    // --sign-in asks for the account (in a window); --sign-in-as answers it and signs in too.
    EXPECT_TRUE(ParseCommandLine({"--sign-in"}).options.signIn);
    auto as = ParseCommandLine({"--sign-in-as", "alice"});
    EXPECT_TRUE(as.options.signIn);
    EXPECT_EQ(as.options.signInAs, "alice");

    // Portrait, as on a phone, unless told otherwise.
    auto plain = ParseCommandLine({});
    // An empty list is valid input, and these are the defaults that a caller gets without naming
    // any option.
    EXPECT_FALSE(plain.options.signIn);
    EXPECT_EQ(plain.options.windowWidth, 540);
    EXPECT_EQ(plain.options.windowHeight, 960);
}

TEST(CommandLine, RejectsBadInputWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Values are chosen at the edges. The frame count of twenty nines is too large even for 64
    // bits, and the seed 99999999999 is above the 32-bit limit 4294967295, so overflow must be
    // reported, not wrapped. "-3" is still read as a value, whereas "--headless" after --save-dir
    // is not, which makes the folder missing. "nan" needs its own care in a range check, since
    // each ordered comparison with it is false. Frame 0 comes with --screenshot so that the range
    // message is reached, not the one about the missing partner option.
    const Case cases[] = {
        {{"--fast"}, "unknown option '--fast'"},
        {{"--frames"}, "option --frames needs a value"},
        {{"--frames", "ten"}, "option --frames needs a whole number of frames from 1, not 'ten'"},
        {{"--frames", "-3"}, "option --frames needs a whole number of frames from 1, not '-3'"},
        {{"--frames", "0"}, "option --frames needs a whole number of frames from 1, not '0'"},
        {{"--frames", ""}, "option --frames needs a whole number of frames from 1, not ''"},
        {{"--frames", "99999999999999999999"},
         "option --frames needs a whole number of frames from 1, not '99999999999999999999'"},
        {{"--seed", "-1"}, "option --seed needs a number from 0 to 4294967295, not '-1'"},
        {{"--seed", "99999999999"}, "option --seed needs a number from 0 to 4294967295, not '99999999999'"},
        {{"--save-dir", "--headless"}, "option --save-dir needs a value"},
        {{"--quick-race"}, "option --quick-race needs a value"},
        {{"--quick-race", ""}, "option --quick-race needs a track scene name, not an empty value"},
        {{"--quick-race", " ", "--autodrive"},
         "option --quick-race needs a track scene name, not an empty value"},
        {{"--save-dir", ""}, "option --save-dir needs a folder, not an empty value"},
        {{"--data-dir", ""}, "option --data-dir needs a folder, not an empty value"},
        {{"--start-time"}, "option --start-time needs a value"},
        {{"--start-time", ""},
         "option --start-time needs a UTC time from 1970 on like 2026-01-01T00:00:00Z, not ''"},
        {{"--start-time", "yesterday"},
         "option --start-time needs a UTC time from 1970 on like 2026-01-01T00:00:00Z, not 'yesterday'"},
        {{"--start-time", "2026-02-30T00:00:00Z"},
         "option --start-time needs a UTC time from 1970 on like 2026-01-01T00:00:00Z, not "
         "'2026-02-30T00:00:00Z'"},
        {{"--start-time", "1969-12-31T23:59:59Z"},
         "option --start-time needs a UTC time from 1970 on like 2026-01-01T00:00:00Z, not "
         "'1969-12-31T23:59:59Z'"},
        {{"--autodrive"}, "option --autodrive needs --quick-race"},
        {{"--practice"}, "option --practice needs --quick-race"},
        {{"--fixed-step", "0"}, "option --fixed-step needs seconds from 0.001 to 0.1, not '0'"},
        {{"--fixed-step", "fast"}, "option --fixed-step needs seconds from 0.001 to 0.1, not 'fast'"},
        {{"--fixed-step", "nan"}, "option --fixed-step needs seconds from 0.001 to 0.1, not 'nan'"},
        {{"--fixed-step", "inf"}, "option --fixed-step needs seconds from 0.001 to 0.1, not 'inf'"},
        {{"--fixed-step", ""}, "option --fixed-step needs seconds from 0.001 to 0.1, not ''"},
        {{"--window", "540"}, "option --window needs a size like 540x960 (16 to 8192 each), not '540'"},
        {{"--window", "0x960"}, "option --window needs a size like 540x960 (16 to 8192 each), not '0x960'"},
        {{"--window", "540x-9"}, "option --window needs a size like 540x960 (16 to 8192 each), not '540x-9'"},
        {{"--screenshot-frame", "0", "--screenshot", "a.png"},
         "option --screenshot-frame needs a frame number from 1, not '0'"},
        {{"--screenshot-frame", "5"}, "option --screenshot-frame needs --screenshot"},
        {{"--screenshot", ""}, "option --screenshot needs a file, not an empty value"},
        {{"--headless", "--screenshot", "a.png"},
         "option --screenshot needs pictures: use --offscreen or a window, not --headless"},
        {{"--headless", "--offscreen"}, "options --headless and --offscreen exclude each other"},
    };
    // Each row is parsed on its own, and a mismatch does not stop the rest. The first argument
    // labels the failure, so a row needs at least one.
    for (const auto& c : cases) EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.args.front();
}

TEST(CommandLine, TheStartTimeIsReadAsUtcAndIsUnsetByDefault) {
    // Unset is an empty optional, not 0, because 0 is itself a valid start: the first moment of
    // 1970, tested below.
    EXPECT_FALSE(ParseCommandLine({"--headless"}).options.startTimeUtcMicros);
    struct Case {
        const char* text;
        long long unixSeconds;
    };
    // The first three rows name the same instant: 02:00 at +02:00 is two hours ahead of UTC, hence
    // midnight UTC. The last row shows that a date alone means its midnight.
    const Case cases[] = {
        {"2026-01-01T00:00:00Z", 1767225600},
        {"2026-01-01T02:00:00+02:00", 1767225600},
        {"2026-01-01T00:00:00", 1767225600},  // no zone: UTC
        {"1970-01-01", 0},
    };
    for (const Case& c : cases) {
        auto r = ParseCommandLine({"--start-time", c.text});
        ASSERT_EQ(r.error, "") << c.text;
        // Seconds become microseconds, so 1767225600 is expected as 1767225600000000, which needs
        // a 64-bit type. An empty optional differs from 0, so the 1970 row also fails if the time
        // was not stored.
        EXPECT_EQ(r.options.startTimeUtcMicros, c.unixSeconds * 1000000) << c.text;
    }
}
