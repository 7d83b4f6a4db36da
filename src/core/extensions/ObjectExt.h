#pragma once
// Delayed calls on a behaviour.
#include <functional>

#include "engine/core/Routine.h"

namespace Engine {
class Behaviour;
}

namespace Pellucor::Extensions::ObjectExt {

// Starts a routine on `behaviour` that waits `seconds` of scaled game time and then calls `then`
// (when given). It stops with the behaviour like any of its routines. An empty handle when the
// routine could not start (no behaviour, or its object is inactive).
Engine::RoutineHandle WaitForSecondsThen(Engine::Behaviour* behaviour, float seconds,
                                         std::function<void()> then = {});

}  // namespace Pellucor::Extensions::ObjectExt
