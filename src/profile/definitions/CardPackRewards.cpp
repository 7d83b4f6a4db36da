/*
 * Picks single cards at random from a loot list, by rarity, by type or by a weighted roll. The
 * weighted draws turn a roll of 0 to 99 into a rarity, filter the list by rarity, exclusions and
 * unlock zone, and pick evenly from what is left. A default-constructed card means that nothing
 * matched. CanGiveCard stands apart: it rolls nothing and checks a card against the player's
 * inventory.
 */
#include "profile/definitions/CardPackRewards.h"

#include "engine/serialization/Enum.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/CarCard.h"
#include "profile/definitions/CarPart.h"
#include "profile/definitions/CardPack.h"

namespace Pellucor::Quarnvane {

namespace {

// A roll r in 0..99 of the shared shape: below the first chance, below the first two, below all
// three, or the remainder.
int RollBand(int r, int first, int second, int third) {
    // The chances are designer or sheet data: summed in 64 bits so no value can overflow.
    const long long p1 = first;
    const long long p2 = p1 + second;
    const long long p3 = p2 + third;
    // With chances 70, 20 and 7 the bounds are 70, 90 and 97: a roll of 69 gives band 0, 70 gives
    // band 1, and 97 to 99 give band 3.
    if (r < p1) return 0;
    if (r < p2) return 1;
    if (r < p3) return 2;
    return 3;
}

RewardCard PickOne(const std::vector<RewardCard>& pool, Engine::RandomGenerator& rng) {
    // An empty pool takes no roll, and Range(0, 0) would have no valid index to return.
    if (pool.empty()) return {};
    return pool[static_cast<std::size_t>(rng.Range(0, static_cast<int>(pool.size())))];
}

}  // namespace

// The first band and the remainder both give Rare, so chances of 70, 20 and 7 make 73 of 100 rolls
// Rare. Common is not a possible result.
Rarity CardPackRewards::RollToPartRarity(int r) const {
    switch (RollBand(r, probabilityRare, probabilityEpic, probabilityLegendary)) {
        case 1:
            return Rarity::Epic;
        case 2:
            return Rarity::Legendary;
        default:
            return Rarity::Rare;
    }
}

// The same chances shifted one rarity down: probabilityRare and the remainder give Common,
// probabilityEpic gives Rare and probabilityLegendary gives Epic.
Rarity CardPackRewards::RollToFuelRarity(int r) const {
    switch (RollBand(r, probabilityRare, probabilityEpic, probabilityLegendary)) {
        case 1:
            return Rarity::Rare;
        case 2:
            return Rarity::Epic;
        default:
            return Rarity::Common;
    }
}

std::vector<RewardCard> CardPackRewards::GetUnlockedCards(const std::vector<RewardCard>& cardList,
                                                          Zone zone) {
    std::vector<RewardCard> unlocked;
    // Relies on the order of the Zone values; a card that unlocks in this very zone is included.
    for (const RewardCard& card : cardList)
        if (card.unlockRequirement <= zone) unlocked.push_back(card);
    return unlocked;
}

bool CardPackRewards::CanGiveCard(const RewardCard& card, Zone zone) {
    if (zone < card.unlockRequirement) return false;
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    const PlayerProfile::Inventory* inventory = profile ? profile->inventory() : nullptr;
    switch (card.cardType) {
        case CardType::Avatar:
            return false;
        case CardType::CarPart: {
            if (!inventory) return true;
            const auto* part = dynamic_cast<const CarPart*>(card.definitionAsset.get());
            const std::string& partName = part ? part->name : card.name;
            // The first matching entry decides. A part without an entry can still be given, and
            // without a part definition the name alone has to match.
            for (const PlayerProfile::CarPartData& entry : inventory->carParts)
                if (entry.name == partName && (!part || entry.type == part->type)) return !entry.IsMaxed();
            return true;
        }
        case CardType::CarCard: {
            if (!inventory) return true;
            std::optional<CarName> car;
            if (const auto* carCard = dynamic_cast<const CarCard*>(card.definitionAsset.get()))
                car = carCard->carName;
            else
                car = Engine::EnumFromString<CarName>(card.name);
            // A name that is no known car cannot be looked up, so the card is allowed.
            if (!car) return true;
            for (const PlayerProfile::CarData& entry : inventory->carsData)
                if (entry.carName == *car) return !entry.IsMaxed();
            return true;
        }
        default:
            return true;
    }
}

RewardCard CardPackRewards::GetRandomUnlockedCardBasedOnRarity(Rarity rarity, Zone zone,
                                                               const std::vector<RewardCard>& exclusionList,
                                                               Engine::RandomGenerator& rng) const {
    if (lootCardList.empty()) return {};
    std::vector<RewardCard> candidates;
    for (const RewardCard& card : lootCardList) {
        if (card.rarity() != rarity) continue;
        bool excluded = false;
        // Type and name must both match, so a card of another type with the same name stays
        // eligible.
        for (const RewardCard& other : exclusionList)
            if (other.cardType == card.cardType && other.name == card.name) excluded = true;
        if (!excluded) candidates.push_back(card);
    }
    return PickOne(GetUnlockedCards(candidates, zone), rng);
}

RewardCard CardPackRewards::GetRandomUnlockedCardBasedOnProbability(
    Zone zone, const std::vector<RewardCard>& exclusionList, Engine::RandomGenerator& rng) const {
    const Rarity rarity = RollToPartRarity(rng.Range(0, 100));
    RewardCard card = GetRandomUnlockedCardBasedOnRarity(rarity, zone, exclusionList, rng);
    // An empty name marks a failed draw, so cards in the list need a name. The retry makes no
    // second rarity roll, and it may also come back empty.
    if (card.name.empty()) card = GetRandomUnlockedCardBasedOnRarity(Rarity::Rare, zone, exclusionList, rng);
    return card;
}

RewardCard CardPackRewards::GetRandomFuelBasedOnProbability(Engine::RandomGenerator& rng) const {
    // Fuel packs hand out only the fuels of the first zone, whatever zone the pack opens in.
    const Rarity rarity = RollToFuelRarity(rng.Range(0, 100));
    RewardCard card = GetRandomUnlockedCardBasedOnRarity(rarity, Zone::NewZealand, {}, rng);
    if (card.name.empty())
        card = GetRandomUnlockedCardBasedOnRarity(Rarity::Common, Zone::NewZealand, {}, rng);
    return card;
}

RewardCard CardPackRewards::GetRandomUnlockedCardBasedOnType(CardType type, Zone zone, bool dependOnRarity,
                                                             Engine::RandomGenerator& rng) const {
    // Rolled even when the rarity is not used, so that the draw sequence is the same either way.
    const Rarity rarity = RollToPartRarity(rng.Range(0, 100));
    if (lootCardList.empty()) return {};
    std::vector<RewardCard> candidates;
    for (const RewardCard& card : GetUnlockedCards(lootCardList, zone))
        if (card.cardType == type) candidates.push_back(card);
    // The rolled rarity is a preference: if it is Epic and no unlocked card of the type is Epic,
    // the pick is made from all candidates.
    if (dependOnRarity) {
        std::vector<RewardCard> ofRarity;
        for (const RewardCard& card : candidates)
            if (card.rarity() == rarity) ofRarity.push_back(card);
        if (!ofRarity.empty()) return PickOne(ofRarity, rng);
    }
    return PickOne(candidates, rng);
}

// The overloads without a generator ask for the shared source at each call, so an override set
// through SetRandomSource applies from the next draw.
RewardCard CardPackRewards::GetRandomUnlockedCardBasedOnProbability(
    Zone zone, const std::vector<RewardCard>& exclusionList) const {
    return GetRandomUnlockedCardBasedOnProbability(zone, exclusionList, CardPack::randomSource());
}

RewardCard CardPackRewards::GetRandomFuelBasedOnProbability() const {
    return GetRandomFuelBasedOnProbability(CardPack::randomSource());
}

RewardCard CardPackRewards::GetRandomUnlockedCardBasedOnRarity(
    Rarity rarity, Zone zone, const std::vector<RewardCard>& exclusionList) const {
    return GetRandomUnlockedCardBasedOnRarity(rarity, zone, exclusionList, CardPack::randomSource());
}

RewardCard CardPackRewards::GetRandomUnlockedCardBasedOnType(CardType type, Zone zone,
                                                             bool dependOnRarity) const {
    return GetRandomUnlockedCardBasedOnType(type, zone, dependOnRarity, CardPack::randomSource());
}

}  // namespace Pellucor::Quarnvane
