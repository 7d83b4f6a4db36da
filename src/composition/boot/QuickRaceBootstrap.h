#pragma once
// A development variant of the boot for starting a race on a chosen track quickly. It listens for
// the same two readiness signals as the real boot; its own boot routine does no boot work.
#include <optional>
#include <string>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "profile/definitions/TrackInfo.h"

namespace Pellucor::Quarnvane {

class QuickRaceBootstrap : public Engine::Behaviour {
public:
    bool playerInventoryLoaded = false;
    bool analyticsIsInitialized = false;
    std::optional<TrackInfo> trackInfo;

    void QuickStartTrack(const TrackInfo& quickTrackInfo) { trackInfo = quickTrackInfo; }
    Engine::Routine RunBootSequence();
    // Merges a scene into the active scene through an asynchronous load.
    Engine::Routine LoadScene(std::string sceneName);
    void OnPlayerInventoryLoaded() { playerInventoryLoaded = true; }
    void OnAnalyticsInitialized(bool) { analyticsIsInitialized = true; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    Engine::Routine Run();
    SubscriptionList subscriptions_;
};

// Development start-up settings; applying them does nothing.
class DebugStartupSettings : public Engine::Behaviour {
public:
    void Apply() {}
};

}  // namespace Pellucor::Quarnvane
