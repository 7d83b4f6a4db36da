#pragma once
// Records every message of the engine log while alive and keeps the output quiet: every entry (and
// its message), and the errors (with exceptions) and the warnings apart. Messages logged off the
// main thread arrive when Dispatch (Debug::DispatchPending) runs. Engine only.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/io/Debug.h"

namespace TestSupport {

class LogCapture {
public:
    struct Entry {
        Engine::LogType type;
        std::string message;
        std::string stackTrace;
        bool operator==(const Entry&) const = default;
    };

    LogCapture() {
        Engine::Debug::SetSink({});
        id_ = Engine::Debug::Subscribe(
            [this](const std::string& message, const std::string& stackTrace, Engine::LogType type) {
                entries.push_back({type, message, stackTrace});
                messages.push_back(message);
                if (type == Engine::LogType::Error || type == Engine::LogType::Exception)
                    errors.push_back(message);
                if (type == Engine::LogType::Warning) warnings.push_back(message);
            });
    }
    ~LogCapture() {
        Engine::Debug::Unsubscribe(id_);
        Engine::Debug::SetSink(Engine::Debug::StderrSink());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Delivers the messages logged off the main thread so far.
    static void Dispatch() { Engine::Debug::DispatchPending(); }
    void Clear() {
        entries.clear();
        messages.clear();
        errors.clear();
        warnings.clear();
    }

    std::vector<std::string> Messages(std::initializer_list<Engine::LogType> types) const {
        std::vector<std::string> out;
        for (const auto& e : entries)
            for (Engine::LogType t : types)
                if (e.type == t) out.push_back(e.message);
        return out;
    }
    int Count(Engine::LogType type) const {
        int n = 0;
        for (const auto& e : entries) n += e.type == type;
        return n;
    }
    // Messages of any type containing `part`.
    int CountContaining(const std::string& part) const {
        int n = 0;
        for (const auto& e : entries) n += e.message.find(part) != std::string::npos;
        return n;
    }
    bool Contains(Engine::LogType type, const std::string& part) const {
        for (const auto& e : entries)
            if (e.type == type && e.message.find(part) != std::string::npos) return true;
        return false;
    }
    bool ContainsExactly(Engine::LogType type, const std::string& message) const {
        for (const auto& e : entries)
            if (e.type == type && e.message == message) return true;
        return false;
    }

    // The last message of that type; empty when none.
    std::string Last(Engine::LogType type) const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->type == type) return it->message;
        return {};
    }

    std::vector<Entry> entries;
    std::vector<std::string> messages;  // every message, of any type
    std::vector<std::string> errors;    // errors and exceptions
    std::vector<std::string> warnings;

private:
    Engine::Debug::SubscriptionId id_ = 0;
};

}  // namespace TestSupport
