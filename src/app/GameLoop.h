#pragma once
// The game's frame loop: steps the runtime frame by frame (through the display, when there is one)
// until the game quits or the frame count or the screenshot frame is reached. Once the boot is done
// it runs the device's sign-in (--sign-in), then the quick race; without a quick race a run that
// waited for the boot ends with it. A driver (GameApp.h) is called after every frame and ends the
// loop when it returns false.
#include <optional>

#include "app/CommandLine.h"
#include "engine/tasks/Task.h"

namespace Engine {
class Runtime;
}
namespace Platform {
class LocalHaptics;
}

namespace Quarnvane::App {

class Display;
class GameDriver;
class OnlineServices;
class QuickRace;

class GameLoop {
public:
    // `booted` turns true when the boot is done; the display, the quick race and the driver may be
    // null.
    GameLoop(const Options& options, Engine::Runtime& runtime, Display* display, OnlineServices& online,
             QuickRace* quickRace, const bool& booted, GameDriver* driver = nullptr);

    void Run();
    // Writes the screenshot --screenshot asks for, once.
    void WriteScreenshot();

    long long frames() const { return frame_; }
    // Whether the loop ended at the screenshot frame.
    bool stoppedForScreenshot() const { return stoppedForScreenshot_; }

private:
    // One frame; false when the loop ends with it.
    bool StepFrame();
    // Starts the sign-in once the boot is done; true while it runs.
    bool SignInPending();
    // Starts the quick race once the boot is done, and quits when it ends; without a quick race,
    // quits once the boot is done.
    void DriveQuickRace();

    const Options& options_;
    Engine::Runtime& runtime_;
    Display* display_;
    OnlineServices& online_;
    QuickRace* quickRace_;
    const bool& booted_;
    GameDriver* driver_;
    bool quickRaceStarted_ = false;
    std::optional<Engine::Task<bool>> signIn_;
    // The controller's rumble runs on the frame's unscaled clock: patterns loop and end.
    Platform::LocalHaptics* rumble_;
    long long frame_ = 0;
    bool screenshotWritten_ = false;
    bool stoppedForScreenshot_ = false;
};

}  // namespace Quarnvane::App
