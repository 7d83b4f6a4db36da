/*
 * Delays a callback by running it in a coroutine on a behaviour.
 */
#include "core/extensions/ObjectExt.h"

#include "engine/core/Component.h"

namespace Pellucor::Extensions::ObjectExt {

namespace {

// Parameters are taken by value so the coroutine owns the callback throughout the wait.
Engine::Routine WaitThen(float seconds, std::function<void()> then) {
    co_await Engine::Wait::Seconds(seconds);
    if (then) then();
}

}  // namespace

Engine::RoutineHandle WaitForSecondsThen(Engine::Behaviour* behaviour, float seconds,
                                         std::function<void()> then) {
    if (!behaviour) return {};
    return behaviour->StartRoutine(WaitThen(seconds, std::move(then)));
}

}  // namespace Pellucor::Extensions::ObjectExt
