/*
 * Runs frames until a quit, a limit or a driver ends them, and orders the work that follows each
 * one. A frame is stepped, counted and shown before the screenshot, the driver, the sign-in and
 * the quick race get their turn, and an earlier one can keep the later ones from running. The boot
 * flag belongs to the caller and is read through a reference, so it must outlive the loop.
 */
#include "app/GameLoop.h"

#include <string>

#include "app/Display.h"
#include "app/GameApp.h"
#include "app/OnlineServices.h"
#include "app/QuickRace.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/Debug.h"
#include "platform/HapticsLibrary.h"

namespace Quarnvane::App {

GameLoop::GameLoop(const Options& options, Engine::Runtime& runtime, Display* display, OnlineServices& online,
                   QuickRace* quickRace, const bool& booted, GameDriver* driver)
    : options_(options),
      runtime_(runtime),
      display_(display),
      online_(online),
      quickRace_(quickRace),
      booted_(booted),
      driver_(driver),
      // The haptics service is chosen before the loop and stays.
      rumble_(dynamic_cast<Platform::LocalHaptics*>(&Platform::HapticsLibrary::Current())) {}

void GameLoop::Run() {
    // The count is tested before the step: a limit of 3 runs with frame_ at 0, 1 and 2, and a
    // limit of 0 runs nothing.
    while (!runtime_.quitRequested() && (!options_.frames || frame_ < *options_.frames))
        if (!StepFrame()) break;
}

bool GameLoop::StepFrame() {
    // Closing the window quits as the application would.
    if (display_ && !display_->BeginFrame(runtime_)) {
        runtime_.Quit();
        return false;
    }
    runtime_.StepFrame();
    ++frame_;
    if (rumble_) rumble_->Tick(Engine::Time::unscaledTime());
    if (display_) display_->EndFrame();
    // frame_ is already incremented, so the first frame is number 1. The driver is not called for
    // the screenshot frame.
    if (options_.screenshotFrame && frame_ == *options_.screenshotFrame) {
        WriteScreenshot();
        stoppedForScreenshot_ = true;
        runtime_.Quit();
        return false;
    }
    if (driver_ && !driver_->AfterFrame(runtime_)) {
        runtime_.Quit();
        return false;
    }
    if (SignInPending()) return true;
    DriveQuickRace();
    return true;
}

bool GameLoop::SignInPending() {
    if (!booted_ || !options_.signIn) return false;
    // Started once and kept, then polled after each frame. Only completion is tested, so the
    // sign-in's result does not hold up what follows.
    if (!signIn_) signIn_ = online_.SignIn();
    return !signIn_->IsCompleted();
}

void GameLoop::DriveQuickRace() {
    if (quickRace_) {
        if (booted_ && !quickRaceStarted_) {
            quickRaceStarted_ = true;
            quickRace_->Start();
        }
        quickRace_->Tick();
        if (quickRace_->done()) runtime_.Quit();
    } else if (booted_) {
        // RunGame lets the flag turn true only for a run that waits for the boot, so ordinary play
        // does not end here.
        runtime_.Quit();
    }
}

void GameLoop::WriteScreenshot() {
    if (options_.screenshotPath.empty() || screenshotWritten_) return;
    // Set before the attempt, so RunGame's call after the loop neither repeats a written
    // screenshot nor retries a failed one.
    screenshotWritten_ = true;
    std::string error;
    if (!display_)
        Engine::Debug::LogError("No screenshot: nothing is rendered without a display.");
    else if (display_->WriteScreenshot(options_.screenshotPath, error))
        Engine::Debug::Log("Wrote the screenshot of frame " + std::to_string(frame_) + " to " +
                           options_.screenshotPath);
    else
        Engine::Debug::LogError("Cannot write the screenshot " + options_.screenshotPath + ": " + error);
}

}  // namespace Quarnvane::App
