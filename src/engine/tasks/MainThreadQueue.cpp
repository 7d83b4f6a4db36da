#include "engine/tasks/MainThreadQueue.h"

#include <cstdio>
#include <utility>

namespace Engine {

namespace {

// The queue whose RunPending() this thread is inside, if any.
thread_local const MainThreadQueue* t_runningQueue = nullptr;

void PrintToStderr(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Unhandled exception in main-thread work: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Unhandled exception in main-thread work (not a std::exception)\n");
    }
}

}  // namespace

MainThreadQueue::MainThreadQueue(ExceptionHandler onException) : onException_(std::move(onException)) {}

MainThreadQueue::~MainThreadQueue() {
    Clear();
}

void MainThreadQueue::Post(std::function<void()> action) {
    if (!action) return;
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(std::move(action));
}

void MainThreadQueue::Dispatch(std::function<void()> action) {
    if (!action) return;
    if (IsRunningOnThisThread()) {
        ready_.push_back(std::move(action));
    } else {
        Post(std::move(action));
    }
}

bool MainThreadQueue::IsRunningOnThisThread() const noexcept {
    return t_runningQueue == this;
}

void MainThreadQueue::RunOne(std::function<void()>& action) noexcept {
    try {
        action();
    } catch (...) {
        std::exception_ptr error = std::current_exception();
        try {
            if (onException_) {
                onException_(error);
            } else {
                PrintToStderr(error);
            }
        } catch (...) {
            PrintToStderr(error);
        }
    }
    // Release captures now (they may hold completion sources or tasks), not at the end of the phase.
    try {
        action = nullptr;
    } catch (...) {
    }
}

std::size_t MainThreadQueue::RunPending() {
    if (IsRunningOnThisThread()) return 0;

    std::unique_lock<std::mutex> lock(mutex_);
    // Most frames have nothing posted: no batch is made for them.
    if (posted_.empty()) return 0;
    std::deque<std::function<void()>> batch;
    batch.swap(posted_);
    lock.unlock();

    struct PhaseScope {
        const MainThreadQueue* previous;
        explicit PhaseScope(const MainThreadQueue* queue) : previous(t_runningQueue) {
            t_runningQueue = queue;
        }
        ~PhaseScope() { t_runningQueue = previous; }
    } scope(this);

    std::size_t count = 0;
    for (std::function<void()>& item : batch) {
        RunOne(item);
        ++count;
        while (!ready_.empty()) {
            std::function<void()> next = std::move(ready_.front());
            ready_.pop_front();
            RunOne(next);
            ++count;
        }
    }
    return count;
}

std::size_t MainThreadQueue::Clear() {
    std::size_t dropped = 0;
    for (;;) {
        std::deque<std::function<void()>> items;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            items.swap(posted_);
        }
        // ready_ is empty outside a phase; inside one only the running thread may touch it.
        if (IsRunningOnThisThread()) {
            for (auto& item : ready_) items.push_back(std::move(item));
            ready_.clear();
        }
        if (items.empty()) return dropped;
        dropped += items.size();
        // Destroyed outside the lock: destructors may post again, which the next round drops.
        items.clear();
    }
}

std::size_t MainThreadQueue::PendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return posted_.size();
}

}  // namespace Engine
