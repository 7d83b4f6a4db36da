#pragma once
// Ready-made tasks: delays on the scheduler's clocks, completed tasks, combinators and the bridge from
// callback APIs.
//
// Delays are measured from the scheduler's last Tick and complete in the first Tick whose clock reaches
// start + amount (see TaskScheduler.h); their awaiters continue in the RunPending() that follows. A
// canceled token (already, or before the delay is due) completes the delay as canceled, so awaiting it
// throws TaskCanceledException.
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/OperationCanceledException.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"

namespace Engine::Tasks {

// Seconds of real (unscaled) time.
Task<void> Delay(double seconds, const CancellationToken& token = CancellationToken());
// Seconds of game time, which follows the time scale (a paused game never completes it).
Task<void> DelayGameTime(double seconds, const CancellationToken& token = CancellationToken());
// Resumes in the frames-th continuation phase after the call.
Task<void> DelayFrames(int frames, const CancellationToken& token = CancellationToken());
// Resumes in the next continuation phase (never the one running now): DelayFrames(1).
Task<void> Yield(const CancellationToken& token = CancellationToken());

Task<void> CompletedTask();

template <class T>
Task<T> FromResult(T value) {
    TaskCompletionSource<T> source;
    source.SetResult(std::move(value));
    return source.Task();
}

template <class T = void>
Task<T> FromException(std::exception_ptr error) {
    TaskCompletionSource<T> source;
    source.SetException(std::move(error));
    return source.Task();
}

template <class T = void>
Task<T> FromCanceled() {
    TaskCompletionSource<T> source;
    source.SetCanceled();
    return source.Task();
}

// Completes when every task has: with the results in the order of the tasks. If any failed, it fails
// with the first failure in that order; else if any was canceled, it is canceled.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<T> results;
    results.reserve(tasks.size());
    std::exception_ptr failure;
    bool canceled = false;
    for (Task<T>& task : tasks) {
        try {
            T value = co_await task;
            results.push_back(std::move(value));
        } catch (const OperationCanceledException&) {
            canceled = true;
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
    if (canceled) throw TaskCanceledException();
    co_return results;
}

Task<void> WhenAll(std::vector<Task<void>> tasks);

}  // namespace Engine::Tasks

namespace Engine::Detail {

template <class T>
Task<void> ReportWhenDone(Task<T> task, TaskCompletionSource<std::size_t> first, std::size_t index) {
    try {
        co_await task;
    } catch (...) {
    }
    first.TrySetResult(index);
}

}  // namespace Engine::Detail

namespace Engine::Tasks {

// Completes with the index of the first of the tasks to complete, whatever its outcome; fails with
// std::invalid_argument when there are none.
template <class T>
Task<std::size_t> WhenAny(std::vector<Task<T>> tasks) {
    if (tasks.empty()) throw std::invalid_argument("WhenAny needs at least one task");
    Task<std::size_t> winner;
    {
        // Scoped so this frame holds no copy of the source: the watchers own it.
        TaskCompletionSource<std::size_t> first;
        winner = first.Task();
        for (std::size_t i = 0; i < tasks.size() && !winner.IsCompleted(); ++i) {
            Detail::ReportWhenDone(tasks[i], first, i);
        }
    }
    std::size_t index = co_await winner;
    co_return index;
}

// The completion handed to a callback API by FromCallback: call it with the result (or with nothing for
// void), or Fail/Cancel it. Copyable; calls after the first are ignored; callable from any thread.
template <class T>
class CallbackCompletion {
public:
    explicit CallbackCompletion(TaskCompletionSource<T> source) : source_(std::move(source)) {}

    template <class U>
    requires(!std::is_void_v<T>) void operator()(U&& value) const {
        source_.TrySetResult(std::forward<U>(value));
    }
    void operator()() const requires std::is_void_v<T> { source_.TrySetResult(); }
    void Fail(std::exception_ptr error) const { source_.TrySetException(std::move(error)); }
    void Cancel() const { source_.TrySetCanceled(); }

private:
    mutable TaskCompletionSource<T> source_;
};

// Wraps a callback API: start(completion) starts the operation and hands the completion to it. An
// exception thrown by start fails the task; a completion that is dropped uncalled cancels it.
//     Task<Profile> task = Tasks::FromCallback<Profile>([&](auto done) { sdk.LoadProfile(id, done); });
template <class T = void, class Start>
Task<T> FromCallback(Start&& start) {
    TaskCompletionSource<T> source;
    Task<T> task = source.Task();
    try {
        std::forward<Start>(start)(CallbackCompletion<T>(source));
    } catch (...) {
        source.TrySetException(std::current_exception());
    }
    return task;
}

}  // namespace Engine::Tasks
