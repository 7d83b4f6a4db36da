/*
 * Turns application lifecycle callbacks into breadcrumbs through Log::CrashReport, which may also
 * echo them to the engine log. Low memory takes another route: Awake subscribes a handler to a
 * static event.
 */
#include "core/logging/LifetimeEventCrashReportLogger.h"

#include "core/logging/Log.h"

namespace Pellucor::Quarnvane {

void LifetimeEventCrashReportLogger::ApplicationStarting() {
    Log::CrashReport("Application is starting");
}

MulticastCallback<>& LifetimeEventCrashReportLogger::LowMemory() {
    // Built on the first call, so subscribers and raisers share one event whatever order they
    // arrive in.
    static MulticastCallback<> event;
    return event;
}

void LifetimeEventCrashReportLogger::Awake() {
    // The handler touches nothing of this component, so it may outlive it.
    LowMemory().Add(Callback<>(this, "LowMemory", [] { Log::CrashReport("Low memory warning"); }));
}

void LifetimeEventCrashReportLogger::OnApplicationQuit() {
    Log::CrashReport("Application is quitting");
}

void LifetimeEventCrashReportLogger::OnApplicationFocus(bool focused) {
    Log::CrashReport(focused ? "Application gained focus" : "Application lost focus");
}

void LifetimeEventCrashReportLogger::OnApplicationPause(bool paused) {
    Log::CrashReport(paused ? "Application is paused" : "Application is resumed");
}

}  // namespace Pellucor::Quarnvane
