#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/GameApp.h"

namespace fs = std::filesystem;
using Quarnvane::App::Options;
using Quarnvane::App::RunGame;

namespace {

fs::path TempDir(const char* tag) {
    fs::path p = fs::temp_directory_path() / (std::string("qv-app-") + tag + "-" + std::to_string(::getpid()));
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
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the data folder does not exist"), std::string::npos);
}

// A start removes what interrupted saves left behind; the quit path waits for the saves of the run.
TEST(GameApp, AStartRemovesStaleTemporaryFilesAndTheQuitLeavesEverySaveOnDisk) {
    fs::path save = TempDir("stale");
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);  // a writer that died
    const fs::path stale = save / (".ProfileData.json." + std::to_string(child) + ".4.tmp");
    std::ofstream(stale) << "{\"value\": {";
    Options o;
    o.headless = true;
    o.untilBoot = true;
    o.frames = 2000;
    o.saveDir = save.string();
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunGame(o), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_NE(out.find("Removed the unfinished save"), std::string::npos);
    for (const char* record : {"ProfileData.json", "UserSettings.json"})
        EXPECT_TRUE(fs::is_regular_file(save / record)) << record;
    for (const auto& entry : fs::directory_iterator(save))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    fs::remove_all(save);
}

}  // namespace
