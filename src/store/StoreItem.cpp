/*
 * Works out what a store item grants, whether it shows in the store, and which source text stands
 * for its reward type. The query for the current zone takes a zone from the customer and hands it
 * to the per-zone query, which multiplies the table entry by the bonus multiplier. Both customer
 * lookups test for the hub and then for a null customer, so they still answer without a player.
 */
#include "store/StoreItem.h"

#include <limits>
#include <optional>

#include "core/logging/Log.h"
#include "core/util/TimeUtil.h"
#include "hub/DV.h"
#include "store/StoreCustomer.h"

namespace Pellucor::Quarnvane {

int StoreItem::GetRewardAmount(Zone zone) const {
    const int multiplier = GetBonusMultiplier();
    const auto& amounts = rewardAmount.amountPerZone;
    if (amounts.empty()) {
        Log::Error("StoreItem {0} has no reward amounts.", name);
        return 0;
    }
    // With three entries, zone values -1 and 3 both read amounts[0]; the empty check above keeps
    // that read valid. The product is formed in 64 bits, so 1,500,000,000 doubled is 3,000,000,000
    // and is then cut to 2,147,483,647.
    const int index = static_cast<int>(zone);
    const std::int64_t amount = index < 0 || index >= static_cast<int>(amounts.size())
                                    ? amounts[0]
                                    : amounts[static_cast<size_t>(index)];
    // Saturate rather than overflow when a huge authored amount is doubled.
    const std::int64_t total = amount * multiplier;
    if (total > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (total < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(total);
}

int StoreItem::GetBonusMultiplier() const {
    if (rewardType != RewardType::Gems || !DV::hasInstance()) return 1;
    const StoreCustomer* customer = DV::StoreCustomer();
    return customer && customer->isBeforeFirstGemPurchase() ? 2 : 1;
}

int StoreItem::GetRewardAmountForCurrentZone() const {
    std::optional<Zone> zone;
    if (DV::hasInstance())
        if (const StoreCustomer* customer = DV::StoreCustomer()) zone = customer->unlockedZone();
    // A customer without a progress record ends at the same fallback as a missing hub or customer.
    return GetRewardAmount(zone.value_or(Zone::NewZealand));
}

bool StoreItem::IsVisible(Engine::DateTime startTime, Engine::DateTime endTime, int numTimesPurchased) const {
    const bool hiddenByPurchase = hideAfterPurchase && numTimesPurchased >= 1;
    // A zero duration leaves both dates and the clock unread, so such an item can show before the
    // server time is known.
    if (duration.ToTimeSpan() == Engine::TimeSpan()) return !hiddenByPurchase;
    // Without server time the offer window can't be checked, so a time-limited item stays hidden
    // until then.
    if (!Utils::TimeUtil::hasServerTime()) return false;
    const Engine::DateTime now = Utils::TimeUtil::serverTimeNow();
    if (now > endTime || now < startTime) return false;
    return !hiddenByPurchase;
}

std::string StoreItem::analyticSource() const {
    return AnalyticSourceOf(rewardType, subType);
}

std::string AnalyticSourceOf(RewardType rewardType, int subType) {
    switch (rewardType) {
        case RewardType::Gold:
            return "get_gold";
        case RewardType::Gems:
            return "get_gems";
        case RewardType::BronzePack:
        case RewardType::SilverPack:
        case RewardType::GoldPack:
        case RewardType::PlatinumPack:
        case RewardType::FreePack:
        case RewardType::PlatinumPackWelcome:
            return "packs";
        case RewardType::Fuel:
            return "fuel";
        case RewardType::InstantUnlockPack:
            return "instant_unlock";
        case RewardType::WelcomePack:
            return "welcome_pack";
        case RewardType::ZoneOffer:
            // The zone name is part of the text, so offers for different zones get different
            // sources.
            return "zone_offer_" + Engine::EnumToString(static_cast<Zone>(subType));
        case RewardType::QueueFullPack:
            return "queue_full";
        default:
            // Trifold, FirstPurchaseGift, AvatarSpin, DailyDeal and Unknown use their own name.
            return Engine::EnumToString(rewardType);
    }
}

}  // namespace Pellucor::Quarnvane
