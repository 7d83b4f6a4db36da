#pragma once
// Task<T>: an awaitable C++20 coroutine whose continuations always run on the main thread.
//
// A function returning Task<T> starts at once, like an async function, and runs synchronously until its
// first co_await of something not yet complete. Its Task is a shared handle to the outcome: copy it,
// keep it, co_await it from another task, poll it, or drop it. A dropped task keeps running
// (fire-and-forget); if it then fails and nobody looked at the failure, the exception goes to the
// scheduler's unhandled-exception handler (TaskScheduler::SetUnhandledExceptionHandler).
//
// Where awaiting code continues when the awaited task completes:
//  - already complete at the co_await: at once, synchronously;
//  - completed on the main thread inside the continuation phase (TaskScheduler::RunPending): later in
//    the same phase, as soon as the code that completed it returns to the scheduler. A completion never
//    runs the awaiting code nested inside itself, so chains of any length resolve in one phase with a
//    flat stack and no reentrancy into the completer;
//  - completed anywhere else (another thread, or the main thread outside the phase, e.g. in Update):
//    posted, it runs in the next continuation phase.
// So after its first suspension a task only runs on the main thread, inside the continuation phase.
//
// Outcomes: Succeeded, Faulted (an exception escaped) or Canceled (an OperationCanceledException,
// e.g. from awaiting a canceled delay, escaped). Awaiting or reading Result() of a faulted task rethrows
// its exception; of a canceled task throws TaskCanceledException.
//
// Any coroutine may co_await a Task (a frame-stepped routine too; it is then resumed in the task phase).
// If the awaiting frame is destroyed while it waits, it is simply never resumed.
//
// Frames are freed when the coroutine finishes. A coroutine suspended on something that never completes
// lives until TaskScheduler::Reset(), which destroys every suspended task frame.
//
// Pitfalls: take coroutine parameters by value (references dangle after the first suspension), and don't
// write capturing lambdas as coroutines (the captures live in the lambda object, not in the frame).
#include <atomic>
#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/tasks/OperationCanceledException.h"

namespace Engine {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

template <class T = void>
class Task;
template <class T>
class TaskCompletionSource;

namespace Detail {

// The slot through which a suspended coroutine is resumed. The awaiter that suspended it owns the slot
// and empties it when destroyed, so a frame destroyed while waiting is never resumed.
class ResumeLink {
public:
    void Set(std::coroutine_handle<> waiting) noexcept {
        address_.store(waiting.address(), std::memory_order_release);
    }
    void Clear() noexcept { address_.store(nullptr, std::memory_order_release); }
    std::coroutine_handle<> Take() noexcept {
        return std::coroutine_handle<>::from_address(address_.exchange(nullptr, std::memory_order_acq_rel));
    }

private:
    std::atomic<void*> address_{nullptr};
};

// Node of the scheduler's list of live task frames (for Reset and leak checks).
struct TaskFrameNode {
    TaskFrameNode* previous = nullptr;
    TaskFrameNode* next = nullptr;
    std::coroutine_handle<> frame;
};

// Defined in Task.cpp; they go through TaskScheduler::Instance().
void ResumeOnMainThread(std::shared_ptr<ResumeLink> link);
void ReportUnobservedException(std::exception_ptr error) noexcept;
void RegisterTaskFrame(TaskFrameNode& node) noexcept;
void UnregisterTaskFrame(TaskFrameNode& node) noexcept;

// The outcome shared by a task's handles and its producer (its coroutine or completion source).
class TaskStateBase {
public:
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    TaskStatus Status() const noexcept { return status_.load(std::memory_order_acquire); }
    bool IsCompleted() const noexcept { return Status() != TaskStatus::Pending; }

    // Registers a suspended awaiter; false when the task has already completed (the awaiter goes on).
    bool AddContinuation(std::shared_ptr<ResumeLink> link) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (Status() != TaskStatus::Pending) return false;
        continuations_.push_back(std::move(link));
        return true;
    }

    bool TrySetException(std::exception_ptr error) {
        return TryComplete(TaskStatus::Faulted, [&] { exception_ = std::move(error); });
    }
    bool TrySetCanceled() {
        return TryComplete(TaskStatus::Canceled, [] {});
    }

