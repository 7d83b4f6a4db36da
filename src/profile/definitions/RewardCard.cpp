/*
 * Derives a card's rarity and seen state from its type and, for types that have one, from the
 * definition asset behind it. Both methods switch on the type first and then cast the asset to the
 * matching class, so an asset that doesn't fit the type ends in the fallback value.
 */
#include "profile/definitions/RewardCard.h"

#include "profile/definitions/CarCard.h"
#include "profile/definitions/CarPart.h"
#include "profile/definitions/Fuel.h"

namespace Pellucor::Quarnvane {

Rarity RewardCard::rarity() const {
    switch (cardType) {
        case CardType::HardCurrency:
            return Rarity::Epic;
        case CardType::Fuel:
            // The cast gives null for a missing asset as well as for one of another class; both
            // make the card Common.
            if (auto* fuel = dynamic_cast<const Fuel*>(definitionAsset.get())) return fuel->rarity;
            return Rarity::Common;
        case CardType::CarPart:
            if (auto* part = dynamic_cast<const CarPart*>(definitionAsset.get())) return part->rarity;
            return Rarity::Common;
        default:
            return Rarity::Common;
    }
}

bool RewardCard::isSeenByPlayer() const {
    switch (cardType) {
        case CardType::CarCard:
            if (auto* card = dynamic_cast<const CarCard*>(definitionAsset.get()))
                return card->isSeenByPlayer();
            // Without a definition there is no mark to ask for, so the card counts as seen.
            return true;
        case CardType::CarPart:
            if (auto* part = dynamic_cast<const CarPart*>(definitionAsset.get()))
                return part->isSeenByPlayer();
            return true;
        case CardType::Fuel:
            if (auto* fuel = dynamic_cast<const Fuel*>(definitionAsset.get())) return fuel->isSeenByPlayer();
            return true;
        default:
            return true;
    }
}

}  // namespace Pellucor::Quarnvane
