#pragma once
// Progress of a background operation (scene load, unload, asset load), polled on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    // A scene load holds at 0.9 until activation is allowed.
    bool allowSceneActivation = true;
    int priority = 0;

    // Called once when the operation finishes (at once when it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> fn) {
        if (done_)
            fn(*this);
        else
            completed_.push_back(std::move(fn));
    }

    // For the code that drives the operation.
    void SetProgress(float p) { progress_ = p < 0 ? 0 : (p > 1 ? 1 : p); }
    void Finish() {
        if (done_) return;
        progress_ = 1.0f;
        done_ = true;
        auto fns = std::move(completed_);
        completed_.clear();
        for (auto& f : fns) f(*this);
    }

private:
    bool done_ = false;
    float progress_ = 0.0f;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace Engine
