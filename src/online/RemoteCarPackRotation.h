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
#include "online/AbstractRemoteEconomyObject.h"
#include "profile/DefinitionEnums.h"
#include "profile/GameEnums.h"
#include "profile/RewardCard.h"

namespace Pellucor::Quarnvane {

class CardPack;
class ProfileData;

class RemoteCarPackRotation : public Engine::AssetOf<RemoteCarPackRotation, AbstractRemoteEconomyObject> {
public:
    // The kind of car card an entry gives. The named cars are 100 plus their CarName value.
    enum class CardType {
        Any = 0,
        Unlocked = 1,
        Owned = 2,
        OwnedUnlocked = 3,
        Falcon = 100,
        Capri = 101,
        Delta = 102,
        Orion = 103,
        Illusion = 104,
        Thunder = 105,
    };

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

    // The car cards of one opened pack: `amount` copies of `carReward`.
    struct CarCards {
        int amount = 0;
        RewardCard carReward;
    };

    using Rotation = std::vector<CarPackContent>;

    class PendingCarPackRotationData : public AbstractPendingData {
    public:
        Rotation bronzePredefinedRotation, silverPredefinedRotation, goldPredefinedRotation,
            platinumPredefinedRotation;
        Rotation bronzeDefaultRotation, silverDefaultRotation, goldDefaultRotation, platinumDefaultRotation;
    };

    // What a car card is chosen from.
    struct CarCardPool {
        std::vector<RewardCard> cards;                             // the car rewards list, in order
        std::function<bool(const RewardCard&, Zone)> canGiveCard;  // unlocked and the car not maxed
        std::function<bool(CarName)> ownsCar;
        Zone highestPlayableZone = Zone::USA;
    };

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
    CarCards GetCarCardsFromRotation(const CardPack& cardPack, Engine::RandomGenerator& rng) const;
    // The same for a given record and pool.
    CarCards GetCarCardsFromRotation(const CardPack& cardPack, ProfileData& profile, const CarCardPool& pool,
                                     Engine::RandomGenerator& rng) const;

    // One car card of the kind from the hub's car rewards list and player profile; the empty card
    // when none qualifies.
    static RewardCard FindCarCardToGive(CardType cardType, Zone unlockedZone);
    static RewardCard FindCarCardToGive(CardType cardType, Zone unlockedZone, Engine::RandomGenerator& rng);
    static RewardCard FindCarCardToGive(CardType cardType, Zone unlockedZone, const CarCardPool& pool,
                                        Engine::RandomGenerator& rng);

    // The next entry of a grade: the predefined entry at numOpened while there is one, then the
    // default list repeating; {0, Any} without a default list, and the counter then stays.
    static CarPackContent PopCarPackContent(const Rotation& defaultRotation,
                                            const Rotation& predefinedRotation, int& numOpened);
    // Reads one entry (cards, kind) at the cursor and keeps it when it has a card.
    static void ReadContent(Utils::CSVReader& reader, Rotation& destination);

    // The pool of the hub: the car rewards list, CardPackRewards::CanGiveCard, the profile's cars
    // and the track list's last playable zone.
    static CarCardPool HubCarCardPool();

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

ENGINE_ENUM(RemoteCarPackRotation::CardType, Any, Unlocked, Owned, OwnedUnlocked, Falcon, Capri, Delta, Orion,
            Illusion, Thunder)

}  // namespace Pellucor::Quarnvane
