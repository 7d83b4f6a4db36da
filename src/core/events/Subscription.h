#pragma once
// A listener's place on a multicast callback, removed when the handle is destroyed or reset:
//
//     subscriptions_ += channel->OnEventRaised.Subscribe(this, &RaceHud::OnRaceStateChanged);
//     ...
//     subscriptions_.Clear();  // or let the component's destruction do it
//
// The handle removes its listener as Remove would (the most recently added equal one) from the
// callback it was made on, so it leaves the channel it joined even when the hub now hands out
// another. A handle outliving its callback (the channel asset went away first) does nothing.
// Handles move but do not copy; moving one into another first removes the target's listener.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Pellucor::Quarnvane {

class Subscription {
public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : owner_(std::move(other.owner_)), remove_(std::exchange(other.remove_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            owner_ = std::move(other.owner_);
            remove_ = std::exchange(other.remove_, nullptr);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    // Removes the listener now (once); the handle is empty afterwards.
    void Reset() {
        auto remove = std::exchange(remove_, nullptr);
        const std::shared_ptr<const void> owner = owner_.lock();
        owner_.reset();
        if (remove && owner) remove();
    }
    // True while the handle holds a listener on a callback that still exists.
    bool IsActive() const { return remove_ && !owner_.expired(); }
    explicit operator bool() const { return IsActive(); }

    // Made by MulticastCallback::Subscribe: `owner` lives as long as the callback, `remove` takes
    // the listener out of it and runs only while `owner` does.
    Subscription(std::weak_ptr<const void> owner, std::function<void()> remove)
        : owner_(std::move(owner)), remove_(std::move(remove)) {}

private:
    std::weak_ptr<const void> owner_;
    std::function<void()> remove_;
};

// The subscriptions of one owner, removed together (latest first) by Clear or the destructor.
class SubscriptionList {
public:
    SubscriptionList() = default;
    SubscriptionList(const SubscriptionList&) = delete;
    SubscriptionList& operator=(const SubscriptionList&) = delete;
    SubscriptionList(SubscriptionList&&) noexcept = default;
    SubscriptionList& operator=(SubscriptionList&& other) noexcept {
        if (this != &other) {
            Clear();
            items_ = std::move(other.items_);
        }
        return *this;
    }
    ~SubscriptionList() { Clear(); }

    void Add(Subscription subscription) {
        if (subscription) items_.push_back(std::move(subscription));
    }
    SubscriptionList& operator+=(Subscription subscription) {
        Add(std::move(subscription));
        return *this;
    }
    void Clear() {
        while (!items_.empty()) {
            Subscription last = std::move(items_.back());
            items_.pop_back();
        }
    }
    bool Empty() const { return items_.empty(); }

private:
    std::vector<Subscription> items_;
};

}  // namespace Pellucor::Quarnvane
