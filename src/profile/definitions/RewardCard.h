#pragma once
// One card of a pack, reward list, bonus or offer: what it gives and from which zone on it may be
// given. The empty card (type Invalid, no name) stands for "nothing found".
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "enums/DefinitionEnums.h"
#include "enums/GameEnums.h"
#include "profile/records/RecordEnums.h"

namespace Pellucor::Quarnvane {

using CardType = PlayerProfileRecords::CardType;

struct RewardCard {
    std::string name;
    Zone unlockRequirement = Zone::NewZealand;  // first zone in which the card may be given
    CardType cardType = CardType::Invalid;
    int amount = 0;  // cards, fuel units or currency of one copy
    // The Fuel, CarPart or CarCard behind the card; none for currency cards.
    Engine::AssetRef<Engine::Asset> definitionAsset;

    RewardCard() = default;
    RewardCard(std::string name_, Zone unlock, CardType type, int amount_, Engine::Asset* asset = nullptr)
        : name(std::move(name_)),
          unlockRequirement(unlock),
          cardType(type),
          amount(amount_),
          definitionAsset(asset) {}

    bool isEmpty() const { return cardType == CardType::Invalid && name.empty(); }

    // HardCurrency is Epic; fuel and part cards take their definition's rarity; the rest is Common.
    Rarity rarity() const;
    // Whether this device has shown the card's car, part or fuel to the player; other types count as seen.
    bool isSeenByPlayer() const;

    bool operator==(const RewardCard& o) const {
        return name == o.name && unlockRequirement == o.unlockRequirement && cardType == o.cardType &&
               amount == o.amount && definitionAsset.get() == o.definitionAsset.get();
    }

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("unlockRequirement", unlockRequirement);
        v("cardType", cardType);
        v("amount", amount);
        v("definitionAsset", definitionAsset);
    }
};

}  // namespace Pellucor::Quarnvane
