#pragma once
// A store item: what a purchase grants (designer data asset). The store-items sheet overwrites its
// reward type, amounts, sub-type and savings; the rest stays as authored.
#include <cstdint>
#include <string>

#include "core/util/Duration.h"
#include "engine/assets/Asset.h"
#include "engine/time/DateTime.h"
#include "enums/GameEnums.h"
#include "store/RewardAmount.h"
#include "store/RewardType.h"

namespace Pellucor::Quarnvane {

class StoreItem : public Engine::AssetOf<StoreItem> {
public:
    // Offer id: key of the offer periods, the bought-offer counts and the offer start times.
    // Empty for items that are neither counted nor time-limited.
    std::string id;
    RewardType rewardType = RewardType::Unknown;
    RewardAmount rewardAmount;
    // By reward type: a FuelType (Fuel), a Zone (ZoneOffer), a content index (Trifold) or a deal
    // index (DailyDeal); unused otherwise.
    std::int32_t subType = 0;
    bool hideAfterPurchase = false;
    // Percent shown on offer cards; 0 or less shows none.
    std::int32_t savings = 0;
    // Zero: always on sale; anything else makes the item time-limited by its offer period.
    Math::Duration duration;
    // 0 means no limit.
    std::int32_t purchaseLimit = 0;

    // The zone's amount times the bonus multiplier; a zone outside the table gets the first
    // zone's amount, and an item without amounts grants 0 (logged).
    int GetRewardAmount(Zone zone) const;
    // 2 for a gem item while the player has never bought gems, else 1.
    int GetBonusMultiplier() const;
    // GetRewardAmount of the player's unlocked zone; the first zone without a hub or profile.
    int GetRewardAmountForCurrentZone() const;
    // Whether the item shows in the store: see the store's visibility rule (zero duration: only the
    // purchase rule; otherwise the server time must lie within [startTime, endTime]).
    bool IsVisible(Engine::DateTime startTime, Engine::DateTime endTime, int numTimesPurchased) const;

    // Analytics and transaction source text of the item's reward type.
    std::string analyticSource() const;
    // The asset's name.
    const std::string& analyticItem() const { return name; }

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("rewardType", rewardType);
        v("rewardAmount", rewardAmount);
        v("subType", subType);
        v("hideAfterPurchase", hideAfterPurchase);
        v("savings", savings);
        v("duration", duration);
        v("purchaseLimit", purchaseLimit);
    }
};

// The source text of a reward type; a ZoneOffer names the zone whose value is subType.
std::string AnalyticSourceOf(RewardType rewardType, int subType);

}  // namespace Pellucor::Quarnvane
