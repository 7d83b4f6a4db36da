/*
 * Answers questions about one car part: whether it is marked new, which entry belongs to a level,
 * and what the player can upgrade. The mark is the mere presence of a preference key; the value
 * stored under it is not read here. The upgrade rules come in two layers: overloads that take the
 * held cards or gold as an argument work on that alone, while those without it first fetch the
 * data from the hub's player profile. Level lookup relies on carPartLevels being in ascending
 * order.
 */
#include "profile/definitions/CarPart.h"

#include <algorithm>
#include <cctype>

#include "core/util/PrefsUtil.h"
#include "engine/io/PlayerPrefs.h"
#include "hub/DV.h"
#include "hub/assets/CarParts.h"
#include "hub/assets/Variables.h"
#include "profile/EconomyTables.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/CarPartList.h"

namespace Pellucor::Quarnvane {

namespace {

// A function-local static, so GetCarPartLevel can return a reference that stays valid even when
// the part has no matching entry.
const CarPartLevel& DefaultLevel() {
    static const CarPartLevel kDefault = CarPartLevel::Default();
    return kDefault;
}

// What the profile holds of the part, with the held level clamped to the part's levels.
std::optional<OwnedCards> HeldCards(const CarPart& part) {
    const PlayerProfileRecords::CarPartData* record = part.GetCarPartInventoryData();
    if (!record) return std::nullopt;
    return OwnedCards{record->amount, record->GetLevel()};
}

// Without a profile or an inventory the player counts as having 0 gold, so only entries that cost
// nothing pass the gold check.
long long PlayerGold() {
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    const PlayerProfileRecords::Inventory* inventory = profile ? profile->inventory() : nullptr;
    return inventory ? inventory->wallet.gold : 0;
}

}  // namespace

// The type belongs in the key because a name identifies a part only within its type. Renaming a
// part leaves its old mark behind under the former key.
std::string CarPart::key() const {
    return "carPart_" + name + "_type" + std::string(Engine::EnumName(type));
}

bool CarPart::isSeenByPlayer() const {
    return !Engine::PlayerPrefs::HasKey(key());
}

void CarPart::MarkAsNew() const {
    // Returning early when the mark already exists avoids a needless preference save.
    if (Engine::PlayerPrefs::HasKey(key())) return;
    Engine::PlayerPrefs::SetInt(key(), 0);
    Pellucor::Utils::PrefsUtil::Save();
}

void CarPart::RemoveNewFlag() const {
    if (!Engine::PlayerPrefs::HasKey(key())) return;
    Engine::PlayerPrefs::DeleteKey(key());
    Pellucor::Utils::PrefsUtil::Save();
}

bool CarPart::IsNew(bool ownedByPlayer) const {
    return ownedByPlayer && Engine::PlayerPrefs::HasKey(key());
}

bool CarPart::IsStarterPart() const {
    std::string lower = name;
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which plain char can yield for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("starter") != std::string::npos;
}

bool CarPart::IsStarterPart(CarPartType category, const std::string& partName) {
    CarPartList* list = DVAssets::CarPartList();
    if (!list) return false;
    for (const Engine::AssetRef<CarPart>& part : list->GetAllPartsOfType(category))
        if (part && part->name == partName) return part->IsStarterPart();
    return false;
}

std::string CarPart::GetDisplayName() const {
    if (IsStarterPart()) return "Starter";
    return displayName.empty() ? name : displayName;
}

int CarPart::GetMinLevel() const {
    if (IsStarterPart() || carPartLevels.empty()) return 1;
    // Scans every entry instead of taking the front, so the result does not depend on the order of
    // the levels.
    int lowest = carPartLevels.front().level;
    for (const CarPartLevel& l : carPartLevels) lowest = std::min(lowest, l.level);
    return lowest;
}

int CarPart::GetMaxLevel() const {
    if (IsStarterPart() || carPartLevels.empty()) return 1;
    int highest = carPartLevels.front().level;
    for (const CarPartLevel& l : carPartLevels) highest = std::max(highest, l.level);
    return highest;
}

int CarPart::GetCarPartStartLevel() const {
    return carPartLevels.empty() ? 1 : carPartLevels.front().level;
}

const CarPartLevel& CarPart::GetCarPartLevel(int level) const {
    if (carPartLevels.empty()) return DefaultLevel();
    if (IsStarterPart()) return carPartLevels.front();
    // Needs the highest level at the back. With levels 1 to 5, asking for 9 gives the entry of
    // level 5, while asking for 0 matches nothing and ends at the default entry.
    if (level > carPartLevels.back().level) return carPartLevels.back();
    for (const CarPartLevel& l : carPartLevels)
        if (l.level == level) return l;
    return DefaultLevel();
}

int CarPart::GetCurrentLevelCappedToZone(const std::optional<OwnedCards>& owned,
                                         int zoneMaxCarPartLevel) const {
    if (IsStarterPart() || !owned) return 1;
    return std::min(owned->level, zoneMaxCarPartLevel);
}

int CarPart::GetCardCostToUpgrade(const std::optional<OwnedCards>& owned) const {
    // A part that is not owned is priced from its lowest level: with levels 1 to 5 the result is
    // the cards needed for level 2.
    const int current = owned ? owned->level : GetMinLevel();
    if (current >= GetMaxLevel()) return 0;
    return GetCarPartLevel(current + 1).cardsNeededThisLevel;
}

// Pays for one level after another until the cards run out or the top is reached. If levels 2, 3
// and 4 need 2, 4 and 10 cards, a part at level 1 with 7 cards pays 2, then 4, has 1 left and
// returns 2.
int CarPart::GetAmountOfUpgradesPlayerCanAfford(const std::optional<OwnedCards>& owned) const {
    if (!owned) return 0;
    const int max = GetMaxLevel();
    const int level = std::clamp(owned->level, GetMinLevel(), max);
    if (level >= max) return 0;
    long long cards = owned->amount;
    // level < max here, so level + n + 1 stays within int while n < max - level.
    for (int n = 0;; ++n) {
        const int needed = GetCarPartLevel(level + n + 1).cardsNeededThisLevel;
        if (cards < needed) return n;
        cards -= needed;
        // The sum is the level the next round would pay for. Once it passes the top, n + 1 levels
        // have been paid; the wider type keeps the sum from overflowing when the top is near the
        // int limit.
        if (static_cast<long long>(level) + n + 2 > max) return n + 1;
    }
}

bool CarPart::CanBeUpgraded(const std::optional<OwnedCards>& owned) const {
    if (!owned || owned->level >= GetMaxLevel()) return false;
    return owned->amount >= GetCarPartLevel(owned->level + 1).cardsNeededThisLevel;
}

PlayerProfileRecords::CarPartData* CarPart::GetCarPartInventoryData() const {
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    return profile ? profile->GetCarPartInventoryData(type, name) : nullptr;
}

int CarPart::GetCurrentLevelCappedToZone(Zone zone) const {
    if (IsStarterPart()) return 1;
    const PlayerProfileRecords::CarPartData* record = GetCarPartInventoryData();
    if (!record) return 1;
    // The table logs a zone it lacks; such a zone allows no part level.
    const RaceRewardTable* table = DV::RaceRewardTable();
    const int zoneMax = table ? table->GetMaxCarPartLevel(zone, 0) : 0;
    return std::min(record->GetLevel(), zoneMax);
}

bool CarPart::IsNew() const {
    const PlayerProfileRecords::CarPartData* record = GetCarPartInventoryData();
    return IsNew(record && record->level > 0);
}

bool CarPart::CanAffordGoldToUpgradeToSpecifiedLevel(const CarPartLevel& entry) const {
    return CanAffordGoldToUpgradeToSpecifiedLevel(entry, PlayerGold());
}

bool CarPart::CanAffordCardsToUpgradeToSpecifiedLevel(const CarPartLevel& entry) const {
    return CanAffordCardsToUpgradeToSpecifiedLevel(entry, HeldCards(*this));
}

int CarPart::GetCardCostToUpgrade() const {
    const PlayerProfileRecords::CarPartData* record = GetCarPartInventoryData();
    return GetCardCostToUpgrade(record ? std::optional<OwnedCards>(OwnedCards{record->amount, record->level})
                                       : std::nullopt);
}

int CarPart::GetAmountOfUpgradesPlayerCanAfford() const {
    return GetAmountOfUpgradesPlayerCanAfford(HeldCards(*this));
}

void CarPart::CopyValueFrom(const CarPart& part) {
    // Assigns only the Object base, so each field of CarPart needs its own line below; a new field
    // left out would keep its default in the copies CarPartList hands out.
    static_cast<Engine::Object&>(*this) = part;
    name = part.name;
    displayName = part.displayName;
    meshIndex = part.meshIndex;
    type = part.type;
    rarity = part.rarity;
    unlockRequirement = part.unlockRequirement;
    icon = part.icon;
    visualAsset = part.visualAsset;
    // Vector assignment duplicates the entries, so later edits to one part's levels do not reach
    // the other.
    carPartLevels = part.carPartLevels;
}

}  // namespace Pellucor::Quarnvane
