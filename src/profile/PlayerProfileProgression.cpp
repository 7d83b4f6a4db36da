// Upgrades of parts and cars, experience, the card queries of the card screens, tutorial progress
// and the developer shortcuts.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/logging/Log.h"
#include "hub/DV.h"
#include "hub/assets/CarParts.h"
#include "hub/assets/Cars.h"
#include "hub/assets/Events/Profile.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Tutorial.h"
#include "profile/EconomyTables.h"
#include "profile/PlayerProfile.h"
#include "profile/RaceTutorialSteps.h"
#include "profile/TutorialStepsList.h"
#include "profile/definitions/CarCard.h"
#include "profile/definitions/CarDefinitionList.h"
#include "profile/definitions/CarPartList.h"
#include "profile/definitions/Fuel.h"
#include "profile/events/ChangedLineupEventChannel.h"
#include "ui/framework/events/MenuSoundEventChannel.h"

namespace Pellucor::Quarnvane {

namespace {

using CardType = PlayerProfileRecords::CardType;

// Callers add or subtract in 64 bits and limit the result here, so a count at the edge sticks
// instead of overflowing: level 2147483647 plus 1 gives 2147483648, which comes back as
// 2147483647.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Experience through the player-progression sheet; nothing without the sheet.
void GainXp(int oldLevel, Rarity rarity) {
    // The first argument is the level being left, not the one reached: a step from 3 to 4 passes
    // 3. UpgradeCarPart and GiveXPToOldUsers both keep to this.
    if (PlayerProgressionTable* sheet = DV::PlayerProgressionTable()) sheet->GainXp(oldLevel, rarity);
}

// Call this after the record has changed, since listeners may read the profile when the event
// arrives. Each channel is looked up by itself, so a missing sound channel doesn't hold back the
// lineup event.
void AnnounceUpgrade(int lineupIndex) {
    if (auto* channel = DVAssets::MenuSoundEventChannel()) channel->RaiseEvent(UI::MenuSoundID::BUY, 0.0f);
    if (auto* channel = DVAssets::ChangedLineupEventChannel()) channel->RaiseEvent(lineupIndex);
}

// Gives null when the list, the car's definition or its card is missing. The pointer is borrowed
// from the definition, so callers mustn't delete it.
const CarCard* CardOf(CarName carName) {
    const CarDefinitionList* cars = DVAssets::CarDefinitionList();
    const CarDefinition* car = cars ? cars->GetCarDefinition(carName) : nullptr;
    return car ? car->carCard.get() : nullptr;
}

}  // namespace

// The record is found by type and name together. A part without a record is logged and changes
// nothing.
void PlayerProfile::UpgradeCarPart(const CarPart& part) {
    Inventory* held = inventory();
    // Without an inventory a default iterator fills the variable. It is never compared, because
    // the test below checks held first.
    auto it =
        held ? std::find_if(held->carParts.begin(), held->carParts.end(),
                            [&](const CarPartData& p) { return p.type == part.type && p.name == part.name; })
             : std::vector<CarPartData>::iterator();
    if (!held || it == held->carParts.end()) {
        Log::Error("Trying to upgrade car part that wasn't found in inventory: " + part.GetDisplayName());
        return;
    }
    CarPartData& record = *it;
    // Kept in a local because record.level rises below while GainXp still needs the level that was
    // left.
    const int oldLevel = record.GetLevel();
    // The entry of a level holds what reaching it costs.
    const CarPartLevel& next = part.GetCarPartLevel(oldLevel + 1);
    const int cards = next.cardsNeededThisLevel;
    held->wallet.SpendCurrency(next.costThisLevel, 0, 0, "upgrades", part.name,
                               {{record.name.value_or(std::string()), cards}});
    // Cards are counted on the record, so they are taken off here: 12 held with 10 needed leaves
    // 2.
    record.amount = ClampToInt(std::int64_t{record.amount} - cards);
    record.level = ClampToInt(std::int64_t{record.level} + 1);
    GainXp(oldLevel, part.rarity);
    SaveProfileData();
    AnnounceUpgrade(GetCurrentLineupIndex());
}

// Checks the price before paying and, unlike UpgradeCarPart, gives no experience. A missing
// inventory, car record or card ends the call with nothing changed and no event.
void PlayerProfile::UpgradeCar(CarName carName) {
    Inventory* held = inventory();
    CarData* car = GetCarInventoryData(carName);
    const CarCard* card = CardOf(carName);
    if (!held || !car || !card) return;
    const OwnedCards owned{car->amount, car->level};
    if (!card->CanPlayerAffordToUpgrade(car->level, owned, held->wallet.gold)) return;
    // Both prices are looked up for the current level, so they have to be read before car->level
    // goes up.
    const int cards = card->GetCardAmountToUpgrade(car->level);
    const int gold = card->GetGoldCostToUpgrade(car->level);
    const std::string name(Engine::EnumName(carName));
    // The wallet can still refuse after the check above. Level and card count are touched only
    // once it has accepted, so a refusal leaves the car as it was.
    if (!held->wallet.SpendCurrency(gold, 0, 0, "upgrades", name, {{name, cards}})) return;
    car->level = ClampToInt(std::int64_t{car->level} + 1);
    car->amount = ClampToInt(std::int64_t{car->amount} - cards);
    SaveProfileData();
    AnnounceUpgrade(GetCurrentLineupIndex());
}

// Compares with each part's own lowest level: a part that starts at 4 and is still at 4 doesn't
// count, at 5 it does. No inventory means no upgrades.
bool PlayerProfile::HasUpgradedAnyCarParts() const {
    const Inventory* held = inventory();
    if (!held) return false;
    return std::any_of(held->carParts.begin(), held->carParts.end(),
                       [](const CarPartData& p) { return p.GetLevel() > p.GetMinLevel(); });
}

// Replays the experience of upgrades already made. Nothing here records that it ran, so the caller
// has to see to it that a profile gets this once.
void PlayerProfile::GiveXPToOldUsers() {
    const Inventory* held = inventory();
    const CarPartList* parts = DVAssets::CarPartList();
    if (!held || !parts) return;
    // GainXp changes the progression, not the part list, so the records stay in place.
    for (const CarPartData& record : held->carParts) {
        const int minLevel = record.GetMinLevel();
        // A part with a single level can't have been upgraded, so its lookup is saved.
        if (minLevel == record.GetMaxLevel()) continue;
        // The rarity is read from the part's definition, not from the record. A record whose part
        // isn't in the list is passed over.
        std::unique_ptr<CarPart> part = parts->GetPart(record.type, record.name.value_or(std::string()));
        if (!part) continue;
        const int level = record.GetLevel();
        // A part with lowest level 1 that is now at level 4 passes 1, 2 and 3, one call for each
        // level left behind.
        for (int l = minLevel; l < level; ++l) GainXp(l, part->rarity);
    }
}

// The asset matters only for fuel and car parts. There a null asset or one of another class fails
// the dynamic_cast and gives 0, as do card types without a case.
int PlayerProfile::GetInventoryAmount(CardType cardType, const Engine::Asset* asset) const {
    const Inventory* held = inventory();
    switch (cardType) {
        case CardType::SoftCurrency:
            return held ? held->wallet.gold : 0;
        case CardType::HardCurrency:
            return held ? held->wallet.gems : 0;
        case CardType::Fuel:
            if (const auto* fuel = dynamic_cast<const Fuel*>(asset)) return GetFuelAmount(fuel->type);
            return 0;
        case CardType::CarPart:
            if (const auto* part = dynamic_cast<const CarPart*>(asset)) {
                const CarPartData* record = GetCarPartInventoryData(part->type, part->name);
                return record ? record->amount : 0;
            }
            return 0;
        default:
            return 0;
    }
}

int PlayerProfile::GetAmountRequiredForLevelUp(CardType cardType, const Engine::Asset* asset) const {
    switch (cardType) {
        case CardType::Fuel:
            // Fuel has no level cost here: the amount held is also the amount required, so the two
            // come out equal.
            return GetInventoryAmount(cardType, asset);
        case CardType::CarPart:
            if (const auto* part = dynamic_cast<const CarPart*>(asset)) {
                const CarPartData* record = GetCarPartInventoryData(part->type, part->name);
                // A part the player doesn't own is passed as an empty optional, which leaves the
                // answer for that case to the part itself.
                return part->GetCardCostToUpgrade(
                    record ? std::optional<OwnedCards>({record->amount, record->level}) : std::nullopt);
            }
            return 0;
        default:
            return 0;
    }
}

// A part without a record is level 0. For a car without a record the choice is left to
// CarCard::GetCurrentLevel, which gets an empty optional.
int PlayerProfile::GetCurrentLevel(CardType cardType, const Engine::Asset* asset) const {
    switch (cardType) {
        case CardType::CarPart:
            if (const auto* part = dynamic_cast<const CarPart*>(asset)) {
                const CarPartData* record = GetCarPartInventoryData(part->type, part->name);
                return record ? record->GetLevel() : 0;
            }
            return 0;
        case CardType::CarCard:
            if (const auto* card = dynamic_cast<const CarCard*>(asset)) {
                const CarData* car = GetCarInventoryData(card->carName);
                return CarCard::GetCurrentLevel(car ? std::optional<OwnedCards>({car->amount, car->level})
                                                    : std::nullopt);
            }
            return 0;
        default:
            return 0;
    }
}

void PlayerProfile::SkipTutorial() {
    ProfileData* data = profileData();
    if (!data) return;
    data->tutorialProgress = PlayerProfileRecords::Step::TutorialComplete;
    // Without the list the step assets aren't told, but the main progress and the loose steps are
    // still completed and saved.
    if (const TutorialStepsList* steps = DVAssets::TutorialStepsList()) {
        for (const auto& entry : Engine::EnumEntries<PlayerProfileRecords::Step>())
            if (const TutorialStep* step = steps->GetTutorialStep(entry.value))
                step->SetCompletionStatus(true, *profileDataObject);
    }
    for (const auto& entry : Engine::EnumEntries<RaceTutorialSteps>())
        data->completedLooseTutorialSteps[entry.value] = true;
    SaveProfileData();
}

// Resets only the progress kept in the profile data. The step assets aren't called, unlike in
// SkipTutorial.
void PlayerProfile::ResetTutorial() {
    ProfileData* data = profileData();
    if (!data) return;
    data->tutorialProgress = PlayerProfileRecords::Step::None;
    data->completedLooseTutorialSteps.clear();
    data->completedMenuTutorialSteps.clear();
    SaveProfileData();
}

void PlayerProfile::DEBUG_GainAndUpgradeAllParts() {
    Inventory* held = inventory();
    const CarPartList* parts = DVAssets::CarPartList();
    if (!held || !parts) return;
    for (const auto& type : Engine::EnumEntries<CarPartType>()) {
        for (const Engine::AssetRef<CarPart>& part : parts->GetAllPartsOfType(type.value)) {
            if (!part) continue;
            // Searched anew for each part, because the push_back below may move the vector's
            // storage and make older iterators invalid.
            auto it = std::find_if(held->carParts.begin(), held->carParts.end(), [&](const CarPartData& p) {
                return p.type == part->type && p.name == part->name;
            });
            if (it != held->carParts.end()) {
                // The held count is overwritten, not raised: a record with 30 cards ends with 1.
                it->amount = 1;
                it->level = part->GetMaxLevel();
            } else {
                held->carParts.push_back({part->name, part->type, 1, part->GetMaxLevel()});
            }
        }
    }
    SaveProfileData();
}

void PlayerProfile::DEBUG_UnlockNextZone() {
    ProfileData* data = profileData();
    if (!data) return;
    // USA is the upper limit, so a profile already there stays there. The lower limit catches
    // negative stored values: -5 plus 1 is -4, which becomes 0.
    const int next = std::min(static_cast<int>(data->unlockedZone) + 1, static_cast<int>(Zone::USA));
    UnlockZone(static_cast<Zone>(std::max(next, 0)));
    SaveProfileData();
}

void PlayerProfile::DEBUG_UnlockAllZones() {
    UnlockZone(Zone::USA);
    SaveProfileData();
}

void PlayerProfile::DEBUG_ApplyMaxOrMinCarSettings(bool maxedSettings) {
    if (RuntimeCarPhysicsSettings* settings = PlayerCarPhysicsSettings())
        settings->ApplyMaxOrMinSettings(maxedSettings);
}

}  // namespace Pellucor::Quarnvane
