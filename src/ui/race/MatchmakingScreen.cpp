/*
 * Keeps the matchmaking screen up until the opponents have appeared. The spawn channel supplies
 * the local player's car, OnShow draws a delay for each other car and stretches the duration to
 * cover it, and Update counts up to that duration while fading the canvas group. The local car's
 * spawn event has to come before OnShow, which otherwise treats that car as an opponent.
 */
#include "ui/race/MatchmakingScreen.h"

#include <algorithm>

#include "core/events/VoidEventChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Variables.h"
#include "presentation/cars/CarSpawnEffect.h"
#include "race/car/CarController.h"
#include "race/car/CarSet.h"
#include "race/events/PlayerSpawnedEventChannel.h"
#include "race/loading/TrackSetup.h"

namespace Pellucor::Quarnvane::UI::Race {

void MatchmakingScreen::Awake() {
    if (auto* c = DVAssets::PlayerSpawnedChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &MatchmakingScreen::OnPlayerSpawned);
}

void MatchmakingScreen::OnDestroy() {
    subscriptions_.Clear();
}

void MatchmakingScreen::OnPlayerSpawned(Game::CarController* car) {
    if (car && car->profile.isLocalPlayer) localPlayerCar = car;
}

void MatchmakingScreen::OnShow() {
    // One second is the shortest stay and holds when there is no opponent or no car set; every
    // other car can only lengthen it.
    matchmakingDuration = 1.0f;
    matchmakingTimer = 0.0f;
    CarSet* cars = DVAssets::CarSet();
    if (subTextRoot) subTextRoot->SetActive(cars && cars->Count() > 1);
    if (!cars) return;
    for (Game::CarController* car : cars->items) {
        if (!car || car == localPlayerCar.get()) continue;
        const float delay = Engine::Random::Range(0.5f, 2.0f);
        if (auto* reveal = car->gameObject()->GetComponentInChildren<::CarSpawnEffect>(true))
            reveal->Activate(delay);
        // The screen lasts one second past the latest reveal, with or without a reveal effect.
        matchmakingDuration = std::max(matchmakingDuration, delay + 1.0f);
    }
}

void MatchmakingScreen::Update() {
    matchmakingTimer += Engine::Time::deltaTime();
    // Raised every frame until the menus hide the screen in their handler.
    if (matchmakingTimer >= matchmakingDuration && Game::TrackSetup::Published())
        if (auto* c = DVAssets::OpponentsFoundChannel()) c->RaiseEvent();
    // The seconds left serve as the alpha, so the visible fade fills the last second: with a
    // duration of 2.5 the value reaches 1 at 1.5 s and 0 at 2.5 s.
    if (canvasGroup) canvasGroup->SetAlpha(matchmakingDuration - matchmakingTimer);
}

}  // namespace Pellucor::Quarnvane::UI::Race
