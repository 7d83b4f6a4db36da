// The difficulty rules of the saved bot difficulty statistics: the bounded place queue per zone,
// the enhanced-fuel run, the skill estimate and the refill of a zone's history to target rates.
#include "race/bots/BotDifficultyRaceStatistics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "core/logging/Log.h"
#include "core/text/Format.h"
#include "engine/core/Time.h"
#include "engine/io/Debug.h"
#include "engine/math/Random.h"
#include "hub/assets/Economy.h"
#include "hub/assets/Variables.h"
#include "online/RemoteBotSettings.h"
#include "online/RemoteFixedRaces.h"
#include "profile/PlayerProfile.h"
#include "race/bots/BotSkillManager.h"
#include "remoteconfig/RemoteConfig.h"

namespace Pellucor::Quarnvane::PlayerProfileRecords {

namespace {

using Race::BotSkillManager;

// Maps shares and progress values into the 0 to 1 range before they are scaled or reported.
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Gives 0 without a profile, which counts as still being in the scripted races whenever there are
// any.
int CompletedRaces() {
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    return profile ? profile->GetNumCompletedRaces() : 0;
}

// Gives 0 without the race table. The completed count then always reaches it, so the skill
// estimate moves from the very first race.
int FixedRaceCount() {
    const RemoteFixedRaces* fixed = DVAssets::RemoteFixedRaces();
    return fixed ? static_cast<int>(fixed->fixedRaces.size()) : 0;
}

}  // namespace

// ---- one zone's record ----

int BotDifficultyRaceStatistics::RaceRecord::maxNumWinRateRecordings() const {
    // The limit is read anew on each call, so a changed remote value takes effect at the next
    // registration or refill. A limit of 0 makes RegisterRaceResult trim the queue to nothing and
    // makes SetWinRate refuse.
    const RemoteBotSettings* settings = DVAssets::RemoteBotSettings();
    if (!settings) {
        Log::Error("No bot settings; the win-rate history of " + std::string(Engine::EnumName(zone)) +
                   " keeps no results.");
        return 0;
    }
    // Bounds-checked: a zone without a row logs an error and keeps no results.
    return settings->GetZoneSettings(zone).skillPredictionSettings.maxWinRateRecordings;
}

float BotDifficultyRaceStatistics::RaceRecord::normalizedRecordingsFillProgress() const {
    const int max = maxNumWinRateRecordings();
    // Avoids dividing by zero: without a usable limit, one stored result already counts as a full
    // history.
    if (max <= 0) return raceResults.empty() ? 0.0f : 1.0f;
    // With 5 results and a limit of 20 this gives 0.25. The clamp matters when the limit has
    // dropped below the number of results already stored.
    return Clamp01(static_cast<float>(raceResults.size()) / static_cast<float>(max));
}

void BotDifficultyRaceStatistics::RaceRecord::RegisterRaceResult(int racePosition, bool usedEnhancedFuel) {
    // Enhanced-fuel races touch only the two counters. They never enter the place queue, so they
    // neither push out older places nor change the placement rates.
    if (usedEnhancedFuel) {
        // Both counters stop at the largest int, because one more step would be signed overflow.
        if (enhancedFuelRaceStreak < std::numeric_limits<int>::max()) enhancedFuelRaceStreak += 1;
        if (racePosition < 2 && enhancedFuelWins < std::numeric_limits<int>::max()) enhancedFuelWins += 1;
        return;
    }
    raceResults.push_back(racePosition);
    // A negative limit has to become 0 before the cast, or it would turn into a huge unsigned
    // number and the queue would grow without bound. The oldest results are at the front and go
    // first: with a limit of 3, the queue 1, 2, 4 followed by a 3 becomes 2, 4, 3. After a lowered
    // limit, several go at once.
    const std::size_t max = static_cast<std::size_t>(std::max(0, maxNumWinRateRecordings()));
    if (raceResults.size() > max)
        raceResults.erase(raceResults.begin(),
                          raceResults.begin() + static_cast<std::ptrdiff_t>(raceResults.size() - max));
}

// Matches the stored number exactly, so an unfinished race is not part of the count for fourth
// place here, unlike in CalculatePlacementRate.
int BotDifficultyRaceStatistics::RaceRecord::CountPlacements(int racePosition) const {
    return static_cast<int>(std::count(raceResults.begin(), raceResults.end(), racePosition));
}

float BotDifficultyRaceStatistics::RaceRecord::CalculatePlacementRate(int racePosition,
                                                                      float defaultValue) const {
    // An empty history has no rate, and dividing by its size would give NaN, so the caller chooses
    // what that case means.
    if (raceResults.empty()) return defaultValue;
    // A stored result of 0 or less (an unfinished race) counts as last place.
    const auto matches = std::count_if(raceResults.begin(), raceResults.end(), [racePosition](int result) {
        return result == racePosition || (result <= 0 && racePosition >= 4);
    });
    // For the results 1, 4, 0, 2 the rate of fourth place is 2 / 4 = 0.5 and that of first place
    // is 0.25.
    return static_cast<float>(matches) / static_cast<float>(raceResults.size());
}

float BotDifficultyRaceStatistics::RaceRecord::CalculateEnhancedFuelWinRate(float defaultValue) const {
    // The guard keeps the divisor above zero. With 3 wins in 4 races the rate is 0.75.
    if (enhancedFuelRaceStreak <= 0) return defaultValue;
    return static_cast<float>(enhancedFuelWins) / static_cast<float>(enhancedFuelRaceStreak);
}

// Replaces the zone's places with invented ones at the given rates while keeping their number, so
// the fill progress, and with it the step of the skill estimate, stays the same. Returns false and
// leaves the history untouched when the limit allows no results.
bool BotDifficultyRaceStatistics::RaceRecord::SetWinRate(const WinRates& winRates) {
    const int max = maxNumWinRateRecordings();
    if (max < 1) return false;
    // An empty history becomes one sample. The check above is needed first, since clamp requires
    // its upper bound to be no less than 1 here.
    const int samples = std::clamp(static_cast<int>(raceResults.size()), 1, max);
    PopulateWinRate(winRates, samples);
    return true;
}

void BotDifficultyRaceStatistics::RaceRecord::PopulateWinRate(const WinRates& winRates, int samples) {
    samples = std::min(samples, maxNumWinRateRecordings());
    // Cleared before the sample check, so a count of 0 or less leaves the zone with an empty
    // history.
    raceResults.clear();
    if (samples <= 0) return;
    const float s = static_cast<float>(samples);
    const float first = winRates.firstPlaceRate;
    // The rates are summed into running bounds, so that flooring happens on the bounds and not on
    // each share. With 8 samples and rates 0.5, 0.25 and 0.125 the bounds are 0.5, 0.75 and 0.875,
    // giving c1 = 4, c2 = 6 and c3 = 7: four firsts, two seconds, one third and one fourth.
    const float second = first + winRates.secondPlaceRate;
    const float third = second + winRates.thirdPlaceRate;
    const int c1 = static_cast<int>(std::floor(Clamp01(first) * s));
    const int c2 = static_cast<int>(std::floor(Clamp01(second) * s));
    const int c3 = static_cast<int>(std::floor(Clamp01(third) * s));
    std::vector<int> places;
    places.reserve(static_cast<std::size_t>(samples));
    // Whatever flooring leaves over falls to fourth place, so a single sample becomes a 4 unless
    // one of the bounds reaches 1.
    for (int i = 0; i < samples; ++i) places.push_back(i < c1 ? 1 : i < c2 ? 2 : i < c3 ? 3 : 4);
    // Shuffled into the queue so the history does not read as a run of wins then losses.
    while (!places.empty()) {
        // Each place is drawn once and then removed, so the order changes but the counts do not.
        // The upper bound must be exclusive, as the index is used directly.
        const int index = Engine::Random::Range(0, static_cast<int>(places.size()));
        raceResults.push_back(places[static_cast<std::size_t>(index)]);
        places.erase(places.begin() + index);
    }
}

void BotDifficultyRaceStatistics::RaceRecord::ClearHistory() {
    raceResults.clear();
    ClearEnhancedFuelRaces();
}

// Wins and races are reset together, because the win rate is their quotient.
void BotDifficultyRaceStatistics::RaceRecord::ClearEnhancedFuelRaces() {
    enhancedFuelWins = 0;
    enhancedFuelRaceStreak = 0;
}

// ---- zone-level operations ----

BotDifficultyRaceStatistics::RaceRecord& BotDifficultyRaceStatistics::GetZoneStats(Zone zone) {
    return EnsureRecordingEntryExists(zone);
}

// A lookup that creates nothing: a missing list, a zone value outside it and an empty slot all
// give null.
const BotDifficultyRaceStatistics::RaceRecord* BotDifficultyRaceStatistics::FindZoneStats(Zone zone) const {
    const int index = static_cast<int>(zone);
    if (!zoneRaceRecordings || index < 0 || index >= static_cast<int>(zoneRaceRecordings->size()))
        return nullptr;
    const auto& slot = (*zoneRaceRecordings)[static_cast<std::size_t>(index)];
    return slot ? &*slot : nullptr;
}

BotDifficultyRaceStatistics::RaceRecord* BotDifficultyRaceStatistics::FindZoneStats(Zone zone) {
    // The as_const picks the const overload; without it this method would call itself forever.
    // Casting the const away is allowed because this object is not const here.
    return const_cast<RaceRecord*>(std::as_const(*this).FindZoneStats(zone));
}

// Moves the skill estimate first and stores the result last, so the desired place and the fill
// progress come from the history as it stood before this race.
void BotDifficultyRaceStatistics::RegisterRaceResult(Zone zone, int racePosition, FuelType playerFuel) {
    RaceRecord& record = EnsureRecordingEntryExists(zone);
    const bool enhanced = !BotSkillManager::IsStarterFuel(playerFuel);
    // The estimate stays put while the scripted first races run.
    if (CompletedRaces() >= FixedRaceCount()) {
        const int desired = BotSkillManager::CalculateDesiredPlayerPlacement(zone, playerFuel);
        const float maxGap = Analytics::RemoteConfig::Difficulty::botSkillMaxGap();
        const float minGap = Analytics::RemoteConfig::Difficulty::botSkillMinGap();
        // The step shrinks from the maximum gap with no history to the minimum gap with a full
        // one. With gaps of 0.2 and 0.05 and a half-full history it is 0.125; finishing first when
        // third was wanted then raises the estimate by 2 * 0.125 = 0.25.
        const float step = maxGap + (minGap - maxGap) * record.normalizedRecordingsFillProgress();
        // A saved estimate that is not finite restarts from 0, since NaN would survive every later
        // sum and clamp.
        const float current = std::isfinite(playerSkill) ? playerSkill : 0.0f;
        const float moved = current + step * static_cast<float>(desired - racePosition);
        playerSkill = std::isfinite(moved) ? std::clamp(moved, kMinPlayerSkill, kMaxPlayerSkill) : current;
    }
    record.RegisterRaceResult(racePosition, enhanced);
}

float BotDifficultyRaceStatistics::CalculatePlacementRate(Zone zone, int racePosition, float defaultValue) {
    return EnsureRecordingEntryExists(zone).CalculatePlacementRate(racePosition, defaultValue);
}

float BotDifficultyRaceStatistics::CalculateEnhancedFuelWinRate(Zone zone, float /*defaultValue*/) {
    // A zone without enhanced-fuel races reports an even rate, whatever default is asked for:
    // the first enhanced-fuel race is then neither sure to be set up as a win nor as a loss.
    return EnsureRecordingEntryExists(zone).CalculateEnhancedFuelWinRate(0.5f);
}

bool BotDifficultyRaceStatistics::SetWinRate(Zone zone, const WinRates& winRates) {
    return EnsureRecordingEntryExists(zone).SetWinRate(winRates);
}

void BotDifficultyRaceStatistics::ClearZoneHistory(Zone zone) {
    // Uses the lookup and not EnsureRecordingEntryExists, as a zone without a record has nothing
    // to clear.
    if (RaceRecord* record = FindZoneStats(zone)) record->ClearHistory();
}

void BotDifficultyRaceStatistics::ClearEnhancedFuelRaces(Zone zone) {
    if (RaceRecord* record = FindZoneStats(zone)) record->ClearEnhancedFuelRaces();
}

// Only the place queue is asked, so a zone raced solely on enhanced fuel, or one whose history was
// cleared, still counts as new.
bool BotDifficultyRaceStatistics::IsFirstRaceInZone(Zone zone) const {
    const RaceRecord* record = FindZoneStats(zone);
    return !record || record->raceResults.empty();
}

// Runs n races through the same BotSkillManager calls a real race uses and logs each miss of the
// desired place. It overwrites live data: the skill estimate and the zone's history are reset at
// the start and then filled with simulated results.
void BotDifficultyRaceStatistics::DebugSimulateResults(Zone zone, int n, float skillRange) {
    playerSkill = 0.0f;
    ClearZoneHistory(zone);
    // The mask keeps the seed within the non-negative int range.
    Engine::Random::InitState(static_cast<int>(Engine::Time::UtcUnixMicros() * 10 & 0x7FFFFFFF));

    const float actual = std::clamp(playerSkill, 0.3f, 1.2f);
    Log::BotDifficulty(Format("Simulating with actual player skill: {0:0.00}", actual));
    // One race number serves the whole run. While it lies within the scripted races, the bots use
    // the scripted skills.
    const int raceIndex = CompletedRaces() + std::max(0, n);
    const float low = actual - skillRange / 2.0f;
    std::array<int, 4> errors{};
    for (int race = 0; race < n; ++race) {
        const int desired = BotSkillManager::CalculateDesiredPlayerPlacement(zone, FuelType::LowTest);
        std::array<float, 3> botSkills{};
        for (int bot = 0; bot < 3; ++bot)
            botSkills[static_cast<std::size_t>(bot)] =
                BotSkillManager::CalculateOptimalBotSkill(zone, bot, raceIndex, FuelType::LowTest, false);
        BotSkillManager::SetupNewRace(zone, FuelType::LowTest);
        int beaten = 0;
        for (float botSkill : botSkills) {
            // Places the bot in a window of width skillRange centred on the actual skill, and the
            // cosine below turns that into a smooth chance of beating it. With an actual skill of
            // 0.3 and a range of 0.4, a bot at 0.1 or less is certainly beaten, one at 0.3 has
            // even odds and one at 0.5 or more wins. A range of 0 would divide by zero, so d is
            // fixed at 0.
            const float d = skillRange == 0.0f ? 0.0f : Clamp01((botSkill - low) / skillRange);
            const float winChance = (std::cos(std::numbers::pi_v<float> * d) + 1.0f) / 2.0f;
            if (Engine::Random::value() < winChance) ++beaten;
        }
        // Beating none of the three bots gives 4 and beating all gives 1, so place - 1 is always a
        // valid index into errors.
        const int place = 4 - beaten;
        BotSkillManager::RegisterRaceResult(zone, place, FuelType::LowTest);
        if (place != desired) {
            // Misses are counted under the place reached, not the place wanted.
            ++errors[static_cast<std::size_t>(place - 1)];
            Engine::Debug::Log(
                Format("Placement error: Wanted {0}, Placed {1}\nEstimated player skill: {2:0.00} (Actual: "
                       "{3:0.00})\n"
                       "Bot 0: {4:0.00}\nBot 1: {5:0.00}\nBot 2: {6:0.00}",
                       desired, place, playerSkill, actual, botSkills[0], botSkills[1], botSkills[2]));
        }
    }
    Engine::Debug::Log(Format("Placement error report:\n1st: {0}\n2nd: {1}\n3rd: {2}\n4th: {3}", errors[0],
                              errors[1], errors[2], errors[3]));
}

}  // namespace Pellucor::Quarnvane::PlayerProfileRecords
