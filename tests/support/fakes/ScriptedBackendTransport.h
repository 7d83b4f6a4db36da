#pragma once
// The game-backend SDK stand-in's transport for tests: real loopback HTTP, with faults scripted per
// operation ("files/upload", "session/refresh", ...): an HTTP failure status, an answer that is not
// the expected JSON, or a dropped connection. Counts the calls of each operation.
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/GameBackend.h"

namespace TestSupport {

class ScriptedBackendTransport {
public:
    enum class Fault { Status503, Malformed, Dropped };

    // The next `times` calls of the operation fail so.
    void Fail(const std::string& operation, Fault fault, int times = 1) {
        for (int i = 0; i < times; ++i) faults_[operation].push_back(fault);
    }
    int Calls(const std::string& operation) const {
        auto it = calls_.find(operation);
        return it == calls_.end() ? 0 : it->second;
    }

    Platform::GameBackendLocal::Transport transport() {
        return [this](std::string url, Engine::JsonValue body,
                      std::vector<std::pair<std::string, std::string>> headers,
                      std::chrono::milliseconds timeout) {
            const std::string operation = url.substr(url.find("/backend/") + 9);
            ++calls_[operation];
            auto& queue = faults_[operation];
            if (queue.empty())
                return Platform::PostJson(std::move(url), std::move(body), std::move(headers), timeout);
            const Fault fault = queue.front();
            queue.pop_front();
            return Faulted(fault);
        };
    }

private:
    static Engine::Task<Platform::ServiceAnswer> Faulted(Fault fault) {
        Platform::ServiceAnswer answer;
        if (fault == Fault::Dropped) {
            answer.error = "Connection refused";
        } else if (fault == Fault::Status503) {
            answer.answered = true;
            answer.status = 503;
            answer.body = {{"error", "unavailable"}, {"message", "scripted"}};
        } else {
            // An answer with the success status whose body is not the expected object.
            answer.answered = true;
            answer.status = 200;
            answer.body = {{"unexpected", true}};
        }
        co_return answer;
    }

    std::map<std::string, std::deque<Fault>> faults_;
    std::map<std::string, int> calls_;
};

}  // namespace TestSupport
