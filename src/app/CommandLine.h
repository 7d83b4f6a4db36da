#pragma once
// Options of the quarnvane program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/DevicePlatform.h"

namespace Quarnvane::App {

struct Options {
    bool headless = false;
    bool offscreen = false;  // render every frame into an image on the virtual clock, no window
    bool sound = false;      // sound through the device also when headless
    int windowWidth = 540;   // the window (and offscreen image) size: portrait, as on a phone
    int windowHeight = 960;
    std::string screenshotPath;                // write a rendered frame here as PNG
    std::optional<long long> screenshotFrame;  // that frame, then stop; unset: the last frame
    bool help = false;
    bool untilBoot = false;           // stop once the boot has completed
    std::optional<long long> frames;  // stop after this many frames
    std::string saveDir;              // empty: the user's data folder
    std::string dataDir;              // empty: the data folder the build knows
    std::optional<std::uint32_t> seed;
    // Developer quick race (Alpha builds): boot, load this track scene and run one race.
    std::string quickRaceScene;
    bool autodrive = false;          // the autopilot drives the player's car
    bool practice = false;           // a practice race without bots
    std::optional<float> fixedStep;  // physics step length in seconds
    // Device time (UTC, microseconds since 1970) at which the virtual clock starts; unset: now.
    std::optional<std::int64_t> startTimeUtcMicros;
    // The online services: a separately run quarnvane-server; empty: the "server_url" preference,
    // else the services in-process.
    std::string serverUrl;
    // Signs in with the device's login method once the boot is done.
    bool signIn = false;
    // Answers the interactive sign-in with this account name (implies signIn).
    std::optional<std::string> signInAs;
    Platform::DevicePlatform device = Platform::DevicePlatform::Android;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is valid
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
// The default save folder: $XDG_DATA_HOME/quarnvane, else $HOME/.local/share/quarnvane.
std::string DefaultSaveDir();

}  // namespace Quarnvane::App
