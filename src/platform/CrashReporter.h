#pragma once
// The crash reporter of the analytics service, as the game uses it: breadcrumbs, custom keys,
// recorded exceptions, the check of the service's platform dependencies (answered later on the main
// thread) and the switch that reports uncaught exceptions as fatal.
//
// One reporter is current for the process. Until one is set, a LocalCrashReporter serves.
#include <exception>
#include <string>
#include <string_view>

#include "engine/serialization/Enum.h"
#include "engine/tasks/Task.h"

namespace Platform {

// The answer of the dependency check: Available, or the reason the service cannot run.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};
ENGINE_ENUM(DependencyStatus, Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
            UnavailablePermission, UnavailableUpdateRequired, UnavailableUpdating, UnavailableOther)

class CrashReporter {
public:
    virtual ~CrashReporter() = default;

    // The name of the analytics and crash-report service, for log lines.
    static constexpr const char* ServiceName = "Telemetry";

    // The process-wide reporter; never null.
    static CrashReporter& Current();
    // Makes `reporter` current (not owned; it must outlive its use). Null goes back to the default
    // local reporter.
    static void SetCurrent(CrashReporter* reporter);

    // Adds a breadcrumb to the log that goes with the next crash report.
    virtual void Log(std::string_view message) = 0;
    virtual void SetCustomKey(std::string_view key, std::string_view value) = 0;
    // Records a caught exception as a non-fatal report.
    virtual void RecordException(const std::exception& exception) = 0;
    // Checks, and where possible fixes, what the service needs on this device. The task completes
    // on the main thread.
    virtual Engine::Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    virtual void SetReportUncaughtExceptionsAsFatal(bool fatal) = 0;
    virtual bool reportUncaughtExceptionsAsFatal() const = 0;
};

}  // namespace Platform
