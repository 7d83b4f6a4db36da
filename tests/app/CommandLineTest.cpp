#include <gtest/gtest.h>

#include "app/CommandLine.h"

using Quarnvane::App::ParseCommandLine;

TEST(CommandLine, ReadsEveryOption) {
    auto r = ParseCommandLine(
        {"--headless", "--frames", "120", "--save-dir", "/tmp/x", "--seed", "42", "--until-boot"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.saveDir, "/tmp/x");
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_TRUE(r.options.untilBoot);

    auto race = ParseCommandLine({"--quick-race", "Zone1_NewZealand_01", "--autodrive", "--practice", "--fixed-step", "0.01"});
    ASSERT_EQ(race.error, "");
    EXPECT_EQ(race.options.quickRaceScene, "Zone1_NewZealand_01");
    EXPECT_TRUE(race.options.autodrive);
    EXPECT_TRUE(race.options.practice);
    EXPECT_FLOAT_EQ(*race.options.fixedStep, 0.01f);
}

TEST(CommandLine, RejectsBadInputWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--fast"}, "unknown option '--fast'"},
        {{"--frames"}, "option --frames needs a value"},
        {{"--frames", "ten"}, "option --frames needs a whole number of frames, not 'ten'"},
        {{"--frames", "-3"}, "option --frames needs a whole number of frames, not '-3'"},
        {{"--seed", "99999999999"}, "option --seed needs a number from 0 to 4294967295, not '99999999999'"},
        {{"--save-dir", "--headless"}, "option --save-dir needs a value"},
        {{"--quick-race"}, "option --quick-race needs a value"},
        {{"--autodrive"}, "option --autodrive needs --quick-race"},
        {{"--practice"}, "option --practice needs --quick-race"},
        {{"--fixed-step", "0"}, "option --fixed-step needs seconds from 0.001 to 0.1, not '0'"},
        {{"--fixed-step", "fast"}, "option --fixed-step needs seconds from 0.001 to 0.1, not 'fast'"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseCommandLine(c.args).error, c.error);
}
