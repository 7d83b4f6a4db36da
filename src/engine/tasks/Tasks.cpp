/*
 * Turns the scheduler's timers into awaitable tasks and joins lists of tasks. The delay functions
 * differ just in the clock they pass to StartTimer, which ties a completion source to one timer:
 * the timer's action completes or cancels the source, and that ends the returned task. WhenAll is
 * itself a coroutine and awaits its tasks one after another.
 */
#include "engine/tasks/Tasks.h"

#include "engine/tasks/TaskScheduler.h"

namespace Engine::Tasks {

namespace {

Task<void> StartTimer(TaskScheduler::TimerClock clock, double amount, const CancellationToken& token) {
    // An already canceled token needs no timer, so nothing is left for Tick to fire.
    if (token.IsCancellationRequested()) return FromCanceled<void>();
    TaskCompletionSource<void> source;
    Task<void> task = source.Task();
    // The timer holds the only copy of the source: a timer dropped by Reset cancels the task.
    TaskScheduler::Instance().AddTimer(
        clock, amount,
        [source](bool canceled) mutable {
            if (canceled) {
                source.TrySetCanceled();
            } else {
                source.TrySetResult();
            }
        },
        token);
    return task;
}

}  // namespace

Task<void> Delay(double seconds, const CancellationToken& token) {
    return StartTimer(TaskScheduler::TimerClock::RealTime, seconds, token);
}

Task<void> DelayGameTime(double seconds, const CancellationToken& token) {
    return StartTimer(TaskScheduler::TimerClock::GameTime, seconds, token);
}

Task<void> DelayFrames(int frames, const CancellationToken& token) {
    return StartTimer(TaskScheduler::TimerClock::Frames, static_cast<double>(frames), token);
}

Task<void> Yield(const CancellationToken& token) {
    return DelayFrames(1, token);
}

Task<void> CompletedTask() {
    TaskCompletionSource<void> source;
    source.SetResult();
    return source.Task();
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr failure;
    bool canceled = false;
    for (Task<void>& task : tasks) {
        try {
            co_await task;
        } catch (const OperationCanceledException&) {
            canceled = true;
        } catch (...) {
            // Keeps the first failure in list order, not in time, and goes on waiting, so every
            // listed task has ended before the rethrow below.
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
    if (canceled) throw TaskCanceledException();
}

}  // namespace Engine::Tasks
