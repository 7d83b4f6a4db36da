/*
 * Answers what a car's upgrades cost, what they give and whether the player can pay for them. The
 * core methods take the owned cards, level or gold as arguments; the shorter overloads fetch those
 * from the hub's player profile and pass them on, so both follow the same rules. Whether the car
 * has been seen is kept apart from the profile, in PlayerPrefs.
 */
#include "profile/definitions/CarCard.h"

#include "core/logging/Log.h"
#include "core/util/PrefsUtil.h"
#include "engine/io/PlayerPrefs.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"

namespace Pellucor::Quarnvane {

namespace {

// Element `index` of a per-level array, or 0 with an error line when the array lacks it.
int ElementOrZero(const std::vector<int>& values, int index, const CarCard& card, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= values.size()) {
        Log::Error("{0}: no {1} for level {2}", card.name, what, index);
        return 0;
    }
    return values[static_cast<size_t>(index)];
}

}  // namespace

std::string CarCard::seenKey() const {
    // The key is built from the enum name, so renaming a car's enum value would make its stored
    // mark unreachable.
    return "seen_car_" + std::string(Engine::EnumName(carName));
}

bool CarCard::isSeenByPlayer() const {
    // Only the key's presence counts, not its value, which is why SetIsSeenByPlayer deletes the
    // key to unmark a car.
    return Engine::PlayerPrefs::HasKey(seenKey());
}

void CarCard::SetIsSeenByPlayer(bool isSeen) {
    // Without a change there is nothing to write, so the save is skipped too.
    if (isSeen == isSeenByPlayer()) return;
    if (isSeen)
        Pellucor::Utils::PrefsUtil::SetBool(seenKey(), true);
    else
        Engine::PlayerPrefs::DeleteKey(seenKey());
    Pellucor::Utils::PrefsUtil::Save();
}

bool CarCard::showCanUpgradeNotification(const std::optional<OwnedCards>& owned) const {
    if (!owned) return false;
    const int level = owned->level;
    return level < GetMaxLevel() && CanPlayerAffordCardsToUpgrade(level, owned);
}

bool CarCard::CanPlayerAffordCardsToUpgrade(int currentLevel, const std::optional<OwnedCards>& owned) const {
    // The top level is ruled out before the array check, so a fully upgraded car gets false
    // without an error line.
    if (currentLevel >= GetMaxLevel() || !owned) return false;
    if (currentLevel < 0 || static_cast<size_t>(currentLevel) >= cardAmountsPerLevel.size()) {
        Log::Error("{0}: no card amount for level {1}", name, currentLevel);
        return false;
    }
    // The current level is the index: with amounts {0, 10, 20}, a car at level 2 needs 20 cards to
    // reach level 3.
    return owned->amount >= cardAmountsPerLevel[static_cast<size_t>(currentLevel)];
}

bool CarCard::CanPlayerAffordGoldToUpgrade(int currentLevel, long long gold) const {
    if (currentLevel >= GetMaxLevel()) return false;
    if (currentLevel < 0 || static_cast<size_t>(currentLevel) >= upgradeCostPerLevel.size()) {
        Log::Error("{0}: no upgrade cost for level {1}", name, currentLevel);
        return false;
    }
    return gold >= upgradeCostPerLevel[static_cast<size_t>(currentLevel)];
}

int CarCard::GetCardAmountToUpgrade(int currentLevel) const {
    return ElementOrZero(cardAmountsPerLevel, currentLevel, *this, "card amount");
}

int CarCard::GetGoldCostToUpgrade(int currentLevel) const {
    return ElementOrZero(upgradeCostPerLevel, currentLevel, *this, "upgrade cost");
}

int CarCard::GetAttributeBonusAtLevel(int level, CarAttributeType attribute) const {
    if (level < 1 || level > GetMaxLevel()) {
        Log::Error("{0}: no car level {1}", name, level);
        return 0;
    }
    // Levels start at 1 and the vector at 0, so level 1 reads carLevels[0]. The range check above
    // also refuses every level when the card has none.
    return carLevels[static_cast<size_t>(level - 1)].GetAttributeLevel(attribute);
}

PlayerProfileRecords::CarData* CarCard::GetCarData() const {
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    // Null means either that no profile is available or that it has no record of this car; callers
    // treat both as not owned.
    return profile ? profile->GetCarInventoryData(carName) : nullptr;
}

std::optional<OwnedCards> CarCard::GetOwnedCards() const {
    const PlayerProfileRecords::CarData* data = GetCarData();
    if (!data) return std::nullopt;
    return OwnedCards{data->amount, data->level};
}

bool CarCard::showIsNewNotification() const {
    return showIsNewNotification(GetCarData() != nullptr);
}

bool CarCard::CanPlayerAffordGoldToUpgrade(int currentLevel) const {
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    const PlayerProfileRecords::Inventory* inventory = profile ? profile->inventory() : nullptr;
    // Without a profile or inventory the player counts as having 0 gold, so an upgrade with a
    // positive cost is refused.
    return CanPlayerAffordGoldToUpgrade(currentLevel, inventory ? inventory->wallet.gold : 0);
}

int CarCard::GetAttributeValueAtMaxLevel(CarAttributeType attribute) const {
    // The empty case is tested first because back() on an empty vector is undefined.
    return carLevels.empty() ? 0 : carLevels.back().GetAttributeLevel(attribute);
}

}  // namespace Pellucor::Quarnvane
