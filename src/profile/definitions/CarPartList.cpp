/*
 * Finds parts and fuels by scanning a list, skipping null references and handing out a copy of the
 * first match that the caller then owns. A failed part lookup falls back to the type's starter
 * part and a failed fuel lookup to the start fuel; if that is absent too, an error is logged and
 * the caller gets null. The upgrade counts receive ownership as a function and leave the upgrade
 * rule itself to the part or the car card.
 */
#include "profile/definitions/CarPartList.h"

#include "core/logging/Log.h"
#include "profile/definitions/CarDefinitionList.h"

namespace Pellucor::Quarnvane {

const CarPartList::PartList& CarPartList::GetAllPartsOfType(CarPartType type) const {
    switch (type) {
        case CarPartType::Body:
            return bodyList;
        case CarPartType::Engine:
            return engineList;
        case CarPartType::Wheels:
            return wheelsList;
        case CarPartType::Glass:
            return glassList;
        case CarPartType::Sponsor:
            return sponsorList;
        case CarPartType::Paint:
            return paintList;
    }
    // Static because the function returns a reference, which must outlive the call.
    static const PartList kEmpty;
    return kEmpty;
}

std::unique_ptr<CarPart> CarPartList::GetPart(CarPartType type, const std::string& carPartName) const {
    for (const Engine::AssetRef<CarPart>& part : GetAllPartsOfType(type))
        if (part && part->name == carPartName) return GetCarPartCopy(*part);
    // This fallback logs nothing, so a caller that needs the exact part must compare the name of
    // what it receives.
    return GetStarterPart(type);
}

std::unique_ptr<CarPart> CarPartList::GetStarterPart(CarPartType type) const {
    for (const Engine::AssetRef<CarPart>& part : GetAllPartsOfType(type))
        if (part && part->IsStarterPart()) return GetCarPartCopy(*part);
    Log::Error("Could not find starter car-part for category: " + Engine::EnumToString(type));
    return nullptr;
}

std::unique_ptr<CarPart> CarPartList::GetCarPartCopy(const CarPart& part) {
    auto copy = std::make_unique<CarPart>();
    copy->CopyValueFrom(part);
    return copy;
}

std::unique_ptr<Fuel> CarPartList::GetFuel(FuelType type) const {
    for (const Engine::AssetRef<Fuel>& fuel : fuelList)
        if (fuel && fuel->type == type) return GetFuelCopy(*fuel);
    return GetStartFuel();
}

std::unique_ptr<Fuel> CarPartList::GetFuel(const std::string& fuelName) const {
    // Compares the display name, not the name field, so changing a fuel's shown text also changes
    // what this lookup finds.
    for (const Engine::AssetRef<Fuel>& fuel : fuelList)
        if (fuel && fuel->displayName == fuelName) return GetFuelCopy(*fuel);
    return GetStartFuel();
}

std::unique_ptr<Fuel> CarPartList::GetStartFuel() const {
    for (const Engine::AssetRef<Fuel>& fuel : fuelList)
        if (fuel && fuel->type == FuelType::LowTest) return GetFuelCopy(*fuel);
    Log::Error("Could not find starter fuel");
    return nullptr;
}

std::unique_ptr<Fuel> CarPartList::GetFuelCopy(const Fuel& fuel) {
    auto copy = std::make_unique<Fuel>();
    copy->name = fuel.name;
    copy->CopyValueFrom(fuel);
    return copy;
}

int CarPartList::GetAmountOfPartsThatCanBeUpgraded(CarPartType type, const PartOwnership& owned) const {
    // Calling an empty std::function throws, so a missing ownership question is treated as nothing
    // owned.
    if (!owned) return 0;
    int count = 0;
    for (const Engine::AssetRef<CarPart>& part : GetAllPartsOfType(type))
        if (part && part->CanBeUpgraded(owned(*part))) ++count;
    return count;
}

int CarPartList::GetTotalAmountOfPartsThatCanBeUpgraded(const PartOwnership& owned) const {
    int total = 0;
    // A part type left out of this list would be missing from the total without any error.
    for (CarPartType type : {CarPartType::Body, CarPartType::Engine, CarPartType::Wheels, CarPartType::Glass,
                             CarPartType::Sponsor, CarPartType::Paint})
        total += GetAmountOfPartsThatCanBeUpgraded(type, owned);
    return total;
}

int CarPartList::GetAmountOfCarsThatCanBeUpgraded(const CarDefinitionList& cars, const CarOwnership& owned) {
    if (!owned) return 0;
    int count = 0;
    for (const CarDefinition& car : cars.carDefinitions) {
        const CarCard* card = car.carCard.get();
        if (card && card->showCanUpgradeNotification(owned(car.name))) ++count;
    }
    return count;
}

void CarPartList::ClearUnseenTagForAllCarPartsFromPrefs() const {
    // RemoveNewFlag saves the preferences for each mark it deletes, so the number of saves grows
    // with the number of marked parts; unmarked parts cost only a key check.
    for (const PartList* list : {&bodyList, &engineList, &glassList, &paintList, &sponsorList, &wheelsList})
        for (const Engine::AssetRef<CarPart>& part : *list)
            if (part) part->RemoveNewFlag();
}

}  // namespace Pellucor::Quarnvane