    // The stored exception of a faulted task (null otherwise); counts as observing the failure.
    std::exception_ptr Exception() noexcept {
        observed_.store(true, std::memory_order_relaxed);
        return Status() == TaskStatus::Faulted ? exception_ : nullptr;
    }

    // Throws unless the task succeeded; counts as observing the failure.
    void ThrowIfNotSucceeded() {
        switch (Status()) {
            case TaskStatus::Succeeded:
                return;
            case TaskStatus::Faulted:
                observed_.store(true, std::memory_order_relaxed);
                std::rethrow_exception(exception_);
            case TaskStatus::Canceled:
                throw TaskCanceledException();
            case TaskStatus::Pending:
                break;
        }
        throw std::logic_error("Task result read before the task completed");
    }

protected:
    TaskStateBase() = default;
    ~TaskStateBase() {
        if (Status() == TaskStatus::Faulted && !observed_.load(std::memory_order_relaxed)) {
            ReportUnobservedException(exception_);
        }
    }

    // Runs store() and publishes status if still pending, then schedules every awaiter.
    template <class Store>
    bool TryComplete(TaskStatus status, Store&& store) {
        std::vector<std::shared_ptr<ResumeLink>> waiting;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (Status() != TaskStatus::Pending) return false;
            store();
            status_.store(status, std::memory_order_release);
            waiting.swap(continuations_);
        }
        for (auto& link : waiting) ResumeOnMainThread(std::move(link));
        return true;
    }

private:
    std::mutex mutex_;
    std::atomic<TaskStatus> status_{TaskStatus::Pending};
    std::exception_ptr exception_;
    std::atomic<bool> observed_{false};
    std::vector<std::shared_ptr<ResumeLink>> continuations_;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    template <class... Args>
    bool TrySetResult(Args&&... args) {
        return TryComplete(TaskStatus::Succeeded, [&] { value_.emplace(std::forward<Args>(args)...); });
    }

    const Stored& Value() {
        ThrowIfNotSucceeded();
        return *value_;
    }

    // What co_await yields: a copy, or for a move-only type the value itself (it can be taken once).
    Stored TakeForAwait() {
        ThrowIfNotSucceeded();
        if constexpr (std::is_copy_constructible_v<Stored>) {
            return *value_;
        } else {
            return std::move(*value_);
        }
    }

private:
    std::optional<Stored> value_;
};

// Produces a task: completing the state is its job; the last producer gone without completing
// leaves the task canceled, so nobody waits forever on a broken promise.
template <class T>
struct TaskProducer {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    TaskProducer() = default;
    TaskProducer(const TaskProducer&) = delete;
    TaskProducer& operator=(const TaskProducer&) = delete;
    ~TaskProducer() { state->TrySetCanceled(); }
};

template <class T>
class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) noexcept : state_(std::move(state)) {}
    TaskAwaiter(TaskAwaiter&& other) noexcept = default;
    TaskAwaiter& operator=(TaskAwaiter&&) = delete;
    ~TaskAwaiter() {
        if (link_) link_->Clear();
    }

    bool await_ready() const noexcept { return !state_ || state_->IsCompleted(); }

    bool await_suspend(std::coroutine_handle<> waiting) {
        link_ = std::make_shared<ResumeLink>();
        link_->Set(waiting);
        if (state_->AddContinuation(link_)) return true;
        link_->Clear();
        return false;
    }

    auto await_resume() {
        if (!state_) throw std::logic_error("co_await on an empty Task");
        if constexpr (std::is_void_v<T>) {
            state_->ThrowIfNotSucceeded();
        } else {
            return state_->TakeForAwait();
        }
    }

private:
    std::shared_ptr<TaskState<T>> state_;
    std::shared_ptr<ResumeLink> link_;
};

template <class T>
class TaskPromiseCommon : public TaskFrameNode {
public:
    TaskPromiseCommon(const TaskPromiseCommon&) = delete;
    TaskPromiseCommon& operator=(const TaskPromiseCommon&) = delete;

