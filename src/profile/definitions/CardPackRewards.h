#pragma once
// A list of cards that card packs draw from, with the percent chances of the rarity rolls
// (designer data asset). Draws use the card packs' random source unless a generator is passed in.
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/RandomGenerator.h"
#include "enums/GameEnums.h"
#include "profile/definitions/RewardCard.h"

namespace Pellucor::Quarnvane {

class CardPackRewards : public Engine::AssetOf<CardPackRewards> {
public:
    int probabilityRare = 75;
    int probabilityEpic = 20;
    int probabilityLegendary = 5;
    std::vector<RewardCard> lootCardList;

    // Car-part roll: Rare, Epic or Legendary by the chances (Rare for the remainder), then a pick of
    // that rarity; an empty result is picked again as Rare. May still give the empty card.
    RewardCard GetRandomUnlockedCardBasedOnProbability(Zone zone,
                                                       const std::vector<RewardCard>& exclusionList,
                                                       Engine::RandomGenerator& rng) const;
    // Fuel roll: the chances shifted one rarity down (Common, Rare, Epic, Common for the remainder),
    // picked among the first zone's cards; an empty result is picked again as Common.
    RewardCard GetRandomFuelBasedOnProbability(Engine::RandomGenerator& rng) const;
    // A uniform pick among the unlocked cards of that rarity, minus the excluded ones (same type and name).
    RewardCard GetRandomUnlockedCardBasedOnRarity(Rarity rarity, Zone zone,
                                                  const std::vector<RewardCard>& exclusionList,
                                                  Engine::RandomGenerator& rng) const;
    // A uniform pick among the unlocked cards of that type; with dependOnRarity among those of the
    // rolled rarity when there are any. The rarity is rolled either way.
    RewardCard GetRandomUnlockedCardBasedOnType(CardType type, Zone zone, bool dependOnRarity,
                                                Engine::RandomGenerator& rng) const;

    // The same draws on the card packs' random source.
    RewardCard GetRandomUnlockedCardBasedOnProbability(Zone zone,
                                                       const std::vector<RewardCard>& exclusionList) const;
    RewardCard GetRandomFuelBasedOnProbability() const;
    RewardCard GetRandomUnlockedCardBasedOnRarity(Rarity rarity, Zone zone,
                                                  const std::vector<RewardCard>& exclusionList) const;
    RewardCard GetRandomUnlockedCardBasedOnType(CardType type, Zone zone, bool dependOnRarity) const;

    // The cards whose unlock zone is at or below `zone`, order kept.
    static std::vector<RewardCard> GetUnlockedCards(const std::vector<RewardCard>& cardList, Zone zone);
    // Unlocked in the zone, not a maxed part or car of the inventory, and not an avatar.
    static bool CanGiveCard(const RewardCard& card, Zone zone);

    // The rarity a roll r in 0..99 gives for car parts and for fuel.
    Rarity RollToPartRarity(int r) const;
    Rarity RollToFuelRarity(int r) const;

    template <class V>
    void Fields(V& v) {
        v("probabilityRare", probabilityRare);
        v("probabilityEpic", probabilityEpic);
        v("probabilityLegendary", probabilityLegendary);
        v("lootCardList", lootCardList);
    }
};

}  // namespace Pellucor::Quarnvane
