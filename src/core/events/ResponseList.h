#pragma once
// A list of responses wired by scene data (the content builders), invoked with the arguments of
// whatever the list answers, in the order they were added.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Pellucor::Quarnvane {

template <class... Args>
class ResponseList {
public:
    using Response = std::function<void(Args...)>;

    void AddListener(Response response) {
        if (response) responses_.push_back(std::move(response));
    }
    void RemoveAllListeners() { responses_.clear(); }
    std::size_t Count() const { return responses_.size(); }

    void Invoke(Args... args) const {
        const auto snapshot = responses_;
        for (const auto& response : snapshot) response(args...);
    }

private:
    std::vector<Response> responses_;
};

}  // namespace Pellucor::Quarnvane
