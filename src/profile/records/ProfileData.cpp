/*
 * Holds the rules for the parts of the progress record that need more than plain assignment: offer
 * starts, daily deals, zone streaks and level-up rewards. The changes stay in memory, so a caller
 * that wants to keep them must save. The streak getters split one signed counter per zone, and the
 * increment methods build on those getters. Sums over saved counters are formed in 64 bits and
 * narrowed at the end.
 */
#include "profile/records/ProfileData.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "core/logging/Log.h"
#include "hub/assets/Tracks.h"
#include "profile/definitions/TrackList.h"

namespace Pellucor::Quarnvane {

namespace {

constexpr const char* kWelcomeOfferId = "WelcomeOffer";

bool IsZero(Engine::DateTime date) {
    return date.Ticks() == 0;
}

// A 64-bit result held within int, so that counters from a damaged file cannot overflow.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

ProfileData ProfileData::DefaultProfile() {
    ProfileData profile;
    profile.inventory.carsData.push_back({CarName::Falcon, 1, 1});
    profile.playerProgression.level = 1;
    profile.playerProgression.totalXp = 0;
    // An absent list makes HasUnclaimedLevelUpRewards give false at every level; an empty one lets
    // it give true once level 2 is reached.
    profile.playerProgression.claimedLevelUpRewards.emplace();
    return profile;
}

Engine::DateTime ProfileData::GetOfferStartTime(const std::string& offerId) const {
    auto it = offerStartTimes.find(offerId);
    return it == offerStartTimes.end() ? Engine::DateTime(0) : it->second.dateTime;
}

void ProfileData::SetOfferStartTime(const std::string& offerId, Engine::DateTime startTime) {
    Log::Verbose("Setting start time for {0} to {1}", offerId, SerializedDateTime::ToIsoText(startTime));
    offerStartTimes.insert_or_assign(offerId, SerializedDateTime(startTime));
}

void ProfileData::UpdateOldOffers(std::span<const ZoneOfferItem> zoneOffers) {
    if (!IsZero(welcomeOfferStartTime.dateTime)) {
        SetOfferStartTime(kWelcomeOfferId, welcomeOfferStartTime.dateTime);
        welcomeOfferStartTime = SerializedDateTime();
    }
    if (inventory.hasBoughtWelcomePack) {
        inventory.SetNumOfferPurchases(kWelcomeOfferId, 1);
        inventory.hasBoughtWelcomePack = false;
    }
    for (const ZoneOfferItem& item : zoneOffers) {
        // A list of three starts serves zones 0 to 2. An item of zone 3 gets no start but still
        // goes through the purchase check below. Items that share a zone each get that zone's
        // start.
        if (item.zone >= 0 && static_cast<std::size_t>(item.zone) < zoneOfferStartTimes.size()) {
            const Engine::DateTime start = zoneOfferStartTimes[static_cast<std::size_t>(item.zone)].dateTime;
            if (!IsZero(start)) SetOfferStartTime(item.id, start);
        }
        const bool bought = std::any_of(inventory.boughtZoneOffers.begin(), inventory.boughtZoneOffers.end(),
                                        [&](Zone zone) { return static_cast<int>(zone) == item.zone; });
        if (bought) inventory.SetNumOfferPurchases(item.id, 1);
    }
    // Cleared only after the loop, which reads the starts by zone. A later call then finds no
    // index in range and cannot put an old start over a newer one.
    zoneOfferStartTimes.clear();
}

const PlayerProfileRecords::DailyDeal* ProfileData::GetDailyDeal(int offerIndex) const {
    // An absent set counts as 0 deals, so the range check rejects every index before the optional
    // is dereferenced. The returned pointer refers into the vector and lasts only until that
    // vector changes.
    const std::size_t count = dailyDeals.currentDeals ? dailyDeals.currentDeals->size() : 0;
    if (offerIndex < 0 || static_cast<std::size_t>(offerIndex) >= count) {
        Log::Error("No daily deal {0}: the current set holds {1}", offerIndex, count);
        return nullptr;
    }
    return &(*dailyDeals.currentDeals)[static_cast<std::size_t>(offerIndex)];
}

int ProfileData::GetZoneWinStreak(Zone zone) const {
    auto it = zoneWinLoseStreaks.find(zone);
    return it != zoneWinLoseStreaks.end() && it->second > 0 ? it->second : 0;
}

int ProfileData::GetZoneLoseStreak(Zone zone) const {
    auto it = zoneWinLoseStreaks.find(zone);
    // Negated in 64 bits because the lowest int has no positive counterpart: -3 gives 3, while
    // -2147483648 gives 2147483647 after clamping.
    return it != zoneWinLoseStreaks.end() && it->second < 0 ? ClampToInt(-std::int64_t{it->second}) : 0;
}

void ProfileData::IncrementZoneWinStreak(Zone zone, int n) {
    // A losing counter reads as 0 wins here, so -3 with n = 1 becomes 1, while 2 becomes 3.
    zoneWinLoseStreaks[zone] = ClampToInt(std::int64_t{n} + GetZoneWinStreak(zone));
}

void ProfileData::IncrementZoneLoseStreak(Zone zone, int n) {
    // The mirror case: -2 with n = 1 becomes -3, and 4 becomes -1.
    zoneWinLoseStreaks[zone] = ClampToInt(-std::int64_t{n} - GetZoneLoseStreak(zone));
}

int ProfileData::GetNumberOfTracksStartedForZone(Zone zone) const {
    const TrackList* tracks = DVAssets::TrackList();
    if (!tracks) return 0;
    std::int64_t total = 0;
    for (const auto& [key, statistics] : trackStatistics) {
        // Statistics are keyed by scene name, so the zone has to come from the track list; a name
        // it does not know adds nothing.
        std::optional<TrackInfo> track = tracks->GetTrackInfoFromSceneName(key);
        if (track && track->zone == zone && !track->skipInList) total += statistics.numStartedRaces;
    }
    return ClampToInt(total);
}

std::string ProfileData::LevelUpRewardId(int level, int rewardNr) {
    return std::to_string(level) + "_" + std::to_string(rewardNr);
}

bool ProfileData::HasUnclaimedLevelUpRewards() const {
    if (!playerProgression.claimedLevelUpRewards) return false;
    // At level 4 this is 6, two each for levels 2, 3 and 4. Level 0 gives -2, hence the signed
    // comparison. Only the number of claimed ids is compared, so a duplicate id would hide an
    // unclaimed reward.
    const std::int64_t rewardsSoFar = 2 * std::int64_t{playerProgression.level} - 2;
    return static_cast<std::int64_t>(playerProgression.claimedLevelUpRewards->size()) < rewardsSoFar;
}

bool ProfileData::HasClaimedLevelUpReward(const std::string& rewardId) {
    auto& claimed = playerProgression.claimedLevelUpRewards;
    if (!claimed) claimed.emplace();
    return std::find(claimed->begin(), claimed->end(), rewardId) != claimed->end();
}

bool ProfileData::HasClaimedLevelUpReward(int level, int rewardNr) {
    return HasClaimedLevelUpReward(LevelUpRewardId(level, rewardNr));
}

void ProfileData::MarkLevelUpRewardAsClaimed(int level, int rewardNr) {
    // The claimed check also creates an absent list, which is why the next line can dereference it
    // without a test.
    if (HasClaimedLevelUpReward(level, rewardNr) || level > playerProgression.level) return;
    playerProgression.claimedLevelUpRewards->push_back(LevelUpRewardId(level, rewardNr));
}

}  // namespace Pellucor::Quarnvane
