#include "core/extensions/RoutineExt.h"

#include <exception>

#include "engine/core/Runtime.h"
#include "engine/io/Debug.h"

namespace Pellucor::Extensions::RoutineExt {

void WaitRoutine(Engine::Routine routine) {
    Engine::Routine::Handle root = routine.Release();
    if (!root) return;
    struct Owner {
        Engine::Routine::Handle h;
        ~Owner() { h.destroy(); }  // also ends the nested routines it still holds
    } owner{root};
    // The routine's waits read the engine's time.
    if (!Engine::Runtime::Current()) {
        Engine::Debug::LogError("WaitRoutine needs an engine runtime");
        return;
    }
    // A state of our own: the routine records each wait in it, and `current` follows it into
    // nested routines.
    Engine::RoutineState state;
    state.root = root;
    state.current = root;
    root.promise().state = &state;
    // Every awaitable a routine accepts is an engine wait or a nested routine, so there is no
    // other kind of step to report.
    while (!root.done()) {
        state.wait = Engine::WaitKind::None;
        state.cond = nullptr;
        state.current.resume();
        if (root.done() || state.wait != Engine::WaitKind::NextFrame) break;
    }
    if (root.done() && root.promise().exception) std::rethrow_exception(root.promise().exception);
}

}  // namespace Pellucor::Extensions::RoutineExt
