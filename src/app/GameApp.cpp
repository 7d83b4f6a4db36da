#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"

namespace Quarnvane::App {

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

int RunGame(const Options& options) {
    // No window back end is built yet, so every run is headless.
    const bool headless = true;
    if (!options.headless && HasDisplay())
        std::fprintf(stdout, "Running headless: this build has no window.\n");

    std::unique_ptr<Engine::Clock> clock;
    if (headless)
        clock = std::make_unique<Engine::VirtualClock>();
    else
        clock = std::make_unique<Engine::RealClock>();
    Engine::Runtime runtime(std::move(clock));

    long long frame = 0;
    while (!runtime.quitRequested() && (!options.frames || frame < *options.frames)) {
        runtime.StepFrame();
        ++frame;
    }
    std::fprintf(stdout, "Stopped after %lld frames (%.2f s of game time).\n", frame, runtime.time().time);
    return 0;
}

}  // namespace Quarnvane::App
