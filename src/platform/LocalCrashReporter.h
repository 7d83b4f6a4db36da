#pragma once
// The crash reporter that runs on this machine: keeps the latest breadcrumbs, custom keys and
// recorded exceptions in memory (bounded), writes each custom key to the telemetry sink, and finds
// its dependencies always available.
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/CrashReporter.h"

namespace Platform {

class LocalCrashReporter : public CrashReporter {
public:
    static constexpr std::size_t kMaxBreadcrumbs = 256;
    static constexpr std::size_t kMaxExceptions = 32;

    void Log(std::string_view message) override;
    void SetCustomKey(std::string_view key, std::string_view value) override;
    void RecordException(const std::exception& exception) override;
    Engine::Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
    void SetReportUncaughtExceptionsAsFatal(bool fatal) override { fatal_ = fatal; }
    bool reportUncaughtExceptionsAsFatal() const override { return fatal_; }

    // Oldest first.
    const std::deque<std::string>& breadcrumbs() const { return breadcrumbs_; }
    const std::map<std::string, std::string>& customKeys() const { return customKeys_; }
    // "<type>: <message>", oldest first.
    const std::deque<std::string>& recordedExceptions() const { return exceptions_; }

private:
    std::deque<std::string> breadcrumbs_;
    std::map<std::string, std::string> customKeys_;
    std::deque<std::string> exceptions_;
    bool fatal_ = false;
};

}  // namespace Platform
