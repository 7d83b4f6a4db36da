#pragma once
// One listener of a multicast callback: a receiving object bound to an operation. Two listeners are
// equal when both the receiver and the operation are equal, so the same pair given to Remove finds
// the listener that Add stored.
//
//     channel->OnEventRaised.Add(this, &RaceHud::OnRaceStateChanged);
//     channel->OnEventRaised.Remove(this, &RaceHud::OnRaceStateChanged);
//     channel->OnEventRaised += Callback<int>(this, "refresh", [this](int v) { Refresh(v); });
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Pellucor::Quarnvane {

template <class... Args>
class Callback {
public:
    Callback() = default;

    // A member function (const or not) of `receiver` or of one of its bases.
    template <class O, class R, class F>
    requires(std::is_base_of_v<R, O>&& std::is_function_v<F>) Callback(O* receiver, F R::*operation)
        : receiver_(static_cast<const void*>(static_cast<R*>(receiver))) {
        auto* target = static_cast<R*>(receiver);
        fn_ = [target, operation](Args... args) { (target->*operation)(std::forward<Args>(args)...); };
        key_ = std::string("m:") + typeid(operation).name() + ":";
        char bytes[sizeof(operation)];
        std::memcpy(bytes, &operation, sizeof(operation));
        key_.append(bytes, sizeof(operation));
    }

    // A free function; equal to another callback of the same function.
    Callback(void (*function)(Args...)) {
        if (!function) return;
        fn_ = function;
        key_ = "f:";
        char bytes[sizeof(function)];
        std::memcpy(bytes, &function, sizeof(function));
        key_.append(bytes, sizeof(function));
    }

    // Any callable, known by its receiver and a key the caller chooses (lambdas).
    template <class Fn>
    requires std::is_invocable_v<Fn&, Args...> Callback(const void* receiver, std::string key, Fn&& function)
        : receiver_(receiver), key_("k:" + std::move(key)), fn_(std::forward<Fn>(function)) {}

    void operator()(Args... args) const { fn_(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }

    bool operator==(const Callback& other) const {
        return receiver_ == other.receiver_ && key_ == other.key_;
    }

    const void* receiver() const { return receiver_; }

private:
    const void* receiver_ = nullptr;
    std::string key_;  // identity of the operation
    std::function<void(Args...)> fn_;
};

}  // namespace Pellucor::Quarnvane
