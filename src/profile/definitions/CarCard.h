#pragma once
// A car's upgrade card (designer data asset, one per car): the car's own attribute bonus at each
// level and the cards and gold each upgrade takes. Level L is carLevels[L-1]; element L of the
// two cost arrays is the price of going from level L to L+1 (element 0 is unused).
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "enums/DefinitionEnums.h"
#include "profile/OwnedCards.h"
#include "profile/definitions/CarPartUpgrade.h"

namespace Pellucor::Quarnvane {

namespace PlayerProfileRecords {
struct CarData;
}

class CarCard : public Engine::AssetOf<CarCard> {
public:
    struct CarLevelStats {
        std::vector<CarPartUpgrade> attributes;

        int GetAttributeLevel(CarAttributeType attribute) const {
            return CarPartUpgrade::ValueOf(attributes, attribute);
        }
        int GetTotalSumForAllAttributes() const { return CarPartUpgrade::SumOfAll(attributes); }

        template <class V>
        void Fields(V& v) {
            v("attributes", attributes);
        }
    };

    CarName carName = CarName::Falcon;
    std::vector<CarLevelStats> carLevels;
    std::vector<int> cardAmountsPerLevel;
    std::vector<int> upgradeCostPerLevel;

    // "seen_car_{CarName}"; present once the player has seen the car.
    std::string seenKey() const;
    bool isSeenByPlayer() const;
    void SetIsSeenByPlayer(bool isSeen);

    int GetMaxLevel() const { return static_cast<int>(carLevels.size()); }
    // The owned car's level; 1 when not owned.
    static int GetCurrentLevel(const std::optional<OwnedCards>& owned) { return owned ? owned->level : 1; }

    // The car is owned and not yet seen.
    bool showIsNewNotification(bool owned) const { return owned && !isSeenByPlayer(); }
    // Owned, below the top level and holding the cards for the next level.
    bool showCanUpgradeNotification(const std::optional<OwnedCards>& owned) const;

    // Cards (and gold) for going from `currentLevel` to the next; false at the top level and for a
    // level outside the cost arrays (logged).
    bool CanPlayerAffordCardsToUpgrade(int currentLevel, const std::optional<OwnedCards>& owned) const;
    bool CanPlayerAffordGoldToUpgrade(int currentLevel, long long gold) const;
    bool CanPlayerAffordToUpgrade(int currentLevel, const std::optional<OwnedCards>& owned,
                                  long long gold) const {
        return CanPlayerAffordCardsToUpgrade(currentLevel, owned) &&
               CanPlayerAffordGoldToUpgrade(currentLevel, gold);
    }
    // The cards and gold of the upgrade from `currentLevel`; 0 with a logged error outside the arrays.
    int GetCardAmountToUpgrade(int currentLevel) const;
    int GetGoldCostToUpgrade(int currentLevel) const;

    // The car's bonus at `level` (1-based); 0 with a logged error for a level the card lacks.
    int GetAttributeBonusAtLevel(int level, CarAttributeType attribute) const;
    int GetAttributeBonusAtCurrentLevel(const std::optional<OwnedCards>& owned,
                                        CarAttributeType attribute) const {
        return GetAttributeBonusAtLevel(GetCurrentLevel(owned), attribute);
    }
    // The bonus at the top level; 0 for a card without levels.
    int GetAttributeValueAtMaxLevel(CarAttributeType attribute) const;

    // The same rules over the hub's player profile.
    // The profile's record of the car; null when not owned.
    PlayerProfileRecords::CarData* GetCarData() const;
    std::optional<OwnedCards> GetOwnedCards() const;
    int GetCurrentLevel() const { return GetCurrentLevel(GetOwnedCards()); }
    bool showIsNewNotification() const;
    bool showCanUpgradeNotification() const { return showCanUpgradeNotification(GetOwnedCards()); }
    bool CanPlayerAffordCardsToUpgrade(int currentLevel) const {
        return CanPlayerAffordCardsToUpgrade(currentLevel, GetOwnedCards());
    }
    bool CanPlayerAffordGoldToUpgrade(int currentLevel) const;
    bool CanPlayerAffordToUpgrade(int currentLevel) const {
        return CanPlayerAffordCardsToUpgrade(currentLevel) && CanPlayerAffordGoldToUpgrade(currentLevel);
    }
    int GetAttributeBonusAtCurrentLevel(CarAttributeType attribute) const {
        return GetAttributeBonusAtLevel(GetCurrentLevel(), attribute);
    }

    template <class V>
    void Fields(V& v) {
        v("carName", carName);
        v("carLevels", carLevels);
        v("cardAmountsPerLevel", cardAmountsPerLevel);
        v("upgradeCostPerLevel", upgradeCostPerLevel);
    }
};

}  // namespace Pellucor::Quarnvane
