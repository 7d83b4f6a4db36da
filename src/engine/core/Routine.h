#pragma once
// Frame-stepped routines: C++20 coroutines hosted on a component and resumed by the game loop.
//
//   Routine Blink(Light* l) {
//       while (true) { l->Toggle(); co_await Wait::Seconds(0.5f); }
//   }
//   StartRoutine(Blink(light));
//
// A routine runs at once up to its first wait. It stops when its host is destroyed or the host's
// object is deactivated, when it returns, or by StopRoutine.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Object.h"

namespace Engine {

class Component;
struct RoutineState;

enum class WaitKind {
    None,
    NextFrame,
    ScaledSeconds,
    RealSeconds,
    Until,
    While,
    FixedStep,
    EndOfFrame,
    Operation
};

namespace Wait {
struct NextFrameT {};
struct SecondsT {
    double seconds;
};
struct RealSecondsT {
    double seconds;
};
struct UntilT {
    std::function<bool()> condition;
};
struct WhileT {
    std::function<bool()> condition;
};
struct FixedStepT {};
struct EndOfFrameT {};

inline NextFrameT NextFrame() {
    return {};
}
// Scaled game time.
inline SecondsT Seconds(double s) {
    return {s};
}
// Real time, unaffected by the time scale.
inline RealSecondsT RealSeconds(double s) {
    return {s};
}
// Tested first in the frame the wait starts, then once per frame after Update.
inline UntilT Until(std::function<bool()> c) {
    return {std::move(c)};
}
inline WhileT While(std::function<bool()> c) {
    return {std::move(c)};
}
inline FixedStepT FixedStep() {
    return {};
}
inline EndOfFrameT EndOfFrame() {
    return {};
}
}  // namespace Wait

// Anything with isDone() can be awaited (async operations, load handles, HTTP requests).
template <class T>
concept Pollable = requires(const T& t) {
    { t.isDone() } -> std::convertible_to<bool>;
};
// Anything with IsCompleted() (tasks) can be awaited too.
template <class T>
concept Completable = requires(const T& t) {
    { t.IsCompleted() } -> std::convertible_to<bool>;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> parent;  // routine awaiting this one
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        // Suspended at start so the runner can attach it to its host before it runs.
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        struct WaitAwaiter {
            promise_type* p;
            WaitKind kind;
            double seconds;
            std::function<bool()> cond;
            bool ready;
            WaitAwaiter(promise_type* p_, WaitKind k, double s = 0, std::function<bool()> c = {},
                        bool r = false)
                : p(p_), kind(k), seconds(s), cond(std::move(c)), ready(r) {}
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) noexcept;
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(Wait::NextFrameT) { return WaitAwaiter(this, WaitKind::NextFrame); }
        WaitAwaiter await_transform(Wait::SecondsT s) {
            return WaitAwaiter(this, WaitKind::ScaledSeconds, s.seconds);
        }
        WaitAwaiter await_transform(Wait::RealSecondsT s) {
            return WaitAwaiter(this, WaitKind::RealSeconds, s.seconds);
        }
        WaitAwaiter await_transform(Wait::UntilT u) {
            bool ready = u.condition();
            return WaitAwaiter(this, WaitKind::Until, 0, std::move(u.condition), ready);
        }
        WaitAwaiter await_transform(Wait::WhileT w) {
            bool ready = !w.condition();
            return WaitAwaiter(this, WaitKind::While, 0, std::move(w.condition), ready);
        }
        WaitAwaiter await_transform(Wait::FixedStepT) { return WaitAwaiter(this, WaitKind::FixedStep); }
        WaitAwaiter await_transform(Wait::EndOfFrameT) { return WaitAwaiter(this, WaitKind::EndOfFrame); }
        template <class P>
        requires Pollable<P> WaitAwaiter await_transform(const std::shared_ptr<P>& op) {
            std::shared_ptr<P> keep = op;
            bool ready = !keep || keep->isDone();
            return WaitAwaiter(
                this, WaitKind::Operation, 0, [keep] { return !keep || keep->isDone(); }, ready);
        }
        template <class P>
        requires(Pollable<P> && !std::is_pointer_v<P>) WaitAwaiter await_transform(P& op) {
            bool ready = op.isDone();
            return WaitAwaiter(
                this, WaitKind::Operation, 0, [&op] { return op.isDone(); }, ready);
        }
        template <class T>
        requires Completable<T> WaitAwaiter await_transform(const T& task) {
            T keep = task;
            bool ready = keep.IsCompleted();
            return WaitAwaiter(
                this, WaitKind::Operation, 0, [keep] { return keep.IsCompleted(); }, ready);
        }

        // co_await a nested routine: it runs now on the same host; the caller resumes when it ends.
        struct NestedAwaiter {
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(Handle parent) noexcept;
            void await_resume();
            ~NestedAwaiter() {
                if (child) child.destroy();
            }
            NestedAwaiter(Handle c) : child(c) {}
            NestedAwaiter(NestedAwaiter&& o) noexcept : child(std::exchange(o.child, {})) {}
        };
        NestedAwaiter await_transform(Routine&& r) { return NestedAwaiter(r.Release()); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// Identifies a started routine; empty when the start failed.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// State of one running top-level routine (and the chain of nested routines inside it).
struct RoutineState {
    std::uint64_t id = 0;
    Component* host = nullptr;
    Ref<Component> hostRef;
    Routine::Handle root;
    std::coroutine_handle<> current;  // the innermost routine, the one waiting
    WaitKind wait = WaitKind::None;
    double waitUntil = 0;
    std::uint64_t waitFrame = 0;
    std::function<bool()> cond;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

// Owns and resumes all routines; one per runtime.
class RoutineRunner {
public:
    ~RoutineRunner();
    RoutineHandle Start(Component* host, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* host);
    bool IsRunning(RoutineHandle handle) const;
    int count() const;

    // Resume the routines whose wait of this kind is over.
    void ResumeFrameWaits();  // next frame, timed waits, conditions, operations
    void ResumeFixedStep();
    void ResumeEndOfFrame();
    void Clear();

private:
    void Resume(RoutineState& s);
    void Collect();
    bool Due(const RoutineState& s) const;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace Engine
