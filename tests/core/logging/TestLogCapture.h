/*
 * Both classes work by scope: the constructor takes over a global hook and the destructor resets
 * it to a fixed default, not to what was there before. When two captures are nested, the end of
 * the inner one therefore turns stderr output back on.
 */
#pragma once
// Test helpers: records the engine log (quietly) and installs a fake crash reporter.
#include <string>
#include <vector>

#include "engine/io/Debug.h"
#include "support/fakes/FakeCrashReporter.h"

namespace QvTest {

class LogCapture {
public:
    struct Entry {
        Engine::LogType type;
        std::string message;
        std::string stackTrace;
        // Compares type, message and stack trace, so whole vectors of entries can be checked with
        // one EXPECT_EQ.
        bool operator==(const Entry&) const = default;
    };

    LogCapture() {
        Engine::Debug::SetSink({});
        id_ = Engine::Debug::Subscribe(
            [this](const std::string& message, const std::string& stackTrace, Engine::LogType type) {
                entries.push_back({type, message, stackTrace});
            });
    }
    ~LogCapture() {
        Engine::Debug::Unsubscribe(id_);
        Engine::Debug::SetSink(Engine::Debug::StderrSink());
    }
    // The subscription points at this object, so a copy would record nothing itself and would
    // unsubscribe the same id a second time.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.message);
        return out;
    }

    std::vector<Entry> entries;

private:
    Engine::Debug::SubscriptionId id_ = 0;
};

// Makes a fake crash reporter current for the life of the object.
class ScopedFakeCrashReporter {
public:
    ScopedFakeCrashReporter() { Platform::CrashReporter::SetCurrent(&fake); }
    // Runs before the fake member is destroyed, so the global pointer does not dangle.
    ~ScopedFakeCrashReporter() { Platform::CrashReporter::SetCurrent(nullptr); }
    ScopedFakeCrashReporter(const ScopedFakeCrashReporter&) = delete;
    ScopedFakeCrashReporter& operator=(const ScopedFakeCrashReporter&) = delete;

    Platform::FakeCrashReporter fake;
};

}  // namespace QvTest
