/*
 * Moves the game to another track through a chain of event channels: the car's entry requests the
 * scene load, the scene-loaded notice leads to the race request, and the track-loaded notice to
 * the race start. The first two steps subscribe to the next notice before raising their own
 * request, so a reply sent during the raise is still heard. Each handler drops its own
 * subscription first, so a later notice does not run it again.
 */
#include "race/triggers/LoadAnotherTrackTrigger.h"

#include "core/events/VoidEventChannel.h"
#include "core/logging/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Tracks.h"
#include "profile/definitions/TrackList.h"
#include "race/car/CarController.h"
#include "race/events/LoadRaceEventChannel.h"
#include "race/events/LoadTrackSceneChannel.h"
#include "ui/framework/events/MenuScreenEvent.h"

namespace Pellucor::Quarnvane {

std::optional<TrackInfo> LoadAnotherTrackTrigger::LookUpTrack() const {
    const TrackList* list = DVAssets::TrackList();
    return list ? list->GetTrackInfoFromSceneName(trackToLoad) : std::nullopt;
}

void LoadAnotherTrackTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (hasTriggered) return;
    // The controller is looked up on the root object, so a collider deep in the car's hierarchy
    // counts too.
    Engine::Transform* root = other.transform() ? other.transform()->root() : nullptr;
    auto* car = root ? root->gameObject()->GetComponent<Game::CarController>() : nullptr;
    if (!car || !car->profile.isLocalPlayer) return;
    // Set before the lookup, so an unknown track also uses up the trigger and its error is logged
    // once.
    hasTriggered = true;
    track_ = LookUpTrack();
    if (!track_) {
        Log::Error("LoadAnotherTrackTrigger: unknown track " + trackToLoad);
        return;
    }
    if (MenuScreenEvent* screen = DVAssets::MenuScreenVisibilityChannel())
        screen->RaiseEvent(UI::MenuScreen::Loading);
    if (VoidEventChannel* loaded = DVAssets::SceneLoadedInBackgroundChannel())
        sceneLoaded_ =
            loaded->OnEventRaised.Subscribe(this, &LoadAnotherTrackTrigger::OnSceneLoadedInBackground);
    if (LoadTrackSceneChannel* load = DVAssets::LoadTrackSceneChannel()) load->RaiseEvent(&*track_);
}

void LoadAnotherTrackTrigger::OnSceneLoadedInBackground() {
    sceneLoaded_.Reset();
    if (VoidEventChannel* loaded = DVAssets::TrackLoadedChannel())
        trackLoaded_ = loaded->OnEventRaised.Subscribe(this, &LoadAnotherTrackTrigger::OnTrackLoaded);
    // Looked up afresh; if the list no longer knows the track, no race is requested.
    track_ = LookUpTrack();
    if (!track_) return;
    if (LoadRaceEventChannel* race = DVAssets::LoadRaceEventChannel())
        race->RaiseEvent(&*track_, useGameMode);
}

void LoadAnotherTrackTrigger::OnTrackLoaded() {
    trackLoaded_.Reset();
    if (VoidEventChannel* start = DVAssets::StartRaceChannel()) start->RaiseEvent();
}

// Both handlers are bound to this object, so a notice arriving after its destruction must not
// reach them.
void LoadAnotherTrackTrigger::OnDestroy() {
    sceneLoaded_.Reset();
    trackLoaded_.Reset();
}

}  // namespace Pellucor::Quarnvane
