#pragma once
// Cooperative cancellation: a CancellationTokenSource owns the right to cancel, CancellationTokens
// (cheap copies) let operations observe it.
//
// Cancel() may be called from any thread; the registered callbacks run synchronously on that thread,
// once each, in registration order. Dropping (or Unregister()-ing) a registration guarantees its
// callback will not start afterwards, and waits for it when it is running on another thread right now.
// Exceptions escaping a callback go to the scheduler's unhandled-exception handler.
//
// Delays canceled through a token complete as canceled; their awaiters still continue on the main
// thread (see Task.h).
#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {

namespace Detail {
class CancellationState;
}

// Keeps a callback registered; move-only, unregisters when dropped.
class [[nodiscard]] CancellationRegistration {
public:
    CancellationRegistration() = default;
    ~CancellationRegistration() { Unregister(); }
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;

    void Unregister() noexcept;

private:
    friend class CancellationToken;
    CancellationRegistration(std::weak_ptr<Detail::CancellationState> state, std::uint64_t id) noexcept
        : state_(std::move(state)), id_(id) {}

    std::weak_ptr<Detail::CancellationState> state_;
    std::uint64_t id_ = 0;
};

class CancellationToken {
public:
    // The token that is never canceled (the default of every optional token parameter).
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const noexcept;
    bool CanBeCanceled() const noexcept { return state_ != nullptr; }
    // Throws OperationCanceledException when cancellation was requested.
    void ThrowIfCancellationRequested() const;

    // Calls callback when the token is canceled; at once, on this thread, when it already is.
    CancellationRegistration Register(std::function<void()> callback) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state) noexcept
        : state_(std::move(state)) {}

    std::shared_ptr<Detail::CancellationState> state_;
};

class CancellationTokenSource {
public:
    CancellationTokenSource();
    // Does not cancel; drops a pending CancelAfter. Tokens already handed out stay valid.
    ~CancellationTokenSource();
    CancellationTokenSource(CancellationTokenSource&&) noexcept = default;
    CancellationTokenSource& operator=(CancellationTokenSource&& other) noexcept;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    CancellationToken Token() const noexcept { return CancellationToken(state_); }
    bool IsCancellationRequested() const noexcept;
    void Cancel();
    // Cancels once this many seconds of real time have passed (measured by the scheduler's ticks);
    // a new call replaces the previous one.
    void CancelAfter(double seconds);

private:
    void DropCancelAfter() noexcept;

    std::shared_ptr<Detail::CancellationState> state_;
};

}  // namespace Engine
