#pragma once
// Running a frame-stepped routine to its end inside one call.
#include "engine/core/Routine.h"

namespace Pellucor::Extensions::RoutineExt {

// Runs `routine` now, without waiting for frames: a wait for the next frame is skipped, a nested
// routine is run through the same way, and any other wait (seconds, a condition, a fixed step,
// the end of the frame, an unfinished operation) stops it there; the rest never runs. Needs an
// engine runtime (logs an error and runs nothing without one). A failure inside the routine
// reaches the caller.
void WaitRoutine(Engine::Routine routine);

}  // namespace Pellucor::Extensions::RoutineExt
