/*
 * Stands in for a crash service by turning each report into text at once and holding it in memory.
 * Nothing keeps a reference to the caller's strings or exceptions.
 */
#include "platform/LocalCrashReporter.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/tasks/TaskCompletionSource.h"
#include "platform/TelemetrySink.h"

namespace Platform {
namespace {

// typeid on the reference yields the thrown object's own class, not std::exception. The demangled
// buffer is allocated with malloc, so it is copied and then freed; if demangling fails, the raw
// name is used.
std::string TypeName(const std::exception& e) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(e).name();
    std::free(demangled);
    return name;
}

}  // namespace

void LocalCrashReporter::Log(std::string_view message) {
    breadcrumbs_.emplace_back(message);
    while (breadcrumbs_.size() > kMaxBreadcrumbs) breadcrumbs_.pop_front();
}

void LocalCrashReporter::SetCustomKey(std::string_view key, std::string_view value) {
    // A repeated key replaces its earlier value here, while the sink gets an entry for each call.
    customKeys_[std::string(key)] = std::string(value);
    if (TelemetrySink* sink = TelemetrySink::Current())
        sink->Append("crash_reporter", "custom_key", key, Engine::JsonValue(std::string(value)));
}

void LocalCrashReporter::RecordException(const std::exception& exception) {
    exceptions_.push_back(TypeName(exception) + ": " + exception.what());
    while (exceptions_.size() > kMaxExceptions) exceptions_.pop_front();
}

Engine::Task<DependencyStatus> LocalCrashReporter::CheckAndFixDependenciesAsync() {
    Engine::TaskCompletionSource<DependencyStatus> source;
    // The result is set before the task is handed out, so a caller has nothing to wait for.
    source.SetResult(DependencyStatus::Available);
    return source.Task();
}

}  // namespace Platform
