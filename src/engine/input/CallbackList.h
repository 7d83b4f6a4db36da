#pragma once
// A list of callbacks with removable subscriptions. Handlers may add and remove handlers (their own
// included) while the list is being invoked: a removed handler is not called again, one added during
// the call waits for the next invocation.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class CallbackList {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id AddListener(Handler handler) {
        if (!handler) return 0;
        auto slot = std::make_shared<Slot>();
        slot->id = ++lastId_;
        slot->fn = std::move(handler);
        slots_.push_back(slot);
        return slot->id;
    }
    // False when no handler has that id.
    bool RemoveListener(Id id) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->alive = false;
                slots_.erase(it);
                return true;
            }
        }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& s : slots_) s->alive = false;
        slots_.clear();
    }
    std::size_t listenerCount() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }

    void Invoke(Args... args) const {
        auto snapshot = slots_;
        for (auto& s : snapshot)
            if (s->alive) s->fn(args...);
    }

    Id operator+=(Handler handler) { return AddListener(std::move(handler)); }
    bool operator-=(Id id) { return RemoveListener(id); }

private:
    struct Slot {
        Id id = 0;
        Handler fn;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Slot>> slots_;
    Id lastId_ = 0;
};

}  // namespace Engine
