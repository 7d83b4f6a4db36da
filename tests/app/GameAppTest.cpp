#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/GameApp.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"

namespace fs = std::filesystem;
using Quarnvane::App::Options;
using Quarnvane::App::RunGame;

namespace {

fs::path TempDir(const char* tag) {
    fs::path p =
        fs::temp_directory_path() / (std::string("qv-app-") + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

TEST(GameApp, MalformedDataStopsStartUp) {
    fs::path data = TempDir("data");
    fs::create_directories(data / "assets");
    std::ofstream(data / "assets" / "broken.json") << "{\"type\": \"X\",\n \"name\": }";
    Options o;
    o.headless = true;
    o.frames = 1;
    o.dataDir = data.string();
    o.saveDir = TempDir("save").string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(o), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("broken.json: line 2, column"), std::string::npos) << err;
    fs::remove_all(data);
}

TEST(GameApp, MissingDataFolderStopsStartUp) {
    Options o;
    o.headless = true;
    o.frames = 1;
    o.dataDir = "/nonexistent/quarnvane-data";
    o.saveDir = TempDir("save2").string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(o), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the data folder does not exist"),
              std::string::npos);
}

// The program's device time: the start time given, else now. Start-up stops at the missing data
// folder, after the clock is set up.
TEST(GameApp, TheDeviceTimeStartsNowUnlessAStartTimeIsGiven) {
    auto startTimeOf = [](std::optional<std::int64_t> start) -> std::optional<Engine::DateTime> {
        Options o;
        o.headless = true;
        o.frames = 1;
        o.dataDir = "/nonexistent/quarnvane-data";
        o.saveDir = TempDir("clock").string();
        o.startTimeUtcMicros = start;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        RunGame(o);
        testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string marker = "Device time starts at ";
        const std::size_t at = out.find(marker);
        if (at == std::string::npos) return std::nullopt;
        const std::size_t begin = at + marker.size();
        return Engine::DateTime::Parse(out.substr(begin, out.find(' ', begin) - begin));
    };
    std::optional<Engine::DateTime> fixed = startTimeOf(1767225600LL * 1000000);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->ToUnixTimeSeconds(), 1767225600);

    const std::int64_t before = Engine::SystemUtcUnixMicros();
    std::optional<Engine::DateTime> now = startTimeOf(std::nullopt);
    const std::int64_t after = Engine::SystemUtcUnixMicros();
    ASSERT_TRUE(now);
    EXPECT_GE(now->ToUnixTimeMicroseconds(), before);
    EXPECT_LE(now->ToUnixTimeMicroseconds(), after);
}

}  // namespace
