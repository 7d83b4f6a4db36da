/*
 * Gives the profile access to the running race through callbacks. They capture nothing and look up
 * the published track setup, the car set or a car's progress when called, so they can be installed
 * before a track is loaded; what is absent then gives nullopt or no work.
 */
#include "race/flow/RaceProfileLinks.h"

#include "engine/core/Transform.h"
#include "hub/DV.h"
#include "profile/PlayerProfile.h"
#include "race/bots/BotSkillManager.h"
#include "race/car/CarController.h"
#include "race/car/CarSet.h"
#include "race/flow/RaceProgress.h"
#include "race/loading/TrackSetup.h"
#include "race/loading/TrackSetupVariable.h"

namespace Pellucor::Quarnvane {

void RaceProfileLinks::Install() {
    PlayerProfile::Links links = PlayerProfile::links();
    links.gameMode = []() -> std::optional<GameMode> {
        Game::TrackSetup* setup = Game::TrackSetup::Published();
        if (!setup) return std::nullopt;
        return setup->gameMode;
    };
    links.raceResultOf = [](Game::CarController* car) -> std::optional<PlayerProfile::RaceResult> {
        if (!car || !car->raceProgress) return std::nullopt;
        // The place is -1 until one has been reported, and the time includes a missed-joker
        // penalty once that is set.
        return PlayerProfile::RaceResult{car->raceProgress->racePosition, car->raceProgress->totalTime()};
    };
    links.updateLocalPlayersDistanceRaced = [] {
        CarSet* set = DV::CarSet();
        if (!set) return;
        for (Game::CarController* car : set->items)
            if (car && car->profile.isLocalPlayer && car->raceProgress)
                car->raceProgress->UpdateDistanceRaced(car->transform()->position());
    };
    links.registerRaceResult = [](Zone zone, int place, FuelType fuel) {
        Race::BotSkillManager::RegisterRaceResult(zone, place, fuel);
    };
    PlayerProfile::SetLinks(std::move(links));
}

}  // namespace Pellucor::Quarnvane
