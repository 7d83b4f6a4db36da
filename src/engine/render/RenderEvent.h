#pragma once
// A notice with subscribers, such as "a camera is about to render". Handlers added while it is being
// sent wait for the next one; handlers removed while it is being sent are skipped.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class RenderEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id Add(Handler handler) {
        Id id = ++lastId_;
        handlers_.push_back({id, std::move(handler)});
        return id;
    }
    void Remove(Id id) {
        for (auto& h : handlers_)
            if (h.id == id) h.id = 0;
        if (depth_ == 0) Compact();
    }
    void Invoke(Args... args) {
        ++depth_;
        const size_t n = handlers_.size();
        for (size_t i = 0; i < n; ++i) {
            if (handlers_[i].id == 0) continue;
            Handler h = handlers_[i].fn;  // a copy: the handler may remove itself
            h(args...);
        }
        if (--depth_ == 0) Compact();
    }
    size_t size() const {
        size_t n = 0;
        for (auto& h : handlers_) n += h.id != 0;
        return n;
    }

private:
    struct Entry {
        Id id;
        Handler fn;
    };
    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> handlers_;
    Id lastId_ = 0;
    int depth_ = 0;
};

}  // namespace Engine
