/*
 * Advances the clocks that timers wait on and carries task continuations to the main thread. Tick
 * stores the new times and runs the timers that came due; code those timers wake is queued by
 * ResumeOnMainThread and continues only when RunPending drains the queue. Timers with their
 * clocks, the list of live frames and the exception handler each have their own mutex, and timer
 * actions, the handler and frame destruction run with none of them held, so they may call back
 * into the scheduler.
 */
#include "engine/tasks/TaskScheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <utility>

namespace Engine {

namespace {

void PrintUnhandled(std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Unhandled exception in a task: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Unhandled exception in a task (not a std::exception)\n");
    }
}

// NaN needs its own test because it compares false with everything: as a due time it would leave
// the timer never due. Infinity passes through.
double ClampAmount(double amount) {
    return std::isnan(amount) || amount < 0.0 ? 0.0 : amount;
}

// Drops the fraction and saturates instead of wrapping: start 10 with 2.7 frames gives 12, and a
// sum beyond the 64-bit range gives the maximum. The range check must come before the cast, since
// converting a double that doesn't fit is undefined behavior.
std::uint64_t AddFrames(std::uint64_t start, double frames) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    // 2^64 as a double; anything at or above it (infinity included) saturates.
    if (frames >= 18446744073709551616.0) return kMax;
    const auto count = static_cast<std::uint64_t>(frames);
    // Compared by subtraction, because start + count could already have wrapped.
    return count > kMax - start ? kMax : start + count;
}

}  // namespace

TaskScheduler& TaskScheduler::Instance() {
    static TaskScheduler instance;
    return instance;
}

TaskScheduler::TaskScheduler()
    : queue_([this](std::exception_ptr error) { ReportUnhandledException(error); }),
      mainThread_(std::this_thread::get_id()) {
    // The list is circular around this sentinel: empty means it points at itself, so linking and
    // unlinking need no null checks.
    frames_.previous = &frames_;
    frames_.next = &frames_;
}

TaskScheduler::~TaskScheduler() {
    try {
        Reset();
    } catch (...) {
    }
}

void TaskScheduler::MarkMainThread() noexcept {
    // Relaxed order is enough: the id is only compared and publishes no other data.
    mainThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

bool TaskScheduler::IsMainThread() const noexcept {
    return mainThread_.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

// Reads the clocks, so the caller must hold timersMutex_. Each timer is measured against its own
// clock only.
bool TaskScheduler::IsDue(const Timer& timer) const {
    switch (timer.clock) {
        case TimerClock::RealTime:
            return realTime_ >= timer.dueTime;
        case TimerClock::GameTime:
            return gameTime_ >= timer.dueTime;
        case TimerClock::Frames:
            return frameCount_ >= timer.dueFrame;
    }
    return false;
}

// Due timers run in the order they were added, not by due time. They are moved out before any
// action runs, so a timer added by an action waits for a later Tick even with a zero amount.
void TaskScheduler::Tick(double realTimeSinceStartup, double gameTime, std::uint64_t frameCount) {
    MarkMainThread();
    std::vector<Timer> due;
    {
        std::lock_guard<std::mutex> lock(timersMutex_);
        realTime_ = realTimeSinceStartup;
        gameTime_ = gameTime;
        frameCount_ = frameCount;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < timers_.size(); ++i) {
            if (IsDue(timers_[i])) {
                due.push_back(std::move(timers_[i]));
            } else {
                // Compacts in place and keeps the order: with ids 4, 5, 6 and 5 due, 6 moves to
                // slot 1 and the erase below trims from slot 2. The id searches elsewhere depend
                // on that order.
                if (kept != i) timers_[kept] = std::move(timers_[i]);
                ++kept;
            }
        }
        timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(kept), timers_.end());
    }
    for (Timer& timer : due) {
        // Unregister first: a token canceled from here on no longer reaches this timer.
        timer.registration.Unregister();
        try {
            // false means the time elapsed; CancelTimer passes true.
            timer.action(false);
        } catch (...) {
            ReportUnhandledException(std::current_exception());
        }
        timer.action = nullptr;
    }
}

std::size_t TaskScheduler::RunPending() {
    MarkMainThread();
    return queue_.RunPending();
}

