#pragma once
#include "app/CommandLine.h"

namespace Engine {
class Runtime;
}

namespace Quarnvane::App {

class Display;

// What plays the game in place of a person (tools/play_walk): it sees the set-up game before the
// first frame and is called after every frame, where it queues the next frame's input. With a
// driver the consent form waits for an answer, as in a window.
class GameDriver {
public:
    virtual ~GameDriver() = default;
    // Once, before the first frame; the display is null headless.
    virtual void Begin(Engine::Runtime& runtime, Display* display) = 0;
    // After each frame; false ends the run.
    virtual bool AfterFrame(Engine::Runtime& runtime) = 0;
};

// Sets up the engine and platform services, runs the game loop and returns the exit code.
int RunGame(const Options& options, GameDriver* driver = nullptr);

}  // namespace Quarnvane::App
