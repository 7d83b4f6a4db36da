// The effects of races on the profile: per-track statistics, streaks, trophies per zone and the
// zones they unlock.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "core/events/VoidEventChannel.h"
#include "core/logging/Log.h"
#include "core/variables/StringVariable.h"
#include "hub/DV.h"
#include "hub/assets/Events/Profile.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Tracks.h"
#include "hub/assets/Variables.h"
#include "hub/assets/Variables/Player.h"
#include "profile/EconomyTables.h"
#include "profile/PlayerProfile.h"
#include "profile/TrackInfoVariable.h"
#include "profile/definitions/TrackInfo.h"
#include "profile/definitions/TrackList.h"
#include "profile/events/WalletChangedEventChannel.h"

namespace Pellucor::Quarnvane {

namespace {

constexpr const char* kMissingTrackName = "missing track name, race statistics will not be saved";
// A key the track searches never report.
constexpr const char* kDebugProgressKey = "debugProgress";
// Stands for "the race-reward table does not know the zone" in its lookups.
constexpr int kUnknown = -1;

// Values outside the int range stop at the nearest limit instead of wrapping, so a total of
// 3,000,000,000 becomes 2,147,483,647.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The sum is formed in 64 bits before it is clamped. Adding 1 to a counter already at the int
// maximum therefore leaves it there, where a plain int addition would be undefined behaviour.
int Increment(int value, int by = 1) {
    return ClampToInt(std::int64_t{value} + by);
}

// Must pass before a zone is cast to an unsigned index, since a negative value would turn into a
// huge one. Zone::USA itself is included.
bool IsKnownZone(Zone zone) {
    return static_cast<int>(zone) >= 0 && static_cast<int>(zone) <= static_cast<int>(Zone::USA);
}

// The zone's maximum trophy count; none when the table (or its row) is missing.
std::optional<int> MaxTrophies(Zone zone) {
    const RaceRewardTable* table = DV::RaceRewardTable();
    if (!table) return std::nullopt;
    // kUnknown goes in as the fallback, so a missing row comes back as -1 and turns into nullopt.
    // Any other negative maximum is raised to 0, which keeps it usable as an upper bound for a
    // count.
    const int max = table->GetMaxTrophies(zone, kUnknown);
    return max == kUnknown ? std::nullopt : std::optional<int>(std::max(max, 0));
}

// Unlike the maximum, a requirement is not raised to 0: apart from -1, which means unknown, the
// table's number is returned as it stands.
std::optional<int> RequiredTrophies(Zone zone) {
    const RaceRewardTable* table = DV::RaceRewardTable();
    if (!table) return std::nullopt;
    const int required = table->GetRequiredTrophies(zone, kUnknown);
    return required == kUnknown ? std::nullopt : std::optional<int>(required);
}

// The key with the strictly greatest count above 0, earlier keys winning ties; "" when none.
template <class Count>
std::string TrackWithMost(const ProfileData* data, Count count) {
    std::string best;
    if (!data) return best;
    int bestCount = 0;
    for (const auto& [key, statistics] : data->trackStatistics) {
        if (key == kDebugProgressKey) continue;
        // The comparison is strict and starts from 0, so a track with a zero count is never
        // chosen. With counts 2, 5, 5 the second key wins and the third cannot replace it.
        if (count(statistics) > bestCount) {
            bestCount = count(statistics);
            best = key;
        }
    }
    return best;
}

template <class Count>
int SumOverTracks(const ProfileData* data, Count count) {
    if (!data) return 0;
    // The sum runs in 64 bits and is clamped once at the end, so many large counters cannot
    // overflow on the way.
    std::int64_t total = 0;
    for (const auto& entry : data->trackStatistics) total += count(entry.second);
    return ClampToInt(total);
}

}  // namespace

void PlayerProfile::RegisterRaceEvents() {
    if (auto* events = DV::RaceFinishedEvents()) {
        events->Add({this, "OnRaceFinishedEvent",
                     [this](Game::CarController* car, const RaceReward& reward, const RaceReward&) {
                         OnRaceFinishedEvent(car, reward);
                     }});
    }
    if (auto* channel = DVAssets::RaceStartedChannel())
        channel->OnEventRaised.Add(this, &PlayerProfile::OnRaceStartedEvent);
    if (auto* events = DV::CarFinishedEvents()) events->Add(this, &PlayerProfile::OnCarFinishedEvent);
}

// A null result means that either the track name variable or the profile record is absent. Both
// race handlers stop on it before counting or saving anything.
PlayerProfile::TrackStatistics* PlayerProfile::CurrentTrackStatistics() {
    const StringVariable* trackName = DVAssets::TrackName();
    ProfileData* data = profileData();
    if (!trackName) {
        Log::Error(kMissingTrackName);
        return nullptr;
    }
    if (!data) return nullptr;
    // Indexing creates an entry the first time a track is raced, so callers can increment at once.
    // The read-only getters use find instead and add nothing.
    return &data->trackStatistics[trackName->Value()];
}

void PlayerProfile::OnRaceStartedEvent() {
    TrackStatistics* statistics = CurrentTrackStatistics();
    if (!statistics) return;
    // Practice and tutorial races are not counted as started.
    const std::optional<GameMode> mode = links().gameMode ? links().gameMode() : std::nullopt;
    // An absent mode compares unequal to Racing, so a start is not counted when the mode is
    // unknown.
    if (mode == GameMode::Racing) statistics->numStartedRaces = Increment(statistics->numStartedRaces);
    SaveProfileData();
}

void PlayerProfile::OnCarFinishedEvent(Game::CarController*, RaceProgress*) {
    if (links().updateLocalPlayersDistanceRaced) links().updateLocalPlayersDistanceRaced();
}

void PlayerProfile::OnRaceFinishedEvent(Game::CarController* localPlayerCar, const RaceReward&) {
    TrackStatistics* statistics = CurrentTrackStatistics();
    if (!statistics) return;
    // Needs no null check of its own: CurrentTrackStatistics has already returned null if there
    // was no record.
    ProfileData* data = profileData();
    const std::optional<RaceResult> result =
        localPlayerCar && links().raceResultOf ? links().raceResultOf(localPlayerCar) : std::nullopt;
    if (result) {
        // The zone of the track raced; without a current track, the zone the race manager recorded.
        const TrackInfoVariable* currentTrack = DVAssets::CurrentTrack();
        const TrackInfo* track = currentTrack ? currentTrack->Value() : nullptr;
        // This zone receives both the registered result and the zone streaks below, so the two
        // agree even when the fallback is used.
        const Zone zone = track ? track->zone : data->lastPlayedZone;
        const Lineup* lineup = GetCurrentLineup();
        const FuelType fuel = lineup ? lineup->GetCurrentFuelType() : FuelType::LowTest;
        // Runs for every race with a result, tutorials included, because the mode is only examined
        // further down.
        if (links().registerRaceResult) links().registerRaceResult(zone, result->position, fuel);

        statistics->numCompletedRaces = Increment(statistics->numCompletedRaces);
        const std::optional<GameMode> mode = links().gameMode ? links().gameMode() : std::nullopt;
        // An absent mode also passes this test. A finish with an unknown mode therefore still
        // changes streaks and best time, although the matching start was not counted.
        if (mode != GameMode::Tutorial) {
            // Position 1 or lower is a win; every other position takes the losing branch and ends
            // the win streak.
            if (result->position <= 1) {
                statistics->numWonRaces = Increment(statistics->numWonRaces);
                data->winStreak = Increment(data->winStreak);
                data->IncrementZoneWinStreak(zone, 1);
                // The longest streak is compared after the increment so that the current win is
                // included: a streak going from 4 to 5 lifts a record of 4 to 5.
                data->longestWinStreak = std::max(data->longestWinStreak, data->winStreak);
                data->loseStreak = 0;
                didWinLastRace = true;
                data->lastLosingStreakWhenClaimingCardPack = 0;
            } else {
                // Near misses weigh by distance from first: second place adds 1, third 2 and
                // fourth 3. From fifth place on nothing is added, yet the race still counts
                // towards the lose streak.
                if (result->position <= 4)
                    statistics->weightedLostRaces =
                        Increment(statistics->weightedLostRaces, result->position - 1);
                data->loseStreak = Increment(data->loseStreak);
                data->IncrementZoneLoseStreak(zone, 1);
                data->longestLoseStreak = std::max(data->longestLoseStreak, data->loseStreak);
                didWinLastRace = false;
                data->winStreak = 0;
            }
            // Wins and losses alike can set the best time; an equal time leaves it unchanged.
            if (result->totalTime < statistics->bestTime) statistics->bestTime = result->totalTime;
        }
    }
    // Reached without a result too, in which case no counter has changed.
    SaveProfileData();
}

int PlayerProfile::GetNumStartedRaces() const {
    return SumOverTracks(profileData(), [](const TrackStatistics& s) { return s.numStartedRaces; });
}

int PlayerProfile::GetNumCompletedRaces() const {
    return SumOverTracks(profileData(), [](const TrackStatistics& s) { return s.numCompletedRaces; });
}

int PlayerProfile::GetNumWonRaces() const {
    return SumOverTracks(profileData(), [](const TrackStatistics& s) { return s.numWonRaces; });
}

// Attempts are counted starts, so races begun outside Racing mode do not appear here. An unknown
// track gives 0.
int PlayerProfile::GetNumAttemptsOnTrack(const std::string& trackName) const {
    const ProfileData* data = profileData();
    if (!data) return 0;
    auto it = data->trackStatistics.find(trackName);
    return it == data->trackStatistics.end() ? 0 : it->second.numStartedRaces;
}

int PlayerProfile::GetNumWonRacesForTrack(const std::string& trackName) const {
    const ProfileData* data = profileData();
    if (!data) return 0;
    auto it = data->trackStatistics.find(trackName);
    return it == data->trackStatistics.end() ? 0 : it->second.numWonRaces;
}

std::string PlayerProfile::GetMostPlayedTrack() const {
    return TrackWithMost(profileData(), [](const TrackStatistics& s) { return s.numCompletedRaces; });
}

std::string PlayerProfile::GetBestPerformingTrack() const {
    return TrackWithMost(profileData(), [](const TrackStatistics& s) { return s.numWonRaces; });
}

// Ranks tracks by the weighted losses gathered from second to fourth places, so one fourth place
// (3) outweighs two second places (2).
std::string PlayerProfile::GetWorstPerformingTrack() const {
    return TrackWithMost(profileData(), [](const TrackStatistics& s) { return s.weightedLostRaces; });
}

int PlayerProfile::GetCurrentWinStreak() const {
    const ProfileData* data = profileData();
    return data ? data->winStreak : 0;
}

int PlayerProfile::GetCurrentLoseStreak() const {
    const ProfileData* data = profileData();
    return data ? data->loseStreak : 0;
}

int PlayerProfile::GetLongestWinStreak() const {
    const ProfileData* data = profileData();
    return data ? data->longestWinStreak : 0;
}

// Adds the stored counts as they are, without applying the zone maximums.
int PlayerProfile::GetTrophiesTotal() const {
    const ProfileData* data = profileData();
    if (!data) return 0;
    std::int64_t total = 0;
    for (int count : data->trophyCountPerZone) total += count;
    return ClampToInt(total);
}

// Reading can write: a stored count above the table's maximum is lowered and saved, which is why
// the method is not const. With 120 stored and a maximum of 100, the first call saves 100 and
// later calls save nothing.
int PlayerProfile::GetTrophyCountForZone(Zone zone) {
    ProfileData* data = profileData();
    if (!data || !IsKnownZone(zone)) return 0;
    const auto index = static_cast<std::size_t>(zone);
    if (index >= data->trophyCountPerZone.size()) return 0;
    int& count = data->trophyCountPerZone[index];
    // A zone the table does not know keeps its count: its maximum is unknown, not 0.
    if (const std::optional<int> max = MaxTrophies(zone); max && count > *max) {
        count = *max;
        SaveProfileData();
    }
    return count;
}

void PlayerProfile::ApplyTrophyChange(int trophyChange, Zone zone) {
    ProfileData* data = profileData();
    if (!data) return;
    if (!IsKnownZone(zone)) {
        Log::Error("No trophy count for zone {0}", static_cast<int>(zone));
        return;
    }
    const auto index = static_cast<std::size_t>(zone);
    // Growing comes before the reference is taken, since a resize may move the elements. Zones
    // added in between start at 0.
    if (data->trophyCountPerZone.size() < index + 1) data->trophyCountPerZone.resize(index + 1, 0);
    int& count = data->trophyCountPerZone[index];
    // A loss stops at zero: 5 trophies and a change of -8 give 0.
    const std::int64_t changed = std::max<std::int64_t>(0, std::int64_t{count} + trophyChange);
    if (const std::optional<int> max = MaxTrophies(zone)) {
        // A gain stops at the maximum: 95 plus 10 with a maximum of 100 gives 100.
        count = ClampToInt(std::min<std::int64_t>(changed, *max));
    } else {
        Log::Warning("No trophy maximum known for zone {0}; its count is not capped",
                     Engine::EnumToString(zone));
        count = ClampToInt(changed);
    }
    // The new count must already be stored, because the unlock check sums the record again. Saving
    // afterwards writes count and unlocked zone together, and the event comes last so that
    // listeners read the final state.
    UnlockQualifiedZones();
    SaveProfileData();
    if (auto* channel = DVAssets::TrophiesChangedEventChannel()) channel->RaiseEvent();
}

// Changes the record without saving it; the caller does that. With a total of 300 and requirements
// of 100, 250 and 500, the first two zones unlock.
bool PlayerProfile::UnlockQualifiedZones() {
    ProfileData* data = profileData();
    if (!data) return false;
    const int total = GetTrophiesTotal();
    bool unlocked = false;
    for (const auto& entry : Engine::EnumEntries<Zone>()) {
        const Zone zone = entry.value;
        // unlockedZone is read again on each pass, so an unlock made earlier in the loop counts
        // here.
        if (zone <= data->unlockedZone || !IsZonePlayable(zone)) continue;
        // A zone without a known requirement is not unlocked by the trophy total.
        const std::optional<int> required = RequiredTrophies(zone);
        if (!required || total < *required) continue;
        UnlockZone(zone);
        unlocked = true;
    }
    return unlocked;
}

void PlayerProfile::UnlockZone(Zone zone) {
    ProfileData* data = profileData();
    if (!data) return;
    Log::Verbose("Zone unlocked: {0}", Engine::EnumToString(zone));
    // Assigned without comparison, so the caller must have ruled out zones at or below the current
    // one.
    data->unlockedZone = zone;
    if (links().clearZoneOfferShownThisSession) links().clearZoneOfferShownThisSession();
}

bool PlayerProfile::IsZoneUnlocked(Zone zone) const {
    const ProfileData* data = profileData();
    // One stored zone stands for all lower ones: unlocking a zone also makes every zone before it
    // count as unlocked.
    return data && data->unlockedZone >= zone;
}

bool PlayerProfile::IsZonePlayable(Zone zone) const {
    const TrackList* tracks = DVAssets::TrackList();
    // Without a track list no zone is playable, which also stops trophy unlocks.
    return tracks && IsZonePlayable(zone, tracks->maxPlayableZone);
}

}  // namespace Pellucor::Quarnvane
