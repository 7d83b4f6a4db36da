/*
 * Runs the whole game in-process through RunGame and judges it from outside: by exit code,
 * captured output and the files it leaves. Each run gets a temporary save folder of its own, so no
 * test sees another's saves. Output capture has to begin before the run and be collected after it,
 * since the checks search that text. The later tests cover pictures, a machine without a display,
 * and a driver object that is called back by the frame loop and can end it.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "engine/serialization/Json.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using Quarnvane::App::Options;
using Quarnvane::App::RunGame;

namespace {

TEST(GameApp, MalformedDataStopsStartUp) {
    TestSupport::TempFolder dataFolder("qv-app-data"), saveFolder("qv-app-save");
    const fs::path data = dataFolder.Path();
    fs::create_directories(data / "assets");
    std::ofstream(data / "assets" / "broken.json") << "{\"type\": \"X\",\n \"name\": }";
    Options o;
    o.headless = true;
    o.frames = 1;
    o.dataDir = data.string();
    o.saveDir = saveFolder.Path().string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(o), 1);
    std::string err = testing::internal::GetCapturedStderr();
    // The column number is left open; file and line are enough to find the mistake.
    EXPECT_NE(err.find("broken.json: line 2, column"), std::string::npos) << err;
}

TEST(GameApp, MissingDataFolderStopsStartUp) {
    TestSupport::TempFolder save("qv-app-save");
    Options o;
    o.headless = true;
    o.frames = 1;
    // The folder must not exist on the machine running the test; the save folder is real, so only
    // the data folder can be at fault.
    o.dataDir = "/nonexistent/quarnvane-data";
    o.saveDir = save.Path().string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(o), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the data folder does not exist"),
              std::string::npos);
}

// The program's device time: the start time given, else now. Start-up stops at the missing data
// folder, after the clock is set up.
TEST(GameApp, TheDeviceTimeStartsNowUnlessAStartTimeIsGiven) {
    // Runs one start-up and reads the device time back from its standard output. The exit code is
    // ignored, because this start-up is meant to fail.
    auto startTimeOf = [](std::optional<std::int64_t> start) -> std::optional<Engine::DateTime> {
        TestSupport::TempFolder save("qv-app-clock");
        Options o;
        o.headless = true;
        o.frames = 1;
        o.dataDir = "/nonexistent/quarnvane-data";
        o.saveDir = save.Path().string();
        o.startTimeUtcMicros = start;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        RunGame(o);
        // Collected only to end the capture; the expected complaint about the data folder is
        // thrown away.
        testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string marker = "Device time starts at ";
        const std::size_t at = out.find(marker);
        // Without the marker there is no time to parse; the empty result fails the caller's
        // assertion.
        if (at == std::string::npos) return std::nullopt;
        const std::size_t begin = at + marker.size();
        // The time runs from the marker to the next space, so its printed form must not contain
        // one. With no space after it, the rest of the output is taken.
        return Engine::DateTime::Parse(out.substr(begin, out.find(' ', begin) - begin));
    };
    std::optional<Engine::DateTime> fixed = startTimeOf(1767225600LL * 1000000);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->ToUnixTimeSeconds(), 1767225600);

    // The real clock is read on both sides of the run, and the printed time must lie between the
    // readings. This needs the text to keep microseconds: cut down to whole seconds, it would
    // usually fall before the first reading.
    const std::int64_t before = Engine::SystemUtcUnixMicros();
    std::optional<Engine::DateTime> now = startTimeOf(std::nullopt);
    const std::int64_t after = Engine::SystemUtcUnixMicros();
    ASSERT_TRUE(now);
    EXPECT_GE(now->ToUnixTimeMicroseconds(), before);
    EXPECT_LE(now->ToUnixTimeMicroseconds(), after);
}

// A quick race prints the final race order: places 1 to 4 in turn, the cars through the line first
// in order of their total times (penalty included), each with its joker lane and respawns.
TEST(GameApp, QuickRacePrintsTheFinalOrderWithPlacesAfterPenalties) {
    TestSupport::TempFolder save("qv-app-quickrace");
    Options o;
    o.headless = true;
    o.saveDir = save.Path().string();
    o.quickRaceScene = "Zone0_Tutorial";
    o.autodrive = true;
    // A fixed seed, so that the race does not draw a different one on each run.
    o.seed = 3;
    testing::internal::CaptureStdout();
    const int code = RunGame(o);
    const std::string out = testing::internal::GetCapturedStdout();
    // On failure only the last 3000 characters are shown, where the reason for stopping is
    // likeliest.
    ASSERT_EQ(code, 0) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);

    // Groups: 1 place, 2 name, 3 result, 4 minutes, 5 seconds, 6 penalty note, 7 joker lane, 8
    // respawns. The name match is lazy and ends at the two spaces before the result, so a name may
    // hold single spaces. Changing the printed spacing breaks the match.
    const std::regex car(
        R"(^(\d)\. (.+?)  (did not finish|(\d+):(\d\d\.\d\d\d))( \(joker missed: \+[^)]+\))?)"
        R"(  joker (taken|not taken)  respawns (\d+)$)");
    // If the heading is missing, the search gives npos and substr throws, which fails the test at
    // once.
    std::istringstream lines(out.substr(out.find("Quick race on Zone0_Tutorial:")));
    std::string line;
    std::getline(lines, line);
    int place = 0, players = 0;
    double lastTotal = 0.0;
    bool unfinishedSeen = false;
    // Stops at the reward line and leaves it in the variable for the last check. If the output
    // ends first, that check fails.
    while (std::getline(lines, line) && line.rfind("Reward:", 0) != 0) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, car)) << line;
        EXPECT_EQ(std::stoi(m[1]), ++place) << line;
        players += m[2].str().find("(you)") != std::string::npos ? 1 : 0;
        if (m[3] == "did not finish") {
            unfinishedSeen = true;
            // Groups 4 and 5 are empty for such a car, and converting them to numbers would throw.
            continue;
        }
        EXPECT_FALSE(unfinishedSeen) << "a car through the line below one that was not: " << line;
        // For example, 1:02.345 gives 1 * 60 + 2.345 = 62.345 seconds. Equal totals are accepted
        // by the comparison below.
        const double total = std::stoi(m[4]) * 60.0 + std::stod(m[5]);
        EXPECT_GE(total, lastTotal) << line;
        lastTotal = total;
    }
    EXPECT_EQ(place, 4);
    EXPECT_EQ(players, 1);
    EXPECT_EQ(line.rfind("Reward:", 0), 0u) << "no reward line";
}

// A headless boot and quick race report what the game reports to the telemetry file of the save
// folder: the user properties and crash-report keys of the boot, the race's events with their
// parameters as text, whole or real numbers, and the first-day attribution events. The laps are
// timed on the race clock: they add up to the race's time, though the game runs at the remote
// time scale.
TEST(GameApp, ABootAndAQuickRaceLeaveTheirAnalyticsInTheTelemetryFile) {
    TestSupport::TempFolder save("qv-app-telemetry");
    Options o;
    o.headless = true;
    o.saveDir = save.Path().string();
    o.quickRaceScene = "Zone0_Tutorial";
    o.autodrive = true;
    o.seed = 3;
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunGame(o), 0);
    testing::internal::GetCapturedStdout();

    // Each line of the file is a separate JSON value, so it is parsed line by line, not as one
    // document.
    std::ifstream in(save.Path() / "telemetry.jsonl");
    std::map<std::string, Engine::JsonValue> last;  // "<service>/<name>" -> its last line
    int events = 0, laps = 0;
    double lapTimes = 0.0;
    for (std::string line; std::getline(in, line);) {
        Engine::JsonValue entry = Engine::JsonValue::parse(line);
        const std::string key = entry["service"].get<std::string>() + "/" + entry["name"].get<std::string>();
        // A later line replaces an earlier one with the same key, so only the final values can be
        // checked from the map. Laps are therefore counted and summed inside this loop.
        last[key] = entry;
        events += entry["kind"] == "event" ? 1 : 0;
        if (key == "analytics/lap_completed") {
            ++laps;
            lapTimes += entry["value"]["lap_time"].get<double>();
        }
    }
    for (const char* key :
         {"analytics/max_car", "analytics/player_age", "analytics/race_number",
          "crash_reporter/remote-config", "analytics/race_started", "analytics/lap_completed",
          "analytics/race_finnished", "attribution/pellu_day0_race_finished_1"})
        EXPECT_TRUE(last.count(key)) << key;
    EXPECT_GE(events, 4);
    const Engine::JsonValue& started = last["analytics/race_started"]["value"];
    // The types matter as much as the values: the grid position is reported as text, but the
    // finishing position below as a whole number.
    EXPECT_TRUE(started["grid_position"].is_string());
    EXPECT_EQ(started["track_id"], "Zone0_Tutorial");
    EXPECT_TRUE(started["num_opponents"].is_number_integer());
    const Engine::JsonValue& finished = last["analytics/race_finnished"]["value"];
    EXPECT_TRUE(finished["position"].is_number_integer());
    EXPECT_TRUE(finished["time"].is_number_float());
    EXPECT_TRUE(finished["avg_kmh"].is_number_float());
    EXPECT_TRUE(finished["fps_median"].is_string());
    EXPECT_TRUE(last["analytics/lap_completed"]["value"]["lap_time"].is_number_float());
    EXPECT_GE(laps, 2);
    // The tolerance of 0.05 seconds applies to the sum of all laps, not to each one.
    EXPECT_NEAR(lapTimes, finished["time"].get<double>(), 0.05) << laps << " laps";
}

// A start removes what interrupted saves left behind; the quit path waits for the saves of the run.
TEST(GameApp, AStartRemovesStaleTemporaryFilesAndTheQuitLeavesEverySaveOnDisk) {
    TestSupport::TempFolder folder("qv-app-stale");
    const fs::path save = folder.Path();
    pid_t child = fork();
    // The child leaves through _exit, which skips the exit handlers and buffered output it
    // inherited from the test process.
    if (child == 0) _exit(0);
    // Waiting also reaps the child. Until then its process id would still exist as a zombie, and
    // the file named after it could seem to belong to a living writer.
    waitpid(child, nullptr, 0);  // a writer that died
    const fs::path stale = save / (".ProfileData.json." + std::to_string(child) + ".4.tmp");
    // Deliberately cut off in the middle of the JSON, as an interrupted write would leave it.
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
    // Checked as soon as RunGame returns, with no waiting here: the records must already be in
    // place by then.
    for (const char* record : {"ProfileData.json", "UserSettings.json"})
        EXPECT_TRUE(fs::is_regular_file(save / record)) << record;
    // Covers the temporary files of this run too, not just the stale one planted above.
    for (const auto& entry : fs::directory_iterator(save))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

}  // namespace

namespace {

TEST(GameApp, OffscreenWritesTheChosenFrameAtTheWindowSizeAndStops) {
    TestSupport::TempFolder save("qv-app-offscreen");
    Options o;
    o.offscreen = true;
    o.windowWidth = 48;
    o.windowHeight = 80;
    // Well above the screenshot frame, so stopping after 3 frames shows that the picture ended the
    // run and not this limit.
    o.frames = 50;
    o.screenshotPath = (save.Path() / "shot.png").string();
    o.screenshotFrame = 3;
    o.saveDir = save.Path().string();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = RunGame(o);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // A machine that cannot render is no failure of the game. Both the code and the message are
    // required, so that another error with exit code 2 still fails the test.
    if (code == 2 && err.find("cannot render offscreen") != std::string::npos) GTEST_SKIP() << err;
    ASSERT_EQ(code, 0) << err;
    EXPECT_NE(out.find("Stopped after 3 frames."), std::string::npos) << out;
    std::ifstream png(o.screenshotPath, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    // A PNG starts with an 8-byte signature, then 4 bytes of length, 4 of chunk type, 4 of width
    // and 4 of height: 24 bytes, with the sizes at offsets 16 and 20.
    ASSERT_GE(bytes.size(), 24u);
    // The PNG header's width and height, big-endian.
    auto u32 = [&](size_t at) {
        // Plain char may be signed, and a byte of 128 or more would then spread its sign over the
        // higher bits; the casts prevent that. The bytes 0, 0, 0, 80 give 80.
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(u32(16), 48u);
    EXPECT_EQ(u32(20), 80u);
}

TEST(GameApp, WithoutADisplayTheGameSaysSoAndRunsHeadless) {
    TestSupport::TempFolder save("qv-app-nodisplay");
    const char* display = std::getenv("DISPLAY");
    // Copied before the variable is removed, since the pointer from getenv need not stay valid
    // afterwards.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    Options o;
    // Neither headless nor offscreen is chosen, so the run begins by wanting a window and has to
    // fall back by itself.
    o.frames = 2;
    o.saveDir = save.Path().string();
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunGame(o), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // Restored only if it was set before; otherwise an absent variable would come back as an empty
    // one.
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_NE(out.find("No display found"), std::string::npos) << out;
    EXPECT_NE(out.find("Stopped after 2 frames."), std::string::npos);
}

}  // namespace

namespace {

// Counts what the loop shows it and ends the run at its frame.
class CountingDriver final : public Quarnvane::App::GameDriver {
public:
    explicit CountingDriver(int stopAt) : stopAt_(stopAt) {}
    void Begin(Engine::Runtime&, Quarnvane::App::Display* display) override {
        ++begins;
        displayGiven = display != nullptr;
    }
    bool AfterFrame(Engine::Runtime&) override {
        EXPECT_EQ(begins, 1) << "a frame before the driver began";
        // Returning false ends the run. With a limit of 30, frames 1 to 29 return true and the
        // 30th returns false, so the count ends at exactly 30.
        return ++frames < stopAt_;
    }
    int begins = 0, frames = 0;
    // Starts as true so that a headless test expecting false also fails when Begin was never
    // called.
    bool displayGiven = true;

private:
    int stopAt_;
};

// A driver (the walks) is shown the set-up game once, then every frame, and ends the run when it
// says so, before --frames would; headless it gets no display.
TEST(GameApp, ADriverSeesEveryFrameAndEndsTheRun) {
    TestSupport::TempFolder save("qv-app-driver");
    Options o;
    o.headless = true;
    o.frames = 500;
    o.saveDir = save.Path().string();
    // Lives on the stack and is lent to the run by pointer, so its counts can be read once RunGame
    // has returned.
    CountingDriver driver(30);
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunGame(o, &driver), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(driver.begins, 1);
    EXPECT_EQ(driver.frames, 30);
    EXPECT_FALSE(driver.displayGiven);
    // The game's own count must agree with the driver's, which shows that no frame ran after the
    // driver ended the run.
    EXPECT_NE(out.find("Stopped after 30 frames."), std::string::npos)
        << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
}

}  // namespace
