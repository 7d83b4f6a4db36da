#pragma once
#include "app/CommandLine.h"

namespace Quarnvane::App {

// Sets up the engine and platform services, runs the game loop and returns the exit code.
int RunGame(const Options& options);

}  // namespace Quarnvane::App
