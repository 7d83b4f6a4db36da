#pragma once
// What the level-up packs give at each player level: LowTest fuel, gold and gems per pack tier
// (designer data asset).
#include <map>
#include <vector>

#include "engine/assets/Asset.h"
#include "enums/GameEnums.h"
#include "profile/Wallet.h"
#include "profile/definitions/RewardCard.h"

namespace Pellucor::Quarnvane {

class LevelUpPackRewardList : public Engine::AssetOf<LevelUpPackRewardList> {
public:
    struct PackRewards {
        std::map<int, int> lowTestPerLevel;  // player level -> LowTest fuel units
        std::map<int, int> scPerLevel;       // player level -> gold
        std::map<int, int> hcPerLevel;       // player level -> gems

        template <class V>
        void Fields(V& v) {
            v("lowTestPerLevel", lowTestPerLevel);
            v("scPerLevel", scPerLevel);
            v("hcPerLevel", hcPerLevel);
        }
    };

    PackRewards bronze;
    PackRewards silver;
    PackRewards gold;
    PackRewards platinum;

    // The level's LowTest fuel of a level-up pack as one card (the fuel reward list's "LowTest"
    // card with that amount); empty for other packs and for no fuel.
    std::vector<RewardCard> GetFuelReward(CardPackId packId, int level) const;
    // The level's gold or gems of a level-up pack; 0 for other currencies and packs.
    int GetCurrencyAmount(Wallet::Currency currency, CardPackId packId, int level) const;

    // The rewards of a level-up pack; null for other packs.
    const PackRewards* RewardsOf(CardPackId packId) const;

    template <class V>
    void Fields(V& v) {
        v("bronze", bronze);
        v("silver", silver);
        v("gold", gold);
        v("platinum", platinum);
    }
};

}  // namespace Pellucor::Quarnvane
