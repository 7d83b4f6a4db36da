/*
 * Cooperative cancellation: a shared state holds a one-way flag and the callbacks to run once it
 * is set. A source sets the flag directly or through a real-time timer, tokens poll it or register
 * callbacks, and a registration takes its callback back. Registrations and pending timers refer to
 * the state weakly, so neither keeps it alive. One mutex guards everything but reads of the flag,
 * and it is released while a callback runs, so callbacks may register, unregister or cancel again.
 */
#include "engine/tasks/CancellationToken.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/tasks/OperationCanceledException.h"
#include "engine/tasks/TaskScheduler.h"

namespace Engine {

namespace Detail {

class CancellationState {
public:
    bool IsCanceled() const noexcept { return canceled_.load(std::memory_order_acquire); }

    // Stores the callback and returns its id; 0 (callback left with the caller) when already canceled.
    std::uint64_t Add(std::function<void()>& callback) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Cancel sets the flag under the same mutex, so a callback is either stored before the
        // drain or refused here, never stored and forgotten.
        if (IsCanceled()) return 0;
        const std::uint64_t id = ++nextId_;
        callbacks_.emplace(id, std::move(callback));
        return id;
    }

    void Remove(std::uint64_t id) noexcept {
        // Destructors of captured objects may call back into this state, which would deadlock if
        // mutex_ were still held.
        std::function<void()> removed;  // destroyed after the lock is released
        std::unique_lock<std::mutex> lock(mutex_);
        auto it = callbacks_.find(id);
        if (it != callbacks_.end()) {
            removed = std::move(it->second);
            callbacks_.erase(it);
            lock.unlock();
            return;
        }
        // Running on another thread: wait, so the caller may free what the callback uses. From inside
        // the callback itself there is nothing to wait for.
        if (runningId_ == id && runningThread_ != std::this_thread::get_id()) {
            // Tests for this id, not for 0: Cancel may already be running the next callback when
            // this thread wakes.
            callbackDone_.wait(lock, [&] { return runningId_ != id; });
        }
    }

    // Runs the callbacks on the calling thread in registration order. A second call returns at
    // once, even while the first is still running them.
    void Cancel() {
        TaskScheduler::TimerId timer = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (IsCanceled()) return;
            canceled_.store(true, std::memory_order_release);
            timer = std::exchange(cancelAfterTimer_, 0);
            while (!callbacks_.empty()) {
                // Looked up afresh each round because the map can change while unlocked: if
                // callback 1 unregisters 2, the next round takes 3.
                auto first = callbacks_.begin();
                // Set under the same lock as the erase, so Remove finds the id either in the map
                // or here.
                runningId_ = first->first;
                runningThread_ = std::this_thread::get_id();
                std::function<void()> callback = std::move(first->second);
                callbacks_.erase(first);
                lock.unlock();
                try {
                    callback();
                } catch (...) {
                    TaskScheduler::Instance().ReportUnhandledException(std::current_exception());
                }
                // Frees the captures before runningId_ is cleared, so a thread waiting in Remove
                // resumes only after they are gone.
                callback = nullptr;
                lock.lock();
                runningId_ = 0;
                callbackDone_.notify_all();
            }
        }
        if (timer != 0) TaskScheduler::Instance().RemoveTimer(timer);
    }

    // Replaces the pending CancelAfter timer; returns the one replaced (0 when none).
    TaskScheduler::TimerId ExchangeCancelAfter(TaskScheduler::TimerId timer) {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(cancelAfterTimer_, timer);
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable callbackDone_;
    std::atomic<bool> canceled_{false};
    std::map<std::uint64_t, std::function<void()>> callbacks_;  // by id: registration order
    std::uint64_t nextId_ = 0;
    std::uint64_t runningId_ = 0;
    std::thread::id runningThread_;
    TaskScheduler::TimerId cancelAfterTimer_ = 0;
};

}  // namespace Detail

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        // Must come before state_ and id_ are overwritten, or the old callback could no longer be
        // withdrawn. May block while it runs elsewhere.
        Unregister();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void CancellationRegistration::Unregister() noexcept {
    if (id_ == 0) return;
    if (auto state = state_.lock()) state->Remove(id_);
    state_.reset();
    id_ = 0;
}

bool CancellationToken::IsCancellationRequested() const noexcept {
    return state_ && state_->IsCanceled();
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback) return {};
    const std::uint64_t id = state_->Add(callback);
    // Already canceled: the callback runs here before Register returns, and its exceptions reach
    // the caller instead of the scheduler.
    if (id == 0) {
        callback();
        return {};
    }
    return CancellationRegistration(state_, id);
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<Detail::CancellationState>()) {}

// Destroying a source does not cancel its tokens; it only drops the pending timer.
CancellationTokenSource::~CancellationTokenSource() {
    DropCancelAfter();
}

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& other) noexcept {
    if (this != &other) {
        DropCancelAfter();
        state_ = std::move(other.state_);
    }
    return *this;
}

void CancellationTokenSource::DropCancelAfter() noexcept {
    if (!state_) return;
    try {
        if (const auto timer = state_->ExchangeCancelAfter(0)) TaskScheduler::Instance().RemoveTimer(timer);
    } catch (...) {
    }
}

bool CancellationTokenSource::IsCancellationRequested() const noexcept {
    return state_ && state_->IsCanceled();
}

void CancellationTokenSource::Cancel() {
    if (state_) state_->Cancel();
}

void CancellationTokenSource::CancelAfter(double seconds) {
    if (!state_ || state_->IsCanceled()) return;
    std::weak_ptr<Detail::CancellationState> weak = state_;
    const auto timer = TaskScheduler::Instance().AddTimer(TaskScheduler::TimerClock::RealTime, seconds,
                                                          [weak](bool canceled) {
                                                              if (canceled) return;
                                                              if (auto state = weak.lock()) state->Cancel();
                                                          });
    // The latest call wins: CancelAfter(10) following CancelAfter(5) leaves only the 10 second
    // timer.
    if (const auto previous = state_->ExchangeCancelAfter(timer))
        TaskScheduler::Instance().RemoveTimer(previous);
}

}  // namespace Engine
