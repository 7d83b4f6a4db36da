#pragma once
// The process-wide scheduler of main-thread task continuations, delays and timers.
//
// The game loop calls, once per frame at the continuation point of the frame:
//     TaskScheduler::Instance().Tick(realTimeSinceStartup, gameTime, frameCount);
//     TaskScheduler::Instance().RunPending();
// Tick() stores the frame's times and fires every timer that has fallen due, in creation order; the
// delays they complete are posted, so their awaiters continue in the RunPending() right after.
// RunPending() is the continuation phase (see MainThreadQueue.h and Task.h).
//
// A timer falls due in the first Tick whose clock reaches its start plus its amount, the start being
// the clock's value at the last Tick before the timer was made. Frame timers therefore count
// continuation phases: one made with n frames fires in the n-th phase after it was made.
//
// The main thread is the thread that created, last reset or last ticked the scheduler.
#include <atomic>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/MainThreadQueue.h"
#include "engine/tasks/Task.h"

namespace Engine {

class TaskScheduler {
public:
    enum class TimerClock { RealTime, GameTime, Frames };
    using TimerId = std::uint64_t;
    // Called once: with false when the timer falls due, with true when its token cancels it first.
    using TimerAction = std::function<void(bool canceled)>;
    using UnhandledExceptionHandler = std::function<void(std::exception_ptr)>;

    static TaskScheduler& Instance();

    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Per frame, main thread: the frame's times, then the due timers fire.
    void Tick(double realTimeSinceStartup, double gameTime, std::uint64_t frameCount);
    // Per frame, main thread, right after Tick: the continuation phase. Returns the items run.
    std::size_t RunPending();

    // For tests and shutdown, on the main thread, never from inside a task or the continuation phase:
    // drops every timer and queued item and destroys every suspended task frame without resuming it
    // (their tasks end canceled), then sets the clocks back to 0. The exception handler stays.
    void Reset();

    MainThreadQueue& Queue() noexcept { return queue_; }
    bool IsMainThread() const noexcept;

    // The values of the last Tick.
    double RealTime() const;
    double GameTime() const;
    std::uint64_t FrameCount() const;

    // amount is seconds, or a frame count for Frames; NaN and negative amounts count as 0. The action
    // runs inside Tick (or inside Cancel() on the canceling thread) and must not throw.
    TimerId AddTimer(TimerClock clock, double amount, TimerAction action,
                     const CancellationToken& token = CancellationToken());
    // Removes a timer without running its action; false when it has already fired or been removed.
    bool RemoveTimer(TimerId id);
    std::size_t TimerCount() const;

    // Task coroutine frames alive now (running or suspended); 0 once everything has finished.
    std::size_t LiveTaskCount() const;

    // Receives failures nobody observed: dropped faulted tasks and exceptions escaping queued work,
    // timer actions and cancellation callbacks; called on the main thread when the failure happens
    // there. Empty restores the default, which prints to stderr.
    void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler);
    void ReportUnhandledException(std::exception_ptr error) noexcept;

private:
    struct Timer {
        TimerId id = 0;
        TimerClock clock = TimerClock::RealTime;
        double dueTime = 0.0;
        std::uint64_t dueFrame = 0;
        TimerAction action;
        CancellationRegistration registration;  // declared last: unregistered before the action goes
    };

    friend void Detail::RegisterTaskFrame(Detail::TaskFrameNode& node) noexcept;
    friend void Detail::UnregisterTaskFrame(Detail::TaskFrameNode& node) noexcept;
    friend void Detail::ReportUnobservedException(std::exception_ptr error) noexcept;

    TaskScheduler();
    ~TaskScheduler();

    bool IsDue(const Timer& timer) const;
    void CancelTimer(TimerId id);
    std::coroutine_handle<> AnyLiveFrame() const;
    void MarkMainThread() noexcept;

    MainThreadQueue queue_;

    mutable std::mutex timersMutex_;
    std::vector<Timer> timers_;  // in creation (id) order
    TimerId nextTimerId_ = 0;
    double realTime_ = 0.0;
    double gameTime_ = 0.0;
    std::uint64_t frameCount_ = 0;

    mutable std::mutex framesMutex_;
    Detail::TaskFrameNode frames_;  // sentinel of a circular list
    std::size_t liveFrames_ = 0;

    std::atomic<std::thread::id> mainThread_;

    mutable std::mutex handlerMutex_;
    UnhandledExceptionHandler handler_;
};

}  // namespace Engine
