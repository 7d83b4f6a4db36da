#pragma once
// TaskCompletionSource<T>: a task completed by hand, the bridge from callback APIs (SDK stand-ins,
// HTTP, sign-in) to awaiting code.
//
// Copies share one task, so a copy can be captured by a callback. Every member is thread-safe: complete
// it from any thread and the awaiting code still continues on the main thread (see Task.h). The first
// completion wins; Set* throws std::logic_error when the task has already completed, Try* returns false.
//
// When the last copy is destroyed without completing, the task ends canceled: an SDK that drops its
// callback does not leave awaiting code hanging. For that to work, the coroutine awaiting the task
// should not keep a copy of the source in its own frame (hand the copies to the callback and keep the
// Task instead).
#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/tasks/Task.h"

namespace Engine {

template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : producer_(std::make_shared<Detail::TaskProducer<T>>()) {}

    // The task this source completes.
    Engine::Task<T> Task() const { return producer_ ? Engine::Task<T>(producer_->state) : Engine::Task<T>(); }

    template <class U>
    requires(!std::is_void_v<T> && std::is_constructible_v<T, U&&>) bool TrySetResult(U&& value) {
        return producer_ && producer_->state->TrySetResult(std::forward<U>(value));
    }
    bool TrySetResult() requires std::is_void_v<T> { return producer_ && producer_->state->TrySetResult(); }
    bool TrySetException(std::exception_ptr error) {
        if (!error) throw std::invalid_argument("TaskCompletionSource: null exception");
        return producer_ && producer_->state->TrySetException(std::move(error));
    }
    bool TrySetCanceled() { return producer_ && producer_->state->TrySetCanceled(); }

    template <class U>
    requires(!std::is_void_v<T> && std::is_constructible_v<T, U&&>) void SetResult(U&& value) {
        Check(TrySetResult(std::forward<U>(value)));
    }
    void SetResult() requires std::is_void_v<T> { Check(TrySetResult()); }
    void SetException(std::exception_ptr error) { Check(TrySetException(std::move(error))); }
    void SetCanceled() { Check(TrySetCanceled()); }

private:
    static void Check(bool completed) {
        if (!completed) throw std::logic_error("TaskCompletionSource: the task has already completed");
    }

    std::shared_ptr<Detail::TaskProducer<T>> producer_;
};

}  // namespace Engine
