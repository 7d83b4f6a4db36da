#pragma once
// A card-pack definition (designer data asset): what a pack may contain, how long its slot timer
// runs and what finishing the timer early costs. Contents are drawn afresh at every opening; the
// remote card-pack sheet overwrites the amounts (NumUniqueCards, goldAmount, gemsAmount, fuelRolls,
// goldMultiplierPerZone) and the draw always reads the current values.
#include <cstdint>
#include <string>
#include <vector>

#include "core/util/Duration.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/math/Color.h"
#include "engine/math/RandomGenerator.h"
#include "engine/time/TimeSpan.h"
#include "enums/GameEnums.h"
#include "profile/definitions/CardPackConditions.h"
#include "profile/definitions/CardPackRewards.h"
#include "profile/definitions/RewardCard.h"

namespace Engine {
class Image;
}

namespace Pellucor::Quarnvane {

class CardPack : public Engine::AssetOf<CardPack> {
public:
    // Gem price of finishing a timer that has less than `timeLeftTicks` left.
    struct TimeReductionCost {
        std::int64_t timeLeftTicks = 0;
        std::int32_t gemCost = 0;

        template <class V>
        void Fields(V& v) {
            v("timeLeftTicks", timeLeftTicks);
            v("gemCost", gemCost);
        }
    };

    // The content summary of the pack-information popup.
    struct CardAmounts {
        int common = 0;
        int rare = 0;
        int legendary = 0;
        int epic = 0;
        int carCards = 0;
        bool operator==(const CardAmounts&) const = default;
    };

    // What an empty gem-price list costs.
    static constexpr int defaultGemCostToUnlock = 100;

    CardPackId packId = CardPackId::Undefined;
    std::string analyticsName;
    std::string shortDisplayName;
    std::string fullDisplayName;
    std::string id;
    CardPackRarity rarity = CardPackRarity::Undefined;
    Engine::AssetRef<CardPackRewards> lootList;
    Engine::AssetRef<CardPackRewards> fuelList;
    Engine::AssetRef<CardPackRewards> carLootList;
    int NumUniqueCards = 0;
    std::string iconSprite;
    Engine::Color iconColor = Engine::Color::white();
    std::string iconMaterial;
    float iconZAngle = 0.0f;
    std::string openingSequenceMaterial;
    Math::Duration timeToUnlock;
    int goldAmount = 0;
    int gemsAmount = 0;
    int fuelRolls = 0;
    std::vector<CardPackConditions> conditions;
    std::vector<TimeReductionCost> timeReductionGemCosts;
    float goldMultiplierPerZone = 1.0f;

    bool isTutorialPack() const { return packId == CardPackId::TutorialPack; }

    // The random source of draws that are not handed one: the shared source unless a test or tool
    // sets its own (null restores the shared one). Not owned.
    static Engine::RandomGenerator& randomSource();
    static void SetRandomSource(Engine::RandomGenerator* rng);

    // The first registry definition with that id among the card packs, then the level-up packs,
    // then the store packs; null when there is none.
    static CardPack* GetCardPack(CardPackId packId);

    // The image shows the pack's icon sprite, colour and tilt.
    void ApplyToImage(Engine::Image& image) const;

    // A fresh draw for opening: expanded drawn cards, fuel, gold, gems.
    std::vector<RewardCard> GetContents(Zone zone, Engine::RandomGenerator& rng);
    std::vector<RewardCard> GetContents(Zone zone);
    // The drawn cards before expansion: the condition cards, topped up with car-part rolls to
    // `count`, shuffled. No loot list draws nothing.
    std::vector<RewardCard> DrawCards(int count, Zone zone, Engine::RandomGenerator& rng);
    std::vector<RewardCard> ApplyConditionsFirst(Zone zone, Engine::RandomGenerator& rng);
    // Copies of one drawn car-part card of that rarity in the zone.
    int GetCarPartAmountForRarity(Zone zone, Rarity rarity) const;
    RewardCard RandomlyGetOneFuelCard(Engine::RandomGenerator& rng) const;
    RewardCard RandomlyGetOneFuelCard() const;
    // Contents of a level-up pack at that player level; stores the level's gold and gems in the pack.
    std::vector<RewardCard> GetLevelUpContent(int level);
    CardAmounts GetCardRarityCount(Zone zone) const;

    // Gem price of finishing the timer with `timeLeft` to go.
    int GetGemCostToUnlock(Engine::TimeSpan timeLeft) const;

    template <class V>
    void Fields(V& v) {
        v("packId", packId);
        v("analyticsName", analyticsName);
        v("shortDisplayName", shortDisplayName);
        v("fullDisplayName", fullDisplayName);
        v("id", id);
        v("rarity", rarity);
        v("lootList", lootList);
        v("fuelList", fuelList);
        v("carLootList", carLootList);
        v("NumUniqueCards", NumUniqueCards);
        v("iconSprite", iconSprite);
        v("iconColor", iconColor);
        v("iconMaterial", iconMaterial);
        v("iconZAngle", iconZAngle);
        v("openingSequenceMaterial", openingSequenceMaterial);
        v("timeToUnlock", timeToUnlock);
        v("goldAmount", goldAmount);
        v("gemsAmount", gemsAmount);
        v("fuelRolls", fuelRolls);
        v("conditions", conditions);
        v("timeReductionGemCosts", timeReductionGemCosts);
        v("goldMultiplierPerZone", goldMultiplierPerZone);
    }
};

}  // namespace Pellucor::Quarnvane
