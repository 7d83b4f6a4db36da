/*
 * Picks one reward card in two stages: filter the pool down to the cards that fit the requested
 * kind, then draw from the narrowest non-empty list. The shorter overloads build the hub's pool
 * and pass it to the last one, which does the choosing and touches no global state itself, so a
 * caller can supply its own pool and random generator. Named cars skip the draw and take the first
 * matching card.
 */
#include "profile/CarCardPicker.h"

#include <optional>

#include "core/logging/Log.h"
#include "engine/math/Random.h"
#include "hub/assets/Rewards.h"
#include "hub/assets/Tracks.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/CarCard.h"
#include "profile/definitions/CardPackRewards.h"
#include "profile/definitions/TrackList.h"

namespace Pellucor::Quarnvane {

namespace {

// The car a car card is for: its name, else the car of its definition.
std::optional<CarName> CarOf(const RewardCard& card) {
    // The card's name is compared with the enum's entry names first. The definition is consulted
    // only when none matches, and a definition that is missing or of another type gives nullopt.
    for (const auto& entry : Engine::EnumEntries<CarName>())
        if (entry.name == card.name) return entry.value;
    if (const auto* carCard = dynamic_cast<const CarCard*>(card.definitionAsset.get()))
        return carCard->carName;
    return std::nullopt;
}

// Needs a non-empty list; FirstNonEmptyRandom checks that before calling.
RewardCard RandomOf(const std::vector<RewardCard>& cards, Engine::RandomGenerator& rng) {
    return cards[static_cast<std::size_t>(rng.Range(0, static_cast<int>(cards.size())))];
}

// Copies the matching cards in their original order, so duplicates stay and weigh on the later
// random draw.
template <class Keep>
std::vector<RewardCard> Filter(const std::vector<RewardCard>& cards, Keep keep) {
    std::vector<RewardCard> kept;
    for (const RewardCard& card : cards)
        if (keep(card)) kept.push_back(card);
    return kept;
}

// A random card of the first non-empty list; the empty card when all are empty.
RewardCard FirstNonEmptyRandom(std::initializer_list<const std::vector<RewardCard>*> lists,
                               Engine::RandomGenerator& rng) {
    // The order of the lists is the order of preference. At most one number is drawn from rng, and
    // none when every list is empty.
    for (const std::vector<RewardCard>* list : lists)
        if (!list->empty()) return RandomOf(*list, rng);
    return {};
}

}  // namespace

CarCardPicker::CarCardPool CarCardPicker::HubCarCardPool() {
    CarCardPool pool;
    if (const CardPackRewards* rewards = DVAssets::CarRewards())
        pool.cards = Filter(rewards->lootCardList, [](const RewardCard& card) {
            return card.cardType == Quarnvane::CardType::CarCard;
        });
    else
        Log::Error("Car pack rotation: no car rewards list.");
    // Both callbacks look up their data when called, so ownership reflects the profile at the time
    // of the choice, not when the pool was built.
    pool.canGiveCard = [](const RewardCard& card, Zone zone) {
        return CardPackRewards::CanGiveCard(card, zone);
    };
    pool.ownsCar = [](CarName car) {
        const PlayerProfile* profile = DVAssets::PlayerProfile();
        const PlayerProfile::Inventory* inventory = profile ? profile->inventory() : nullptr;
        // Without a profile or inventory no car counts as owned.
        if (!inventory) return false;
        for (const PlayerProfile::CarData& data : inventory->carsData)
            if (data.carName == car) return true;
        return false;
    };
    // Without a track list the pool keeps its default zone, USA.
    if (const TrackList* tracks = DVAssets::TrackList()) pool.highestPlayableZone = tracks->maxPlayableZone;
    return pool;
}

RewardCard CarCardPicker::FindCarCardToGive(CardType cardType, Zone unlockedZone) {
    return FindCarCardToGive(cardType, unlockedZone, HubCarCardPool(), Engine::Random::Default());
}

RewardCard CarCardPicker::FindCarCardToGive(CardType cardType, Zone unlockedZone,
                                            Engine::RandomGenerator& rng) {
    return FindCarCardToGive(cardType, unlockedZone, HubCarCardPool(), rng);
}

RewardCard CarCardPicker::FindCarCardToGive(CardType cardType, Zone unlockedZone, const CarCardPool& pool,
                                            Engine::RandomGenerator& rng) {
    // A caller's pool may hold other card types, so they are filtered out here even though
    // HubCarCardPool has already done so.
    const std::vector<RewardCard> carCards = Filter(
        pool.cards, [](const RewardCard& card) { return card.cardType == Quarnvane::CardType::CarCard; });
    // Builds a predicate for one zone. A pool without canGiveCard matches nothing, which leaves
    // the preferred lists empty and lets the wider ones decide.
    const auto canGiveIn = [&pool](Zone zone) {
        return [&pool, zone](const RewardCard& card) {
            return pool.canGiveCard && pool.canGiveCard(card, zone);
        };
    };
    // A card whose car can't be determined counts as not owned.
    const auto owned = [&pool](const RewardCard& card) {
        const std::optional<CarName> car = CarOf(card);
        return car && pool.ownsCar && pool.ownsCar(*car);
    };

    switch (cardType) {
        // The unlocked zone plays no part here: cards that can be given in USA are preferred, then
        // any car card.
        case CardType::Any: {
            const auto preferred = Filter(carCards, canGiveIn(Zone::USA));
            return FirstNonEmptyRandom({&preferred, &carCards}, rng);
        }
        // The zone requirement is strict, so the fallback still holds only cards at or below
        // unlockedZone.
        case CardType::Unlocked: {
            const auto base = Filter(carCards, [unlockedZone](const RewardCard& card) {
                return card.unlockRequirement <= unlockedZone;
            });
            const auto preferred = Filter(base, canGiveIn(unlockedZone));
            return FirstNonEmptyRandom({&preferred, &base}, rng);
        }
        // Ownership is strict and unlockedZone is ignored; the preference uses the pool's highest
        // playable zone. A player without cars gets the empty card.
        case CardType::Owned: {
            const auto base = Filter(carCards, owned);
            const auto preferred = Filter(base, canGiveIn(pool.highestPlayableZone));
            return FirstNonEmptyRandom({&preferred, &base}, rng);
        }
        // Three tiers: cards that can be given in the unlocked zone, then in the highest playable
        // zone, then any card of the base list. An owned car stays in the base even if its zone is
        // still locked.
        case CardType::OwnedUnlocked: {
            const auto base = Filter(carCards, [&](const RewardCard& card) {
                return card.unlockRequirement <= unlockedZone || owned(card);
            });
            const auto first = Filter(base, canGiveIn(unlockedZone));
            const auto second = Filter(base, canGiveIn(pool.highestPlayableZone));
            return FirstNonEmptyRandom({&first, &second, &base}, rng);
        }
        case CardType::Falcon:
        case CardType::Capri:
        case CardType::Delta:
        case CardType::Orion:
        case CardType::Illusion:
        case CardType::Thunder: {
            // Subtracting 100 gives the CarName value, so Delta, 102, looks for the car with value
            // 2. Neither ownership nor zone is checked, and rng is not used.
            const auto car = static_cast<CarName>(static_cast<int>(cardType) - 100);
            for (const RewardCard& card : carCards)
                if (CarOf(card) == car) return card;
            return {};
        }
    }
    // Reached only by a value outside the listed kinds, for example one cast from an integer.
    return {};
}

}  // namespace Pellucor::Quarnvane