void TaskScheduler::Reset() {
    // An item running in the phase may be a task frame that is still executing, and destroying it
    // here would pull it from under itself.
    if (queue_.IsRunningOnThisThread()) {
        throw std::logic_error("TaskScheduler::Reset called inside the continuation phase");
    }
    // Each step can feed the others (a destroyed frame cancels its task, which posts its awaiters; a
    // dropped queue item can drop the last copy of a completion source), so repeat until all is quiet.
    for (;;) {
        bool any = false;
        std::vector<Timer> timers;
        {
            std::lock_guard<std::mutex> lock(timersMutex_);
            timers.swap(timers_);
        }
        any = any || !timers.empty();
        // Pending timers are dropped without their actions being called, and outside the lock
        // because their destructors may reach the scheduler again.
        timers.clear();
        // Destroying a frame unlinks its node through the promise destructor, so the head is
        // fetched afresh each round rather than iterated.
        while (std::coroutine_handle<> frame = AnyLiveFrame()) {
            frame.destroy();
            any = true;
        }
        if (queue_.Clear() > 0) any = true;
        if (!any) break;
    }
    {
        // The timer id counter is not rewound, so an id held from before the reset can't match a
        // new timer.
        std::lock_guard<std::mutex> lock(timersMutex_);
        realTime_ = 0.0;
        gameTime_ = 0.0;
        frameCount_ = 0;
    }
    MarkMainThread();
}

double TaskScheduler::RealTime() const {
    std::lock_guard<std::mutex> lock(timersMutex_);
    return realTime_;
}

double TaskScheduler::GameTime() const {
    std::lock_guard<std::mutex> lock(timersMutex_);
    return gameTime_;
}

std::uint64_t TaskScheduler::FrameCount() const {
    std::lock_guard<std::mutex> lock(timersMutex_);
    return frameCount_;
}

// The returned id may already be out of date: with a token that is canceled beforehand, the action
// has run with true by the time this returns.
TaskScheduler::TimerId TaskScheduler::AddTimer(TimerClock clock, double amount, TimerAction action,
                                               const CancellationToken& token) {
    if (!action) throw std::invalid_argument("TaskScheduler::AddTimer: empty action");
    amount = ClampAmount(amount);
    TimerId id = 0;
    {
        std::lock_guard<std::mutex> lock(timersMutex_);
        Timer timer;
        // Ids are issued and appended under one lock, which keeps timers_ sorted by id for the
        // binary searches.
        timer.id = id = ++nextTimerId_;
        timer.clock = clock;
        timer.action = std::move(action);
        switch (clock) {
            case TimerClock::RealTime:
                timer.dueTime = realTime_ + amount;
                break;
            case TimerClock::GameTime:
                timer.dueTime = gameTime_ + amount;
                break;
            case TimerClock::Frames:
                timer.dueFrame = AddFrames(frameCount_, amount);
                break;
        }
        timers_.push_back(std::move(timer));
    }
    if (token.CanBeCanceled()) {
        // Registered outside the lock: an already canceled token runs CancelTimer right here.
        CancellationRegistration registration = token.Register([this, id] { CancelTimer(id); });
        std::lock_guard<std::mutex> lock(timersMutex_);
        // Searched again because the lock was released: a Tick or a cancellation on another thread
        // may have taken the timer meanwhile.
        auto it = std::lower_bound(timers_.begin(), timers_.end(), id,
                                   [](const Timer& timer, TimerId key) { return timer.id < key; });
        if (it != timers_.end() && it->id == id) it->registration = std::move(registration);
        // Otherwise the timer is gone already and the registration is dropped after the lock.
    }
    return id;
}

// Whoever removes the timer from timers_ under the lock owns its action, so Tick and a
// cancellation can't both run it. An id no longer found is ignored.
void TaskScheduler::CancelTimer(TimerId id) {
    Timer timer;
    {
        std::lock_guard<std::mutex> lock(timersMutex_);
        auto it = std::lower_bound(timers_.begin(), timers_.end(), id,
                                   [](const Timer& t, TimerId key) { return t.id < key; });
        if (it == timers_.end() || it->id != id) return;
        timer = std::move(*it);
        timers_.erase(it);
    }
    try {
        timer.action(true);
    } catch (...) {
        ReportUnhandledException(std::current_exception());
    }
}

