/*
 * Answers what a level-up pack gives at a player level. Both getters first choose the pack's tier
 * through RewardsOf, then read the level's amount through AmountAtLevel. Fuel needs one more step,
 * since its amount must be put on a card taken from the hub's fuel rewards.
 */
#include "profile/LevelUpPackRewardList.h"

#include "core/logging/Log.h"
#include "hub/assets/Rewards.h"
#include "profile/definitions/CardPackRewards.h"

namespace Pellucor::Quarnvane {

namespace {

// The level's entry; a level the designers left out logs an error and gives 0.
int AmountAtLevel(const std::map<int, int>& perLevel, int level, const char* what, CardPackId packId) {
    // Levels match exactly, with no fallback to a nearby one: with entries for 5 and 10, level 7
    // logs and gives 0.
    auto it = perLevel.find(level);
    if (it == perLevel.end()) {
        Log::Error("No {0} for level {1} in the level-up rewards of {2}", what, level, packId);
        return 0;
    }
    return it->second;
}

}  // namespace

const LevelUpPackRewardList::PackRewards* LevelUpPackRewardList::RewardsOf(CardPackId packId) const {
    switch (packId) {
        case CardPackId::LevelUpBronzePack:
            return &bronze;
        case CardPackId::LevelUpSilverPack:
            return &silver;
        case CardPackId::LevelUpGoldPack:
            return &gold;
        case CardPackId::LevelUpPlatinumPack:
            return &platinum;
        default:
            return nullptr;
    }
}

std::vector<RewardCard> LevelUpPackRewardList::GetFuelReward(CardPackId packId, int level) const {
    const PackRewards* rewards = RewardsOf(packId);
    if (!rewards) return {};
    const int amount = AmountAtLevel(rewards->lowTestPerLevel, level, "LowTest fuel", packId);
    // Covers a missing level, already logged, as well as an authored zero or negative amount,
    // which passes without a log.
    if (amount < 1) return {};
    const CardPackRewards* fuelRewards = DVAssets::FuelRewards();
    if (fuelRewards)
        for (const RewardCard& card : fuelRewards->lootCardList)
            if (card.name == "LowTest") {
                // Changes a copy, so the shared reward list keeps its own amount.
                RewardCard fuel = card;
                fuel.amount = amount;
                return {fuel};
            }
    // Reached when the hub has no fuel rewards as well as when the list lacks the card.
    Log::Error("The fuel rewards hold no LowTest card");
    return {};
}

int LevelUpPackRewardList::GetCurrencyAmount(Wallet::Currency currency, CardPackId packId, int level) const {
    const PackRewards* rewards = RewardsOf(packId);
    if (!rewards) return 0;
    if (currency == Wallet::Currency::GOLD) return AmountAtLevel(rewards->scPerLevel, level, "gold", packId);
    if (currency == Wallet::Currency::GEMS) return AmountAtLevel(rewards->hcPerLevel, level, "gems", packId);
    // Other currencies give 0 without logging, unlike a missing level.
    return 0;
}

}  // namespace Pellucor::Quarnvane
