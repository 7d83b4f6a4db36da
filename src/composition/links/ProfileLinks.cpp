/*
 * Gives the player profile its way to the backend, the current track setup, the cars and the bot
 * skill records through two structs of callbacks. The callbacks look up what they need when
 * called, and the backend ones do nothing while the hub has no matching client.
 */
#include "composition/links/Links.h"
#include "engine/core/Transform.h"
#include "hub/DV.h"
#include "hub/assets/Variables.h"
#include "online/backend/BackendClient.h"
#include "profile/PlayerProfile.h"
#include "race/bots/BotSkillManager.h"
#include "race/car/CarController.h"
#include "race/car/CarSet.h"
#include "race/flow/RaceProgress.h"
#include "race/loading/TrackSetup.h"
#include "race/loading/TrackSetupVariable.h"

namespace Pellucor::Quarnvane {

namespace {

// The hub's backend client; null while it has none (or another kind, as a test's fake).
Backend::BackendClient* HubBackendClient() {
    return dynamic_cast<Backend::BackendClient*>(DV::BackendClient());
}

}  // namespace

void ProfileLinks::Install() {
    PlayerProfile::Links links = PlayerProfile::links();
    // The avatar id is ignored, as UpdateAvatar is called without arguments.
    links.updateBackendAvatar = [](AvatarId) {
        if (Backend::BackendClient* client = HubBackendClient()) client->UpdateAvatar();
    };
    links.gameMode = []() -> std::optional<GameMode> {
        Game::TrackSetup* setup = Game::TrackSetup::Published();
        // An empty result means that no track setup is published, which keeps that case apart from
        // a real mode.
        if (!setup) return std::nullopt;
        return setup->gameMode;
    };
    links.raceResultOf = [](Game::CarController* car) -> std::optional<PlayerProfile::RaceResult> {
        // A car without race progress has no place or time to report, so the result is empty
        // rather than zeros.
        if (!car || !car->raceProgress) return std::nullopt;
        return PlayerProfile::RaceResult{car->raceProgress->racePosition, car->raceProgress->totalTime()};
    };
    links.updateLocalPlayersDistanceRaced = [] {
        CarSet* set = DVAssets::CarSet();
        if (!set) return;
        // Null entries, cars of other players and cars without progress are passed over.
        for (Game::CarController* car : set->items)
            if (car && car->profile.isLocalPlayer && car->raceProgress)
                car->raceProgress->UpdateDistanceRaced(car->transform()->position());
    };
    links.registerRaceResult = [](Zone zone, int place, FuelType fuel) {
        Race::BotSkillManager::RegisterRaceResult(zone, place, fuel);
    };
    PlayerProfile::SetLinks(std::move(links));

    // The purchase callbacks live in a struct of their own, with its own copy and store-back.
    PlayerProfile::PurchaseLinks purchase = PlayerProfile::purchaseLinks();
    purchase.updateTrophies = [](int total) {
        if (Backend::BackendClient* client = HubBackendClient()) client->UpdateTrophies(total);
    };
    PlayerProfile::SetPurchaseLinks(std::move(purchase));
}

}  // namespace Pellucor::Quarnvane