// Drops the timer without calling its action, unlike CancelTimer; false when it has already fired,
// been canceled or been removed.
bool TaskScheduler::RemoveTimer(TimerId id) {
    Timer timer;
    {
        std::lock_guard<std::mutex> lock(timersMutex_);
        auto it = std::lower_bound(timers_.begin(), timers_.end(), id,
                                   [](const Timer& t, TimerId key) { return t.id < key; });
        if (it == timers_.end() || it->id != id) return false;
        timer = std::move(*it);
        timers_.erase(it);
    }
    return true;  // the timer (its action and registration) is destroyed outside the lock
}

std::size_t TaskScheduler::TimerCount() const {
    std::lock_guard<std::mutex> lock(timersMutex_);
    return timers_.size();
}

std::size_t TaskScheduler::LiveTaskCount() const {
    std::lock_guard<std::mutex> lock(framesMutex_);
    return liveFrames_;
}

// Returns the oldest registered frame, or a null handle when none is left. The lock is released
// before the caller destroys the frame, as unregistering takes the same mutex.
std::coroutine_handle<> TaskScheduler::AnyLiveFrame() const {
    std::lock_guard<std::mutex> lock(framesMutex_);
    return frames_.next != &frames_ ? frames_.next->frame : std::coroutine_handle<>();
}

void TaskScheduler::SetUnhandledExceptionHandler(UnhandledExceptionHandler handler) {
    std::lock_guard<std::mutex> lock(handlerMutex_);
    handler_ = std::move(handler);
}

void TaskScheduler::ReportUnhandledException(std::exception_ptr error) noexcept {
    if (!error) return;
    try {
        UnhandledExceptionHandler handler;
        {
            std::lock_guard<std::mutex> lock(handlerMutex_);
            // Called through a copy, so the handler may itself replace the handler without
            // deadlocking.
            handler = handler_;
        }
        if (handler) {
            handler(error);
        } else {
            PrintUnhandled(error);
        }
    } catch (...) {
        // Prints the original error, not the one the handler threw.
        PrintUnhandled(error);
    }
}

namespace Detail {

void RegisterTaskFrame(TaskFrameNode& node) noexcept {
    TaskScheduler& scheduler = TaskScheduler::Instance();
    std::lock_guard<std::mutex> lock(scheduler.framesMutex_);
    TaskFrameNode& head = scheduler.frames_;
    // Links the node in just before the sentinel, at the tail.
    node.previous = head.previous;
    node.next = &head;
    head.previous->next = &node;
    head.previous = &node;
    ++scheduler.liveFrames_;
}

void UnregisterTaskFrame(TaskFrameNode& node) noexcept {
    // A null next marks a node that isn't linked, so a repeated call changes nothing.
    if (!node.next) return;
    TaskScheduler& scheduler = TaskScheduler::Instance();
    std::lock_guard<std::mutex> lock(scheduler.framesMutex_);
    node.previous->next = node.next;
    node.next->previous = node.previous;
    node.previous = node.next = nullptr;
    --scheduler.liveFrames_;
}

void ReportUnobservedException(std::exception_ptr error) noexcept {
    TaskScheduler& scheduler = TaskScheduler::Instance();
    if (scheduler.IsMainThread()) {
        scheduler.ReportUnhandledException(std::move(error));
        return;
    }
    try {
        // Off the main thread the report is queued, so the handler gets it in a later continuation
        // phase; if queuing fails, it is printed at once.
        scheduler.queue_.Post([error] { TaskScheduler::Instance().ReportUnhandledException(error); });
    } catch (...) {
        PrintUnhandled(error);
    }
}

void ResumeOnMainThread(std::shared_ptr<ResumeLink> link) {
    TaskScheduler::Instance().Queue().Dispatch([link = std::move(link)] {
        // Take empties the slot as it reads it, so the coroutine is resumed at most once, and not
        // at all if its awaiter was destroyed while this item sat in the queue.
        if (std::coroutine_handle<> waiting = link->Take()) waiting.resume();
    });
}

}  // namespace Detail

}  // namespace Engine
