#pragma once
// Writes a crash-report breadcrumb for each change of the application's life: start, low memory,
// quit, focus and pause.
#include "core/events/MulticastCallback.h"
#include "engine/core/Component.h"

namespace Pellucor::Quarnvane {

class LifetimeEventCrashReportLogger : public Engine::Behaviour {
public:
    // "Application is starting"; the program calls it once at start-up.
    static void ApplicationStarting();
    // The system's low-memory notice, raised by the platform layer (the engine has no event of its own
    // yet). Subscriptions made here are never removed.
    static MulticastCallback<>& LowMemory();

    void Awake() override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace Pellucor::Quarnvane
