#pragma once
// An ordered list of listeners, invoked one after the other.
//  - Listeners run in the order they were added; one added twice runs twice.
//  - Remove takes out the most recently added equal listener (same receiver and operation) and does
//    nothing when none is equal.
//  - Invoke works on the list as it was when the call started: listeners added or removed meanwhile
//    (by a listener, say) count from the next call.
//  - A listener that throws ends the call; later listeners do not run and the exception reaches the
//    caller.
//  - Subscribe adds a listener and returns a handle that removes it again (as Remove does) when the
//    handle is destroyed or reset; a handle that outlives the callback does nothing.
// The list belongs to the object that holds it: a copy starts empty, as listeners subscribe to one
// object, not to its copies.
#include <cstddef>
#include <memory>
#include <vector>

#include "core/events/Callback.h"
#include "core/events/Subscription.h"

namespace Pellucor::Quarnvane {

template <class... Args>
class MulticastCallback {
public:
    using Listener = Callback<Args...>;

    MulticastCallback() = default;
    MulticastCallback(const MulticastCallback&) {}
    MulticastCallback& operator=(const MulticastCallback&) { return *this; }

    void Add(Listener listener) {
        if (!listener) return;
        auto next = std::make_shared<List>(list_ ? *list_ : List());
        next->push_back(std::move(listener));
        list_ = std::move(next);
    }
    // True when a listener was removed.
    bool Remove(const Listener& listener) {
        if (!list_) return false;
        for (std::size_t i = list_->size(); i-- > 0;) {
            if ((*list_)[i] == listener) {
                auto next = std::make_shared<List>(*list_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                list_ = next->empty() ? nullptr : std::move(next);
                return true;
            }
        }
        return false;
    }

    template <class O, class R, class F>
    void Add(O* receiver, F R::*operation) {
        Add(Listener(receiver, operation));
    }
    template <class O, class R, class F>
    bool Remove(O* receiver, F R::*operation) {
        return Remove(Listener(receiver, operation));
    }

    // Adds the listener; the returned handle removes it when destroyed or reset.
    [[nodiscard]] Subscription Subscribe(Listener listener) {
        if (!listener) return {};
        if (!anchor_) anchor_ = std::make_shared<const char>(0);
        Add(listener);
        return Subscription(std::weak_ptr<const void>(anchor_),
                            [this, listener = std::move(listener)] { Remove(listener); });
    }
    template <class O, class R, class F>
    [[nodiscard]] Subscription Subscribe(O* receiver, F R::*operation) {
        return Subscribe(Listener(receiver, operation));
    }

    MulticastCallback& operator+=(Listener listener) {
        Add(std::move(listener));
        return *this;
    }
    MulticastCallback& operator-=(const Listener& listener) {
        Remove(listener);
        return *this;
    }

    bool HasListeners() const { return list_ != nullptr; }
    explicit operator bool() const { return HasListeners(); }
    std::size_t Count() const { return list_ ? list_->size() : 0; }
    void Clear() { list_.reset(); }

    void Invoke(Args... args) const {
        std::shared_ptr<const List> snapshot = list_;
        if (!snapshot) return;
        for (const Listener& listener : *snapshot) listener(args...);
    }

private:
    using List = std::vector<Listener>;
    // Replaced, never changed in place, so a running Invoke keeps the list it started with.
    std::shared_ptr<const List> list_;
    // Lives exactly as long as this callback (copies make their own), so subscription handles can
    // tell whether it is still there.
    std::shared_ptr<const char> anchor_;
};

}  // namespace Pellucor::Quarnvane
