#pragma once
// Work marshalled to the main thread and run once per frame in the continuation phase.
//
// Post() may be called from any thread. RunPending() is called by the main thread once per frame; it runs
// what was posted before the call, so work posted while it runs waits for the next frame and one frame's
// work stays bounded. Dispatch() is how task continuations are scheduled: called on the thread that is
// inside RunPending(), the action runs later in that same RunPending() call, right after the item that
// is running now returns (a trampoline: nothing runs nested inside the caller and the stack never grows);
// called anywhere else, it is a Post().
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

namespace Engine {

class MainThreadQueue {
public:
    using ExceptionHandler = std::function<void(std::exception_ptr)>;

    // Exceptions escaping an item go to onException (stderr when empty); the other items still run.
    explicit MainThreadQueue(ExceptionHandler onException = {});
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Thread-safe. An empty action is ignored.
    void Post(std::function<void()> action);
    // Later in the running phase when called from inside RunPending() on its thread, else Post().
    void Dispatch(std::function<void()> action);

    // Runs the items posted before this call, each followed by what it dispatched. A nested call from
    // inside an item does nothing. Returns the number of items run.
    std::size_t RunPending();
    // True on the thread that is inside this queue's RunPending().
    bool IsRunningOnThisThread() const noexcept;

    // Drops every queued item without running it; returns how many were dropped. Items posted while the
    // dropped ones are destroyed (by their captures' destructors) are dropped as well.
    std::size_t Clear();
    std::size_t PendingCount() const;

private:
    void RunOne(std::function<void()>& action) noexcept;

    ExceptionHandler onException_;
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> posted_;
    // Only touched by the thread inside RunPending(), so it needs no lock.
    std::deque<std::function<void()>> ready_;
};

}  // namespace Engine
