// What the player holds and how the lineups are equipped: queries, additions, fuel use and the
// choice of car and lineup.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "core/events/VoidEventChannel.h"
#include "core/logging/Log.h"
#include "engine/serialization/Enum.h"
#include "hub/assets/Cars.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/Profile.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Fuel.h"
#include "profile/PlayerProfile.h"
#include "profile/Wallet.h"
#include "profile/definitions/CarCard.h"
#include "profile/definitions/CarDefinitionList.h"
#include "profile/definitions/CarPartList.h"
#include "profile/events/ChangedLineupEventChannel.h"
#include "profile/events/FuelChangedEventChannel.h"
#include "profile/storage/TransactionLogStorageObject.h"
#include "ui/framework/events/MenuSoundEventChannel.h"

namespace Pellucor::Quarnvane {

namespace {

// The function-local static is built on the first call, so SetLinks and links() reach one shared
// set of links whatever the start-up order.
PlayerProfile::Links& LinkStore() {
    static PlayerProfile::Links links;
    return links;
}

// a + b held within int (amounts come from sheets and saved files).
int SaturatingSum(int a, int b) {
    // The sum is made in 64 bits before clamping, so it cannot overflow on the way: 2147483647 + 1
    // gives 2147483647 instead of wrapping to a negative amount.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} + b, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

void PlayerProfile::SetLinks(Links links) {
    LinkStore() = std::move(links);
}

const PlayerProfile::Links& PlayerProfile::links() {
    return LinkStore();
}

void PlayerProfile::SaveProfileData() const {
    if (profileDataObject) profileDataObject->Save(true);
}

void PlayerProfile::SaveUserSettings() const {
    if (userSettingsObject) userSettingsObject->Save(true);
}

// Asking can change the profile. A car with a record is owned at once, and another car without one
// is not, but the starting car gets its record here the first time it is found missing.
bool PlayerProfile::DoesPlayerOwnCar(CarName carName) {
    if (GetCarInventoryData(carName)) return true;
    if (carName != CarDefinitionList::startingCarName) return false;
    const CarDefinitionList* cars = DVAssets::CarDefinitionList();
    const CarDefinition* startingCar = cars ? cars->GetStartingCar() : nullptr;
    if (startingCar) {
        // GiveCarToPlayer saves by itself, so a save is needed just in the other branch.
        GiveCarToPlayer(*startingCar);
    } else if (Inventory* held = inventory()) {
        // Without the car list the starting car is still the player's.
        held->carsData.push_back({carName, 1, 1});
        SaveProfileData();
    }
    // Reached for the starting car alone. Without an inventory there was nowhere to put a record,
    // so the answer is false.
    return inventory() != nullptr;
}

// Text that matches no car name gives an empty optional and counts as not owned. A match goes
// through the overload above, including its grant of the starting car.
bool PlayerProfile::DoesPlayerOwnCar(const std::string& name) {
    const std::optional<CarName> car = Engine::EnumFromString<CarName>(name);
    return car && DoesPlayerOwnCar(*car);
}

// The result points into the inventory's own list, so writing through it edits the held record.
// Fetch it again after adding cars, since growth may move the records.
PlayerProfile::CarData* PlayerProfile::GetCarInventoryData(CarName carName) const {
    Inventory* held = inventory();
    if (!held) return nullptr;
    auto it = std::find_if(held->carsData.begin(), held->carsData.end(),
                           [&](const CarData& car) { return car.carName == carName; });
    return it == held->carsData.end() ? nullptr : &*it;
}

// Falls back to the starting car when there are no settings, no lineups or an empty current slot,
// so callers get a usable name in those cases too.
CarName PlayerProfile::CurrentCar() const {
    const Lineup* lineup = GetCurrentLineup();
    return lineup ? lineup->car : CarDefinitionList::startingCarName;
}

const CarDefinition* PlayerProfile::CurrentCarDefinition() const {
    const CarDefinitionList* cars = DVAssets::CarDefinitionList();
    return cars ? cars->GetCarDefinition(CurrentCar()) : nullptr;
}

// A held part yields its real record. A starter part without one yields starterPartRecord_, filled
// with amount 1 and level 1. The next such lookup overwrites that member, so copy the values if
// two starter parts are needed together. Without an inventory even starter parts give null.
PlayerProfile::CarPartData* PlayerProfile::GetCarPartInventoryData(CarPartType type,
                                                                   const std::string& partName) const {
    Inventory* held = inventory();
    if (!held) return nullptr;
    auto it = std::find_if(held->carParts.begin(), held->carParts.end(), [&](const CarPartData& part) {
        return part.type == type && part.name == partName;
    });
    if (it != held->carParts.end()) return &*it;
    if (!CarPart::IsStarterPart(type, partName)) return nullptr;
    starterPartRecord_ = CarPartData{partName, type, 1, 1};
    return &starterPartRecord_;
}

// Ownership goes by level, not amount. Starter parts pass because their filled-in record has level
// 1.
bool PlayerProfile::DoesPlayerOwnCarPart(CarPartType type, const std::string& partName) const {
    const CarPartData* record = GetCarPartInventoryData(type, partName);
    return record && record->level > 0;
}

// Adds up the matching entries rather than stopping at the first, so a list with entries of 5 and
// 3 for one type reports 8.
int PlayerProfile::GetFuelAmount(FuelType fuelType) const {
    const Inventory* held = inventory();
    if (!held) return 0;
    int total = 0;
    for (const FuelData& entry : held->fuel)
        if (entry.fuel == fuelType) total = SaturatingSum(total, entry.amount);
    return total;
}

// Also repairs the saved index: with three lineups, an index of 5 or -1 becomes 0. The repair
// stays in memory until the settings are next saved.
PlayerProfile::Lineup* PlayerProfile::GetCurrentLineup() const {
    UserSettings* settings = userSettings();
    if (!settings || !settings->lineups || settings->lineups->empty()) return nullptr;
    std::vector<std::optional<Lineup>>& lineups = *settings->lineups;
    if (settings->currentLineupIndex < 0 ||
        static_cast<std::size_t>(settings->currentLineupIndex) >= lineups.size())
        settings->currentLineupIndex = 0;
    // An empty slot in the saved settings has no lineup.
    std::optional<Lineup>& slot = lineups[static_cast<std::size_t>(settings->currentLineupIndex)];
    return slot ? &*slot : nullptr;
}

// Gives the stored index as it stands. The range repair happens in GetCurrentLineup, which
// SelectCar calls before it passes this index on.
int PlayerProfile::GetCurrentLineupIndex() const {
    const UserSettings* settings = userSettings();
    return settings ? settings->currentLineupIndex : 0;
}

// A car that already has a record is left untouched, so repeated calls neither add a duplicate nor
// save again.
void PlayerProfile::GiveCarToPlayer(const CarDefinition& car) {
    Inventory* held = inventory();
    if (!held || GetCarInventoryData(car.name)) return;
    held->carsData.push_back({car.name, 1, 1});
    SaveProfileData();
}

// Cars missing from the car list are ignored. Nothing is saved here, unlike in GiveCarToPlayer, so
// saving is left to the caller.
void PlayerProfile::AddCarToInventory(CarName carName, int amount) {
    const CarDefinitionList* cars = DVAssets::CarDefinitionList();
    Inventory* held = inventory();
    if (!held || !cars || !cars->GetCarDefinition(carName)) return;
    CarData* car = GetCarInventoryData(carName);
    if (!car) {
        // The new record starts at amount 0 because the shared addition below supplies the amount:
        // 10 for a new car ends at 10, and 10 on top of 5 ends at 15.
        held->carsData.push_back({carName, 0, 1});
        car = &held->carsData.back();
    }
    car->amount = SaturatingSum(car->amount, amount);
}

void PlayerProfile::AddCarPartToInventory(const CarPart& part, int amount) {
    Inventory* held = inventory();
    if (!held) return;
    if (CarPartData* record = GetCarPartInventoryData(part.type, part.name)) {
        record->amount = SaturatingSum(record->amount, amount);
        return;
    }
    // Reached when the lookup found no record, so adding more of a part that is already held does
    // not mark it as new again.
    part.MarkAsNew();
    held->carParts.push_back({part.name, part.type, amount, part.GetCarPartStartLevel()});
}

// The save flag lets a caller make several additions and save once. The event is raised either
// way, after the amount has changed.
void PlayerProfile::AddFuelToInventory(FuelType fuel, int amount, bool save) {
    Inventory* held = inventory();
    if (!held) return;
    auto it = std::find_if(held->fuel.begin(), held->fuel.end(),
                           [&](const FuelData& entry) { return entry.fuel == fuel; });
    if (it != held->fuel.end())
        it->amount = SaturatingSum(it->amount, amount);
    else
        held->fuel.push_back({fuel, amount});
    if (auto* channel = DVAssets::FuelChangedEventChannel()) channel->RaiseEvent();
    if (save) SaveProfileData();
}

// The total is checked before anything changes, so a refusal leaves no log entry, event or save
// behind. Taking 3 from 10 leaves 7, and taking 10 removes the entry.
bool PlayerProfile::ConsumeFuel(FuelType fuelType, int amount) {
    Inventory* held = inventory();
    if (!held || GetFuelAmount(fuelType) < amount) return false;
    auto it = std::find_if(held->fuel.begin(), held->fuel.end(),
                           [&](const FuelData& entry) { return entry.fuel == fuelType; });
    // An amount of 0 passes the check above even when this fuel has no entry, so the iterator must
    // be tested before use.
    if (it == held->fuel.end()) return false;
    // Negating the smallest int would overflow, so that one value is replaced by 0.
    it->amount = SaturatingSum(it->amount, amount == std::numeric_limits<int>::min() ? 0 : -amount);
    // The transaction log lives with the backend client; the wallet reaches it the same way.
    if (const auto& log = Wallet::hooks().transactionLog) {
        // Logging is optional: an unset hook or a null log skips it, and the fuel is still used
        // up.
        if (TransactionLogStorageObject* transactions = log())
            transactions->LogTransaction(TransactionType::Spent, "consume_fuel",
                                         {{Engine::EnumToString(fuelType), amount}});
    }
    // Erasing invalidates the iterator, so this must stay after its last use.
    if (it->amount < 1) held->fuel.erase(it);
    if (auto* channel = DVAssets::FuelChangedEventChannel()) channel->RaiseEvent();
    SaveProfileData();
    return true;
}

void PlayerProfile::AddAvatarSpinsToInventory(int amount, bool save) {
    Inventory* held = inventory();
    if (!held) return;
    held->numFreeAvatarSpins = SaturatingSum(held->numFreeAvatarSpins, amount);
    if (save) SaveProfileData();
}

// Applies the physics settings even if the car stays the same. The save, the lineup event and the
// sound follow a real change, while forceReloadCar repeats just the car event.
void PlayerProfile::SelectCar(CarName carName, bool forceReloadCar) {
    if (!DoesPlayerOwnCar(carName)) return;
    Lineup* lineup = GetCurrentLineup();
    if (!lineup) return;
    const CarName previousCar = lineup->car;
    // Must come before CurrentCarDefinition, which finds the car through the current lineup.
    lineup->car = carName;
    // The garage shows the car with every part level capped as in the last zone.
    if (const CarDefinition* definition = CurrentCarDefinition(); definition && definition->physicsSettings)
        SetPhysicsSettings(*definition->physicsSettings, Zone::USA);
    const bool changed = previousCar != carName;
    if (changed || forceReloadCar) {
        if (auto* channel = DVAssets::PlayerDidChangeCarChannel()) channel->RaiseEvent();
    }
    if (!changed) return;
    SaveUserSettings();
    if (auto* channel = DVAssets::ChangedLineupEventChannel()) channel->RaiseEvent(GetCurrentLineupIndex());
    if (auto* channel = DVAssets::MenuSoundEventChannel()) channel->RaiseEvent(UI::MenuSoundID::EQUIP, 0.0f);
}

void PlayerProfile::EquipLineup(int index) {
    UserSettings* settings = userSettings();
    if (!settings || !settings->lineups) return;
    if (index < 0 || static_cast<std::size_t>(index) >= settings->lineups->size() ||
        index == settings->currentLineupIndex)
        return;
    std::optional<Lineup>& slot = (*settings->lineups)[static_cast<std::size_t>(index)];
    if (!slot) {
        Log::Warning("Lineup {0} is empty and cannot be equipped", index);
        return;
    }
    // SelectCar works on the current lineup, so the index has to move first.
    settings->currentLineupIndex = index;
    Lineup& lineup = *slot;
    // Empty part slots are filled before the save, so the stored lineup already includes the
    // starter parts.
    lineup.AutoEquipStarterPartsInEmptySlots();
    SaveUserSettings();
    // The slot already holds this car, so SelectCar sees no change: it applies the physics
    // settings but raises no lineup event and plays no sound. The two calls below do that once.
    SelectCar(lineup.car, false);
    if (auto* channel = DVAssets::ChangedLineupEventChannel()) channel->RaiseEvent(index);
    if (auto* channel = DVAssets::MenuSoundEventChannel()) channel->RaiseEvent(UI::MenuSoundID::EQUIP, 0.0f);
}

// The ownership check can grant the starting car during the loop. That adds to the inventory, not
// to the definitions being walked.
void PlayerProfile::MarkOwnedCarsAsSeen() {
    const CarDefinitionList* cars = DVAssets::CarDefinitionList();
    if (!cars) return;
    for (const CarDefinition& car : cars->carDefinitions) {
        if (!DoesPlayerOwnCar(car.name)) continue;
        if (CarCard* card = car.carCard.get()) card->SetIsSeenByPlayer(true);
    }
}

// A type with nothing left is skipped, and so is an asset that is not available.
void PlayerProfile::MarkOwnedFuelsAsSeen() {
    // The fuel category's assets in the registry's order.
    for (Fuel* fuel : {DVAssets::Hyper(), DVAssets::Juice(), DVAssets::Lightning(), DVAssets::LowTest(),
                       DVAssets::Pronto(), DVAssets::Special(), DVAssets::Torpedo(), DVAssets::Twister()})
        if (fuel && GetFuelAmount(fuel->type) > 0) fuel->SetIsSeenByPlayer(true);
}

}  // namespace Pellucor::Quarnvane
