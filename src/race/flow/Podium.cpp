/*
 * Hands each finishing car a podium spot over a channel and keeps the spot counter and decoration
 * in step with track loads. OnEnable ties the handlers to the channels and OnDisable releases
 * them, so finishes are counted only in between.
 */
#include "race/flow/Podium.h"

#include <algorithm>

#include "core/events/VoidEventChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "race/car/CarController.h"
#include "race/events/CarFinishedEventChannel.h"
#include "race/events/PositionCarEventChannel.h"

namespace Pellucor::Quarnvane {

void Podium::Awake() {
    ResetPodium();
}

void Podium::OnEnable() {
    if (auto* channel = DVAssets::CarFinishedChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &Podium::OnCarFinish);
    if (auto* channel = DVAssets::TrackLoadedChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &Podium::ResetPodium);
}

void Podium::OnDisable() {
    subscriptions_.Clear();
}

void Podium::ResetPodium() {
    if (visualObjects) visualObjects->SetActive(false);
    iNextPosition = 0;
}

void Podium::OnCarFinish(Game::CarController* car, RaceProgress*) {
    if (!car) return;
    if (!carPositions.empty()) {
        // With three spots the indices run 0, 1, 2, 2. The empty check above keeps this from
        // becoming -1.
        int index = std::min(iNextPosition, static_cast<int>(carPositions.size()) - 1);
        if (Engine::Transform* spot = carPositions[index]) {
            if (auto* channel = DVAssets::PositionCarChannel())
                channel->RaiseEvent(car, spot->position(), spot->rotation());
        }
    }
    // Counts even when no spot or channel exists, so later finishers keep their places.
    ++iNextPosition;
    if (car->profile.isLocalPlayer && visualObjects) visualObjects->SetActive(true);
}

}  // namespace Pellucor::Quarnvane
