#pragma once
// The game's dynamic difficulty. Before each race it picks the place the player should reach from
// how often the player recently finished first to fourth in the race's zone against remote target
// rates, and sets each bot's skill a fixed gap above or below the player's estimated skill so that
// the right number of bots is stronger. The first races of a career are scripted, and a purchase
// that makes the player's car stronger buys a few races with weaker bots. After each race it
// records the result and moves the skill estimate.
//
// Stateless: everything lives in the profile's bot difficulty statistics. Remote table lookups by
// zone, bot index and race number are bounds-checked; a missing row logs an error and uses neutral
// values.
#include "enums/DefinitionEnums.h"
#include "enums/GameEnums.h"
#include "profile/records/PlayerProfileRecords.h"

namespace Pellucor::Quarnvane::Race {

class BotSkillManager {
public:
    // Target shares of first, second and third place; fourth takes the rest.
    struct PlacementWinRate : PlayerProfileRecords::BotDifficultyRaceStatistics::WinRates {
        // The rates of the player's unlocked zone's row, chosen by how `zone` relates to it.
        static PlacementWinRate GetTargetWinRates(Zone zone);
        // The same for an explicit unlocked zone.
        static PlacementWinRate GetTargetWinRates(Zone zone, Zone unlockedZone);
    };

    BotSkillManager() = delete;

    static void SetupNewRace(Zone raceZone, FuelType playerFuel);
    static float CalculateOptimalBotSkill(Zone zone, int botIndex, int raceIndex, FuelType playerFuel,
                                          bool enableVerboseLogging);
    // 1..4.
    static int CalculateDesiredPlayerPlacement(Zone zone, FuelType playerFuel);
    static void RegisterRaceResult(Zone zone, int racePosition, FuelType playerFuel);
    static void RegisterIap();
    static void ClearZoneHistory(Zone zone);
    static void ClearAllHistory();

    // The profile's statistics, or null without a loaded profile.
    static PlayerProfileRecords::BotDifficultyRaceStatistics* Statistics();

    // The fuel groups the difficulty tells apart.
    static bool IsStarterFuel(FuelType fuel) { return fuel == FuelType::LowTest; }
    static bool IsCheapEnhancedFuel(FuelType fuel) {
        return fuel == FuelType::Pronto || fuel == FuelType::Juice || fuel == FuelType::Twister;
    }
};

}  // namespace Pellucor::Quarnvane::Race
