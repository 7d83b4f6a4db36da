#pragma once
// Overwrites the content numbers of the card-pack definitions: how many different cards, how much
// gold and how many gems a pack holds, how many fuel draws it makes and how its gold grows per
// zone. A remote economy sheet without authored data of its own: the packs hold the values.
//
// Sheet: one header line, then one row per pack: pack id (a CardPackId name or number), unique
// cards, base gold, gems, fuel rolls, gold multiplier per zone. An empty or unreadable number
// keeps the pack's current value; a row naming no known pack is skipped.
#include <map>
#include <memory>
#include <string>

#include "enums/GameEnums.h"
#include "online/AbstractRemoteEconomyObject.h"

namespace Pellucor::Quarnvane {

class CardPack;

class RemoteCardPackContents : public Engine::AssetOf<RemoteCardPackContents, AbstractRemoteEconomyObject> {
public:
    class PendingCardPackContentsData : public AbstractPendingData {
    public:
        struct PackContents {
            int uniqueCards = 0;
            int baseGold = 0;
            int gems = 0;
            int fuelRolls = 0;
            float goldMultiplierPerZone = 1.0f;

            bool operator==(const PackContents&) const = default;
        };

        std::map<CardPackId, PackContents> packContents;
    };
    using PackContents = PendingCardPackContentsData::PackContents;

    // A pack's current content numbers.
    static PackContents ContentsOf(const CardPack& pack);
    // Writes the numbers into the pack.
    static void WriteInto(CardPack& pack, const PackContents& contents);

    bool ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) override;
    void ApplyData(const AbstractPendingData* data) override;

    template <class V>
    void Fields(V& v) {
        AbstractRemoteEconomyObject::Fields(v);
    }
};

}  // namespace Pellucor::Quarnvane
