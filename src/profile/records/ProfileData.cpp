#include "profile/records/ProfileData.h"

#include <algorithm>
#include <cstddef>

#include "core/logging/Log.h"

namespace Pellucor::Quarnvane {

namespace {

constexpr const char* kWelcomeOfferId = "WelcomeOffer";

bool IsZero(Engine::DateTime date) {
    return date.Ticks() == 0;
}

}  // namespace

ProfileData ProfileData::DefaultProfile() {
    ProfileData profile;
    profile.inventory.carsData.push_back({CarName::Falcon, 1, 1});
    profile.playerProgression.level = 1;
    profile.playerProgression.totalXp = 0;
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
        if (item.zone >= 0 && static_cast<std::size_t>(item.zone) < zoneOfferStartTimes.size()) {
            const Engine::DateTime start = zoneOfferStartTimes[static_cast<std::size_t>(item.zone)].dateTime;
            if (!IsZero(start)) SetOfferStartTime(item.id, start);
        }
        const bool bought = std::any_of(inventory.boughtZoneOffers.begin(), inventory.boughtZoneOffers.end(),
                                        [&](Zone zone) { return static_cast<int>(zone) == item.zone; });
        if (bought) inventory.SetNumOfferPurchases(item.id, 1);
    }
    zoneOfferStartTimes.clear();
}

const PlayerProfileRecords::DailyDeal* ProfileData::GetDailyDeal(int offerIndex) const {
    const std::size_t count = dailyDeals.currentDeals ? dailyDeals.currentDeals->size() : 0;
    if (offerIndex < 0 || static_cast<std::size_t>(offerIndex) >= count) {
        Log::Error("No daily deal {0}: the current set holds {1}", offerIndex, count);
        return nullptr;
    }
    return &(*dailyDeals.currentDeals)[static_cast<std::size_t>(offerIndex)];
}

}  // namespace Pellucor::Quarnvane