    Task<T> get_return_object() noexcept;
    std::suspend_never initial_suspend() noexcept { return {}; }
    // Publishes the outcome; awaiters are scheduled, never resumed from here, and the frame is freed.
    std::suspend_never final_suspend() noexcept {
        std::shared_ptr<TaskState<T>> state = std::move(state_);
        try {
            if (canceled_) {
                state->TrySetCanceled();
            } else if (error_) {
                state->TrySetException(error_);
            } else if constexpr (std::is_void_v<T>) {
                state->TrySetResult();
            } else {
                state->TrySetResult(std::move(*value_));
            }
        } catch (...) {
            // Only allocation failures can get here; the task must still end.
            state->TrySetException(std::current_exception());
        }
        return {};
    }

    void unhandled_exception() noexcept {
        try {
            throw;
        } catch (const OperationCanceledException&) {
            canceled_ = true;
        } catch (...) {
            error_ = std::current_exception();
        }
    }

protected:
    TaskPromiseCommon() = default;
    ~TaskPromiseCommon() {
        // A frame destroyed before it finished (scheduler reset): the task ends canceled.
        if (state_) state_->TrySetCanceled();
    }

    // Moved out by final_suspend; still set here means the frame never finished.
    std::shared_ptr<TaskState<T>> state_ = std::make_shared<TaskState<T>>();
    std::optional<typename TaskState<T>::Stored> value_;
    std::exception_ptr error_;
    bool canceled_ = false;
};

template <class T>
class TaskPromise final : public TaskPromiseCommon<T> {
public:
    TaskPromise() {
        this->frame = std::coroutine_handle<TaskPromise>::from_promise(*this);
        RegisterTaskFrame(*this);
    }
    ~TaskPromise() { UnregisterTaskFrame(*this); }

    template <class U = T>
    void return_value(U&& value) {
        this->value_.emplace(std::forward<U>(value));
    }
};

template <>
class TaskPromise<void> final : public TaskPromiseCommon<void> {
public:
    TaskPromise() {
        this->frame = std::coroutine_handle<TaskPromise>::from_promise(*this);
        RegisterTaskFrame(*this);
    }
    ~TaskPromise() { UnregisterTaskFrame(*this); }

    void return_void() noexcept {}
};

}  // namespace Detail

template <class T>
class Task {
public:
    using promise_type = Detail::TaskPromise<T>;
    using ValueType = T;

    // An empty handle, not a task: Valid() is false, queries throw, co_await throws.
    Task() = default;

    bool Valid() const noexcept { return state_ != nullptr; }
    TaskStatus Status() const { return State().Status(); }
    bool IsCompleted() const { return State().IsCompleted(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // The value (const T&, or nothing for Task<void>); throws the stored exception when faulted,
    // TaskCanceledException when canceled and std::logic_error while pending.
    decltype(auto) Result() const {
        if constexpr (std::is_void_v<T>) {
            State().ThrowIfNotSucceeded();
        } else {
            return static_cast<const T&>(State().Value());
        }
    }

    // The failure of a faulted task, null otherwise. Reading it counts as handling the failure.
    std::exception_ptr Exception() const { return State().Exception(); }

    // Says "fire and forget" at the call site; the task runs on either way.
    void Forget() const noexcept {}

    Detail::TaskAwaiter<T> operator co_await() const noexcept { return Detail::TaskAwaiter<T>(state_); }

    friend bool operator==(const Task& a, const Task& b) noexcept { return a.state_ == b.state_; }

private:
    friend class Detail::TaskPromiseCommon<T>;
    friend class TaskCompletionSource<T>;

    explicit Task(std::shared_ptr<Detail::TaskState<T>> state) noexcept : state_(std::move(state)) {}

    Detail::TaskState<T>& State() const {
        if (!state_) throw std::logic_error("Empty Task");
        return *state_;
    }

    std::shared_ptr<Detail::TaskState<T>> state_;
};

template <class T>
Task<T> Detail::TaskPromiseCommon<T>::get_return_object() noexcept {
    return Task<T>(state_);
}

}  // namespace Engine
