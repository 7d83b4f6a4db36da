// A whole quick race with sound on, through OpenAL (its null driver where there is no sound card):
// the race runs to its result with the cars' sound and the music playing, and nothing is logged as
// an error or a missing sound.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "support/TempFolder.h"

namespace {

TEST(QuickRaceSound, AWholeQuickRaceWithSoundOnRunsThroughOpenALWithoutErrors) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    TestSupport::TempFolder save("qv-app-race-sound");
    Quarnvane::App::Options o;
    o.headless = true;
    o.sound = true;
    o.saveDir = save.Path().string();
    o.quickRaceScene = "Zone0_Tutorial";
    o.autodrive = true;
    o.seed = 5;
    testing::internal::CaptureStdout();
    const int code = Quarnvane::App::RunGame(o);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    EXPECT_NE(out.find("Sound plays on"), std::string::npos);
    EXPECT_NE(out.find("Quick race on Zone0_Tutorial:"), std::string::npos);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind("[Error]", 0), std::string::npos) << line;
        EXPECT_EQ(line.rfind("[Exception]", 0), std::string::npos) << line;
        EXPECT_EQ(line.find("Sound clip"), std::string::npos) << line;
    }
}

}  // namespace
