/*
 * Turns recorded race results into bot strength and feeds each new result back.
 * CalculateDesiredPlayerPlacement weighs the zone's history against target rates,
 * CalculateOptimalBotSkill spreads the bots around the player's estimate to suit that place, and
 * RegisterRaceResult hands the outcome to the statistics. Every step reads or writes the one
 * statistics object that Statistics() finds in the profile. A purchase passes through three calls
 * in order: RegisterIap raises a flag, SetupNewRace turns it into a number of eased races, and
 * RegisterRaceResult counts these down.
 */
#include "race/bots/BotSkillManager.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/logging/Log.h"
#include "core/text/Format.h"
#include "hub/assets/Economy.h"
#include "hub/assets/Tracks.h"
#include "hub/assets/Variables.h"
#include "online/RemoteBotSettings.h"
#include "online/RemoteFixedRaces.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/TrackList.h"
#include "profile/records/ProfileData.h"
#include "remoteconfig/RemoteConfig.h"

namespace Pellucor::Quarnvane::Race {

namespace {

using StatsRecord = PlayerProfileRecords::BotDifficultyRaceStatistics;
using Difficulty = Analytics::RemoteConfig::Difficulty;

// The zone's row of the bot settings; neutral settings with a logged error when the sheet or the
// row is missing.
const RemoteBotSettings::ZoneWinRateSettings& ZoneSettings(Zone zone) {
    // Static because the function returns a reference, which has to stay valid after the call.
    static const RemoteBotSettings::ZoneWinRateSettings neutral{};
    const RemoteBotSettings* settings = DVAssets::RemoteBotSettings();
    if (!settings) {
        Log::Error("No bot settings; zone " + std::string(Engine::EnumName(zone)) + " uses neutral rates.");
        return neutral;
    }
    return settings->GetZoneSettings(zone);
}

// Falls back to NewZealand without profile data, which makes PickRate use the highest-zone rate
// for that zone and those after it.
Zone UnlockedZone() {
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    const ProfileData* data = profile ? profile->profileData() : nullptr;
    return data ? data->unlockedZone : Zone::NewZealand;
}

// The order of the tests decides. With the unlocked zone at 3, a zone at 3 or above takes the
// highest-zone rate, 2 takes the previous-zone rate, and a lower one takes the other-zones rate
// unless it is NewZealand. If NewZealand comes directly before the unlocked zone, it takes the
// previous-zone rate, as that test runs first.
float PickRate(const RemoteBotSettings::PlacementRateSettings& rates, Zone zone, Zone unlockedZone) {
    const int z = static_cast<int>(zone);
    const int unlocked = static_cast<int>(unlockedZone);
    if (z >= unlocked) return rates.rateInHighestZone;
    if (z == unlocked - 1) return rates.rateInPreviousZone;
    if (zone != Zone::NewZealand) return rates.rateInOtherZones;
    return rates.rateInFirstZone;
}

int FixedRaceCount() {
    const RemoteFixedRaces* fixed = DVAssets::RemoteFixedRaces();
    return fixed ? static_cast<int>(fixed->fixedRaces.size()) : 0;
}

// The player's power: the current lineup's attribute levels without the fuel, for a zone.
int PlayerPower(Zone zone) {
    // Gives 0 when there is no profile or no current lineup.
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    PlayerProfileRecords::Lineup* lineup = profile ? profile->GetCurrentLineup() : nullptr;
    return lineup ? lineup->GetTotalAttributesLevelForAllParts(zone, true) : 0;
}

}  // namespace

BotSkillManager::PlacementWinRate BotSkillManager::PlacementWinRate::GetTargetWinRates(Zone zone) {
    return GetTargetWinRates(zone, UnlockedZone());
}

BotSkillManager::PlacementWinRate BotSkillManager::PlacementWinRate::GetTargetWinRates(Zone zone,
                                                                                       Zone unlockedZone) {
    const auto& row = ZoneSettings(unlockedZone);
    PlacementWinRate rates;
    rates.firstPlaceRate = PickRate(row.firstPlaceSettings, zone, unlockedZone);
    rates.secondPlaceRate = PickRate(row.secondPlaceSettings, zone, unlockedZone);
    rates.thirdPlaceRate = PickRate(row.thirdPlaceSettings, zone, unlockedZone);
    return rates;
}

// The pointer leads into the profile's own data and is not owned by the caller. It is looked up
// again on each use and not kept here.
PlayerProfileRecords::BotDifficultyRaceStatistics* BotSkillManager::Statistics() {
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    ProfileData* data = profile ? profile->profileData() : nullptr;
    return data ? &data->botDifficultyRaceStatistics : nullptr;
}

// Has two ways to an answer. Enhanced fuel with a target rate of its own aims at first or second
// place by its win rate alone; all other races aim at the place that lags furthest behind its
// target in the zone's history.
int BotSkillManager::CalculateDesiredPlayerPlacement(Zone zone, FuelType playerFuel) {
    StatsRecord* statistics = Statistics();
    const PlacementWinRate rates = PlacementWinRate::GetTargetWinRates(zone);
    float impact = 0.0f;
    if (!IsStarterFuel(playerFuel)) {
        const bool cheap = IsCheapEnhancedFuel(playerFuel);
        // The enhanced-fuel targets come from the raced zone's row, while the placement rates
        // above come from the unlocked zone's row.
        const auto& row = ZoneSettings(zone);
        const float target = cheap ? row.enhancedFuelWinrateCheap : row.enhancedFuelWinrateExpensive;
        // A negative target switches the fuel rule off, and the place is then chosen from the
        // history below.
        if (target >= 0.0f) {
            // The 0 passed here has no effect: without enhanced-fuel races the statistics answer
            // 0.5, the same as without statistics. A first such race thus aims at first place with
            // a target of 0.6 and at second with a target of 0.5.
            const float winRate = statistics ? statistics->CalculateEnhancedFuelWinRate(zone, 0.0f) : 0.5f;
            const int result = winRate < target ? 1 : 2;
            Log::BotDifficulty(
                Format("Racing with {0} enhanced fuel. Targeted placement is {1} ({2:P2}/{3:P2})",
                       cheap ? "cheap" : "expensive", result, winRate, target));
            return result;
        }
        impact = Difficulty::enhancedFuelWinRateImpact();
    }

    const std::array<float, 4> targets = {
        rates.firstPlaceRate, rates.secondPlaceRate, rates.thirdPlaceRate,
        1.0f - (rates.firstPlaceRate + rates.secondPlaceRate + rates.thirdPlaceRate)};
    int best = 1;
    float bestDeviation = 0.0f;
    for (int place = 1; place <= 4; ++place) {
        // An empty history gives 0 for each place, so the place with the largest target is chosen.
        const float rate = statistics ? statistics->CalculatePlacementRate(zone, place, 0.0f) : 0.0f;
        // With targets 0.4, 0.3, 0.2 and 0.1, no impact, and recorded rates 0.5, 0.2, 0.2 and 0.1,
        // the deviations are 0.1, -0.1, 0 and 0, so second place is wanted.
        const float deviation = rate - (targets[static_cast<std::size_t>(place - 1)] + impact);
        // Strictly smaller: ties keep the better place.
        if (place == 1 || deviation < bestDeviation) {
            best = place;
            bestDeviation = deviation;
        }
    }
    Log::BotDifficulty(Format("Targeted placement is {0}", best));
    return best;
}

// The first source that applies wins: the scripted skill of a fixed race, then a debug override,
// then the player's estimate. The easing after a purchase changes only the last of these.
float BotSkillManager::CalculateOptimalBotSkill(Zone zone, int botIndex, int raceIndex, FuelType playerFuel,
                                                bool enableVerboseLogging) {
    if (raceIndex >= 0 && raceIndex < FixedRaceCount()) {
        // Needs no null check, because FixedRaceCount() exceeds raceIndex only when the table
        // exists.
        const float skill = DVAssets::RemoteFixedRaces()->GetBotSkill(raceIndex, botIndex);
        Log::BotDifficulty(
            Format("bot[{0}] numCompleted races: {1} using override skill: {2}", botIndex, raceIndex, skill));
        return skill;
    }
    if (const auto* debugOverride = RemoteBotSettings::GetDebugOverride(botIndex);
        debugOverride && debugOverride->overrideSkill) {
        Log::BotDifficulty(
            Format("bot[{0}] using debug override skill: {1}", botIndex, debugOverride->skillLevel));
        return debugOverride->skillLevel;
    }

    StatsRecord* statistics = Statistics();
    const float playerSkill = statistics ? statistics->playerSkill : 0.0f;
    const int desired = CalculateDesiredPlayerPlacement(zone, playerFuel);
    const float gap = Difficulty::botSkillMaxGap();
    // The bots with an index below desired - 1 are made stronger than the player, the rest weaker.
    // For a desired third place, an estimate of 0.5 and a gap of 0.2, bots 0 and 1 get 0.7 and bot
    // 2 gets 0.3. For first place no bot is stronger.
    float skill = botIndex < desired - 1 ? playerSkill + gap : playerSkill - gap;
    // The value is added for each bot alike, so it weakens them only when it is negative.
    if (statistics && statistics->racesLeftWithReducedBots > 0) skill += Difficulty::iapBotSkillImpact();
    if (enableVerboseLogging) {
        Log::BotDifficulty(Format("<color=white>(Bot {0})</color>\n", botIndex) +
                           Format("Optimal bot skill: {0:0.00} (Player: {1:0.00})", skill, playerSkill));
    }
    return skill;
}

// Has to run before the race's result is registered, since RegisterRaceResult overwrites the power
// that is compared here.
void BotSkillManager::SetupNewRace(Zone raceZone, FuelType playerFuel) {
    StatsRecord* statistics = Statistics();
    if (!statistics) return;
    const TrackList* tracks = DVAssets::TrackList();
    const Zone maxPlayable = tracks ? tracks->maxPlayableZone : Zone::USA;
    const int power = PlayerPower(maxPlayable);
    // Both conditions are needed. A purchase that has not raised the power yet keeps its flag and
    // can still take effect before a later race.
    if (statistics->lastRaceTotalPower < power && statistics->hasMadeIapRecently) {
        // Lowered at once, so one purchase is honoured only once.
        statistics->hasMadeIapRecently = false;
        const int races = Difficulty::iapBotSkillRaces();
        // Saturating add: the count comes from remote configuration.
        const long long total = static_cast<long long>(statistics->racesLeftWithReducedBots) + races;
        statistics->racesLeftWithReducedBots = static_cast<int>(std::clamp<long long>(total, 0, 1 << 30));
        const int unlocked = static_cast<int>(UnlockedZone());
        // Where the player wins more often than the target, the history is refilled at the target
        // rates; the surplus of wins would otherwise keep steering the desired place away from
        // first. A first-place rate of 0.7 against a target of 0.4 is refilled, one of 0.3 is left
        // alone. A zone without results counts as 0.5.
        for (int z = 0; z <= unlocked; ++z) {
            const Zone zone = static_cast<Zone>(z);
            const PlacementWinRate rates = PlacementWinRate::GetTargetWinRates(zone);
            if (statistics->CalculatePlacementRate(zone, 1, 0.5f) > rates.firstPlaceRate)
                statistics->SetWinRate(zone, rates);
        }
    }
    // A race on starter fuel ends the enhanced-fuel run of its zone, so the win rate there covers
    // only the races since then.
    if (IsStarterFuel(playerFuel)) statistics->ClearEnhancedFuelRaces(raceZone);
}

void BotSkillManager::RegisterRaceResult(Zone zone, int racePosition, FuelType playerFuel) {
    StatsRecord* statistics = Statistics();
    if (!statistics) return;
    // Stored before the early return below, so the next SetupNewRace compares with this race even
    // if its result is dropped.
    statistics->lastRaceTotalPower = PlayerPower(Zone::USA);
    if (statistics->racesLeftWithReducedBots > 0) {
        // Each registered race uses up one eased race, whatever its place.
        statistics->racesLeftWithReducedBots -= 1;
        // A win against eased bots is not recorded.
        if (racePosition < 2) return;
    }
    statistics->RegisterRaceResult(zone, racePosition, playerFuel);
}

// Only raises the flag; the bots change once SetupNewRace sees more power.
void BotSkillManager::RegisterIap() {
    if (StatsRecord* statistics = Statistics()) statistics->hasMadeIapRecently = true;
}

void BotSkillManager::ClearZoneHistory(Zone zone) {
    if (StatsRecord* statistics = Statistics()) statistics->ClearZoneHistory(zone);
}

// Goes through all zones, unlocked or not, and resets the estimate, which ClearZoneHistory leaves
// alone. The purchase flag and the remaining eased races stay as they are.
void BotSkillManager::ClearAllHistory() {
    StatsRecord* statistics = Statistics();
    if (!statistics) return;
    for (const auto& entry : Engine::EnumEntries<Zone>()) statistics->ClearZoneHistory(entry.value);
    statistics->playerSkill = 0.0f;
}

}  // namespace Pellucor::Quarnvane::Race
