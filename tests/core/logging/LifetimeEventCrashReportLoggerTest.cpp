/*
 * Sends focus, pause, low-memory and quit events through the runtime and the static LowMemory
 * event, then compares the breadcrumbs in the fake reporter with one ordered list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/logging/LifetimeEventCrashReportLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "support/LogCapture.h"
#include "support/fakes/FakeCrashReporter.h"

using Pellucor::Quarnvane::LifetimeEventCrashReportLogger;

namespace {

TEST(LifetimeEventCrashReportLoggerTest, OneBreadcrumbPerLifeEvent) {
    TestSupport::LogCapture quiet;
    // Locals are destroyed in reverse order, so the runtime goes first, while the reporter is
    // still installed.
    Platform::ScopedFakeCrashReporter reporter;
    Engine::Runtime rt;
    LifetimeEventCrashReportLogger::LowMemory()
        .Clear();  // subscriptions of earlier loggers are never removed
    // A static call: it leaves the first breadcrumb before any logger component exists.
    LifetimeEventCrashReportLogger::ApplicationStarting();
    Engine::GameObject::Create("lifetime")->AddComponent<LifetimeEventCrashReportLogger>();
    // The two flags read in opposite senses: focus false means lost, pause true means paused.
    rt.SendApplicationFocus(false);
    rt.SendApplicationPause(true);
    rt.SendApplicationPause(false);
    rt.SendApplicationFocus(true);
    LifetimeEventCrashReportLogger::LowMemory().Invoke();
    rt.Quit();
    EXPECT_EQ(reporter.fake.breadcrumbs,
              (std::vector<std::string>{"(Log): Application is starting", "(Log): Application lost focus",
                                        "(Log): Application is paused", "(Log): Application is resumed",
                                        "(Log): Application gained focus", "(Log): Low memory warning",
                                        "(Log): Application is quitting"}));
}

}  // namespace
