#pragma once
// A trigger volume that takes the player to another track: when the local player's car drives in,
// it loads the track in the background and then asks for a race there, and once that track has
// loaded it asks for the race to start at once. It fires once.
#include <optional>
#include <string>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "enums/GameEnums.h"
#include "profile/definitions/TrackInfo.h"

namespace Pellucor::Quarnvane {

class VoidEventChannel;

class LoadAnotherTrackTrigger : public Engine::Behaviour {
public:
    // Scene name of the track to load.
    std::string trackToLoad;
    // Mode of the race on that track.
    GameMode useGameMode = GameMode::Racing;
    // Set when the trigger has fired.
    bool hasTriggered = false;

    void OnTriggerEnter(Engine::Collider& other) override;
    // Channel handlers, subscribed only while the trigger waits for them.
    void OnSceneLoadedInBackground();
    void OnTrackLoaded();

    // Waiting for one of the two channels.
    bool isWaitingForSceneLoaded() const { return sceneLoaded_.IsActive(); }
    bool isWaitingForTrackLoaded() const { return trackLoaded_.IsActive(); }

protected:
    void OnDestroy() override;

private:
    // The track looked up by scene name; none when the track list does not know it.
    std::optional<TrackInfo> LookUpTrack() const;

    // The track handed to the channels; kept here so the pointer stays valid while they run.
    std::optional<TrackInfo> track_;
    Subscription sceneLoaded_;
    Subscription trackLoaded_;
};

}  // namespace Pellucor::Quarnvane
