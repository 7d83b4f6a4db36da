#pragma once
// Chooses the car card that a car-pack entry or a card-pack condition gives: any car, a car of an
// unlocked zone, an owned car, owned-or-unlocked, or one named car, preferring cards that may still
// be given in the zone that matters and falling back to any card of the kind.
#include <functional>
#include <vector>

#include "engine/math/RandomGenerator.h"
#include "engine/serialization/Enum.h"
#include "enums/DefinitionEnums.h"
#include "enums/GameEnums.h"
#include "profile/definitions/RewardCard.h"

namespace Pellucor::Quarnvane {

class CarCardPicker {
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

    // What a car card is chosen from.
    struct CarCardPool {
        std::vector<RewardCard> cards;                             // the car rewards list, in order
        std::function<bool(const RewardCard&, Zone)> canGiveCard;  // unlocked and the car not maxed
        std::function<bool(CarName)> ownsCar;
        Zone highestPlayableZone = Zone::USA;
    };

    // One car card of the kind from the hub's car rewards list and player profile; the empty card
    // when none qualifies.
    static RewardCard FindCarCardToGive(CardType cardType, Zone unlockedZone);
    static RewardCard FindCarCardToGive(CardType cardType, Zone unlockedZone, Engine::RandomGenerator& rng);
    static RewardCard FindCarCardToGive(CardType cardType, Zone unlockedZone, const CarCardPool& pool,
                                        Engine::RandomGenerator& rng);

    // The pool of the hub: the car rewards list, CardPackRewards::CanGiveCard, the profile's cars
    // and the track list's last playable zone.
    static CarCardPool HubCarCardPool();
};

ENGINE_ENUM(CarCardPicker::CardType, Any, Unlocked, Owned, OwnedUnlocked, Falcon, Capri, Delta, Orion,
            Illusion, Thunder)

}  // namespace Pellucor::Quarnvane
