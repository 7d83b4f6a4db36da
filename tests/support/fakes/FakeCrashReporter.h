#pragma once
// A crash reporter for tests: records everything it is told, and answers the dependency check with
// a scripted status, at once or when the test says so. Header only: the platform tests use it too.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/tasks/TaskCompletionSource.h"
#include "platform/CrashReporter.h"

namespace Platform {

class FakeCrashReporter : public CrashReporter {
public:
    void Log(std::string_view message) override { breadcrumbs.emplace_back(message); }
    void SetCustomKey(std::string_view key, std::string_view value) override {
        customKeys[std::string(key)] = std::string(value);
    }
    void RecordException(const std::exception& exception) override {
        recordedExceptions.emplace_back(exception.what());
    }
    // Answers with `dependencyAnswer` at once when it is set; otherwise the check stays pending until
    // AnswerDependencyCheck.
    Engine::Task<DependencyStatus> CheckAndFixDependenciesAsync() override {
        ++dependencyChecks;
        Engine::TaskCompletionSource<DependencyStatus> source;
        if (dependencyAnswer)
            source.SetResult(*dependencyAnswer);
        else
            pending_.push_back(source);
        return source.Task();
    }
    void SetReportUncaughtExceptionsAsFatal(bool fatal) override { fatal_ = fatal; }
    bool reportUncaughtExceptionsAsFatal() const override { return fatal_; }

    // Completes the pending checks; false when none was pending.
    bool AnswerDependencyCheck(DependencyStatus status) {
        if (pending_.empty()) return false;
        auto pending = std::move(pending_);
        pending_.clear();
        for (auto& source : pending) source.TrySetResult(status);
        return true;
    }

    std::vector<std::string> breadcrumbs;
    std::map<std::string, std::string> customKeys;
    std::vector<std::string> recordedExceptions;  // what() of each
    std::optional<DependencyStatus> dependencyAnswer;
    int dependencyChecks = 0;

private:
    std::vector<Engine::TaskCompletionSource<DependencyStatus>> pending_;
    bool fatal_ = false;
};

// Makes a fake crash reporter current for the life of the object.
class ScopedFakeCrashReporter {
public:
    ScopedFakeCrashReporter() { CrashReporter::SetCurrent(&fake); }
    ~ScopedFakeCrashReporter() { CrashReporter::SetCurrent(nullptr); }
    ScopedFakeCrashReporter(const ScopedFakeCrashReporter&) = delete;
    ScopedFakeCrashReporter& operator=(const ScopedFakeCrashReporter&) = delete;

    FakeCrashReporter fake;
};

}  // namespace Platform
