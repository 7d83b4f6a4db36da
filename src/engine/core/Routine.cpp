/*
 * Drives coroutines from the game loop. Start attaches a state to a coroutine and runs it to its
 * first wait; each wait is recorded in that state, and the three frame passes resume the routines
 * whose wait is over. Nested routines share the state of their root, whose current handle names
 * the one to resume. Stopping and finishing only set flags; Collect frees the coroutine frames
 * once no routine is running.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Debug.h"

namespace Engine {

// A finished nested routine passes control straight to its parent within the same resume. A root
// has no parent, so control returns to RoutineRunner::Resume with the frame still suspended, which
// lets it read done() and the exception.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        if (p.state) p.state->current = p.parent;
        return p.parent;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    RoutineState* s = p->state;
    if (!s) return;
    const TimeState& t = Runtime::Get().time();
    s->wait = kind;
    // Timed and condition waits compare against this frame number, so even Seconds(0) ends in a
    // later frame.
    s->waitFrame = t.frameCount;
    s->cond = std::move(cond);
    if (kind == WaitKind::ScaledSeconds)
        s->waitUntil = t.time + seconds;
    else if (kind == WaitKind::RealSeconds)
        s->waitUntil = t.realtimeSinceStartup + seconds;
}

std::coroutine_handle<> Routine::promise_type::NestedAwaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.promise();
    cp.state = parent.promise().state;
    cp.parent = parent;
    // The next resume must enter the child, since the parent stays suspended until the child ends.
    if (cp.state) cp.state->current = child;
    return child;
}

void Routine::promise_type::NestedAwaiter::await_resume() {
    // A nested failure surfaces at the parent's co_await, where the parent can catch it.
    if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

RoutineRunner::~RoutineRunner() {
    Clear();
}

RoutineHandle RoutineRunner::Start(Component* host, Routine routine) {
    if (!routine) return {};
    if (!host || !host->gameObject() || !host->gameObject()->activeInHierarchy() || !host->IsAlive()) {
        Debug::LogWarning("Routine couldn't be started because the game object '" +
                          (host && host->gameObject() ? host->gameObject()->name : std::string()) +
                          "' is inactive");
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->id = nextId_++;
    state->host = host;
    state->hostRef = host;
    state->root = routine.Release();
    // The awaiters read this pointer to record their wait, so it is set before the first resume.
    state->root.promise().state = state.get();
    state->current = state->root;
    RoutineState& s = *state;
    routines_.push_back(std::move(state));
    // Copied now because Collect may free the state if the routine ends in its first run.
    RoutineHandle handle{s.id};
    Resume(s);
    Collect();
    return handle;
}

void RoutineRunner::Resume(RoutineState& s) {
    // The old wait is cleared before resuming, as the routine records its next one during the
    // call.
    s.wait = WaitKind::None;
    s.cond = nullptr;
    s.running = true;
    ++depth_;
    s.current.resume();
    --depth_;
    s.running = false;
    if (s.root.done()) {
        s.finished = true;
        if (auto e = s.root.promise().exception) {
            if (Runtime* rt = Runtime::Current()) rt->ReportException(e, "Routine");
        }
    }
    // A routine that stops itself still runs on to its next suspension and is finished here.
    if (s.stopRequested) s.finished = true;
}

bool RoutineRunner::Due(const RoutineState& s) const {
    const TimeState& t = Runtime::Get().time();
    switch (s.wait) {
        case WaitKind::NextFrame:
            return t.frameCount > s.waitFrame;
        case WaitKind::ScaledSeconds:
            // The 1e-9 absorbs rounding: a wait until 2.5 also ends at 2.4999999995.
            return t.frameCount > s.waitFrame && t.time + 1e-9 >= s.waitUntil;
        case WaitKind::RealSeconds:
            return t.frameCount > s.waitFrame && t.realtimeSinceStartup + 1e-9 >= s.waitUntil;
        case WaitKind::Until:
            return t.frameCount > s.waitFrame && s.cond && s.cond();
        case WaitKind::While:
            return t.frameCount > s.waitFrame && (!s.cond || !s.cond());
        case WaitKind::Operation:
            // Has no frame test, so an operation that completes early can resume its routine in
            // the same frame.
            return !s.cond || s.cond();
        default:
            return false;
    }
}

void RoutineRunner::ResumeFrameWaits() {
    // Routines started by a resumed one are appended beyond this count and are not visited in this
    // pass.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineState& s = *routines_[i];
        if (s.finished || s.running) continue;
        if (!s.hostRef) {
            s.finished = true;
            continue;
        }
        if (s.wait == WaitKind::FixedStep || s.wait == WaitKind::EndOfFrame || s.wait == WaitKind::None)
            continue;
        if (Due(s)) Resume(s);
    }
    Collect();
}

void RoutineRunner::ResumeFixedStep() {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineState& s = *routines_[i];
        if (!s.finished && !s.running && s.wait == WaitKind::FixedStep && s.hostRef) Resume(s);
    }
    Collect();
}

void RoutineRunner::ResumeEndOfFrame() {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineState& s = *routines_[i];
        if (!s.finished && !s.running && s.wait == WaitKind::EndOfFrame && s.hostRef) Resume(s);
    }
    Collect();
}

void RoutineRunner::Stop(RoutineHandle handle) {
    for (auto& s : routines_) {
        if (s->id != handle.id || s->finished) continue;
        // The frame of a running routine can't be destroyed under it, so Resume completes the
        // stop.
        if (s->running)
            s->stopRequested = true;
        else
            s->finished = true;
    }
    Collect();
}

void RoutineRunner::StopAll(const Component* host) {
    bool any = false;
    for (auto& s : routines_) {
        if (s->host != host || s->finished) continue;
        any = true;
        if (s->running)
            s->stopRequested = true;
        else
            s->finished = true;
    }
    if (any) Collect();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    for (auto& s : routines_)
        if (s->id == handle.id) return !s->finished;
    return false;
}

int RoutineRunner::count() const {
    int n = 0;
    for (auto& s : routines_) n += s->finished ? 0 : 1;
    return n;
}

void RoutineRunner::Collect() {
    if (depth_ > 0) return;  // never free frames while one of them is running
    // Take finished states out first: destroying a frame runs destructors that may stop more routines.
    std::vector<std::unique_ptr<RoutineState>> dead;
    // Stable, so the surviving routines keep being resumed in start order.
    auto it = std::stable_partition(routines_.begin(), routines_.end(), [](auto& s) { return !s->finished; });
    for (auto d = it; d != routines_.end(); ++d) dead.push_back(std::move(*d));
    routines_.erase(it, routines_.end());
    // A Collect reached from a frame's destructors returns at once; what it would have freed waits
    // for a later call.
    ++depth_;
    for (auto& d : dead)
        if (d->root) d->root.destroy();
    --depth_;
}

void RoutineRunner::Clear() {
    for (auto& s : routines_) s->finished = true;
    Collect();
}

}  // namespace Engine
