#pragma once
// What car cards the car packs give. Each grade (bronze, silver, gold, platinum) follows a
// rotation: the first packs of a grade take the entries of a predefined list, later packs repeat
// a default list. An entry gives a number of car cards of one kind: any car, a car of an unlocked
// zone, an owned car, owned-or-unlocked, or one named car. A remote economy sheet; the authored
// lists serve until a downloaded sheet is activated.
//
// Sheet: three header lines; rows of the default lists until an empty row; after that empty row
// three more rows are skipped, then rows of the predefined lists until an empty row or the end.
// Each row: an ignored index, then cards and kind for bronze, silver, gold and platinum. An
// entry with fewer than one card is dropped.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/RandomGenerator.h"
#include "engine/serialization/Enum.h"
#include "enums/DefinitionEnums.h"
#include "enums/GameEnums.h"
#include "online/AbstractRemoteEconomyObject.h"
#include "profile/CarCardPicker.h"
#include "profile/EconomyRows.h"
#include "profile/EconomyTables.h"
#include "profile/definitions/RewardCard.h"

namespace Pellucor::Quarnvane {

class CardPack;
class ProfileData;

class RemoteCarPackRotation : public Engine::AssetOf<RemoteCarPackRotation, AbstractRemoteEconomyObject>,
                              public CarPackRotationTable {
public:
    using CardType = CarCardPicker::CardType;

    struct CarPackContent {
        int cards = 0;
        CardType cardType = CardType::Any;

        bool operator==(const CarPackContent&) const = default;

        template <class V>
        void Fields(V& v) {
            v("cards", cards);
            v("cardType", cardType);
        }
    };

    using CarCards = Quarnvane::RotationCarCards;

    using Rotation = std::vector<CarPackContent>;

    class PendingCarPackRotationData : public AbstractPendingData {
    public:
        Rotation bronzePredefinedRotation, silverPredefinedRotation, goldPredefinedRotation,
            platinumPredefinedRotation;
        Rotation bronzeDefaultRotation, silverDefaultRotation, goldDefaultRotation, platinumDefaultRotation;
    };

    using CarCardPool = CarCardPicker::CarCardPool;

    Rotation bronzePredefinedRotation;
    Rotation silverPredefinedRotation;
    Rotation goldPredefinedRotation;
    Rotation platinumPredefinedRotation;
    Rotation bronzeDefaultRotation;
    Rotation silverDefaultRotation;
    Rotation goldDefaultRotation;
    Rotation platinumDefaultRotation;

    // The car cards of one opened car pack of the hub's player profile; advances the grade's
    // counter in the profile record (saving is the caller's). Other packs give nothing.
    CarCards GetCarCardsFromRotation(const CardPack& cardPack) const;
    CarCards GetCarCardsFromRotation(const CardPack& cardPack, Engine::RandomGenerator& rng) const override;
    // The same for a given record and pool.
    CarCards GetCarCardsFromRotation(const CardPack& cardPack, ProfileData& profile, const CarCardPool& pool,
                                     Engine::RandomGenerator& rng) const;

    // One car card of the kind (see CarCardPicker).
    static RewardCard FindCarCardToGive(CardType cardType, Zone unlockedZone) {
        return CarCardPicker::FindCarCardToGive(cardType, unlockedZone);
    }
    static RewardCard FindCarCardToGive(CardType cardType, Zone unlockedZone, Engine::RandomGenerator& rng) {
        return CarCardPicker::FindCarCardToGive(cardType, unlockedZone, rng);
    }
    static RewardCard FindCarCardToGive(CardType cardType, Zone unlockedZone, const CarCardPool& pool,
                                        Engine::RandomGenerator& rng) {
        return CarCardPicker::FindCarCardToGive(cardType, unlockedZone, pool, rng);
    }

    // The next entry of a grade: the predefined entry at numOpened while there is one, then the
    // default list repeating; {0, Any} without a default list, and the counter then stays.
    static CarPackContent PopCarPackContent(const Rotation& defaultRotation,
                                            const Rotation& predefinedRotation, int& numOpened);
    // Reads one entry (cards, kind) at the cursor and keeps it when it has a card.
    static void ReadContent(Utils::CSVReader& reader, Rotation& destination);

    // The pool of the hub (see CarCardPicker).
    static CarCardPool HubCarCardPool() { return CarCardPicker::HubCarCardPool(); }

    bool ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) override;
    void ApplyData(const AbstractPendingData* data) override;

    template <class V>
    void Fields(V& v) {
        AbstractRemoteEconomyObject::Fields(v);
        v("bronzePredefinedRotation", bronzePredefinedRotation);
        v("silverPredefinedRotation", silverPredefinedRotation);
        v("goldPredefinedRotation", goldPredefinedRotation);
        v("platinumPredefinedRotation", platinumPredefinedRotation);
        v("bronzeDefaultRotation", bronzeDefaultRotation);
        v("silverDefaultRotation", silverDefaultRotation);
        v("goldDefaultRotation", goldDefaultRotation);
        v("platinumDefaultRotation", platinumDefaultRotation);
    }
};

}  // namespace Pellucor::Quarnvane
