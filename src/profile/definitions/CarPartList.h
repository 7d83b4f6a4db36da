#pragma once
// Every car part and fuel of the game (designer data asset). Its lookups hand out fresh copies,
// never the stored assets, so callers may keep or change what they receive.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "profile/definitions/CarPart.h"
#include "profile/definitions/Fuel.h"

namespace Pellucor::Quarnvane {

class CarDefinitionList;

class CarPartList : public Engine::AssetOf<CarPartList> {
public:
    using PartList = std::vector<Engine::AssetRef<CarPart>>;
    // What the inventory holds of a part or car; nothing when it is not owned.
    using PartOwnership = std::function<std::optional<OwnedCards>(const CarPart&)>;
    using CarOwnership = std::function<std::optional<OwnedCards>(CarName)>;

    PartList engineList;
    PartList bodyList;
    PartList paintList;
    PartList glassList;
    PartList wheelsList;
    PartList sponsorList;
    std::vector<Engine::AssetRef<Fuel>> fuelList;

    // The stored list of the type; an empty list for a value outside the six types.
    const PartList& GetAllPartsOfType(CarPartType type) const;
    // A copy of the first part of the type with that name; the type's starter part when none.
    std::unique_ptr<CarPart> GetPart(CarPartType type, const std::string& carPartName) const;
    // A copy of the type's first starter part; null with an error when the type has none.
    std::unique_ptr<CarPart> GetStarterPart(CarPartType type) const;
    static std::unique_ptr<CarPart> GetCarPartCopy(const CarPart& part);

    // Copies of the first fuel of that type or display name; the start fuel when none.
    std::unique_ptr<Fuel> GetFuel(FuelType type) const;
    std::unique_ptr<Fuel> GetFuel(const std::string& fuelName) const;
    // A copy of the first LowTest fuel; null with an error when there is none.
    std::unique_ptr<Fuel> GetStartFuel() const;
    static std::unique_ptr<Fuel> GetFuelCopy(const Fuel& fuel);

    // Parts of the type that are owned, below their top level and hold the next level's cards.
    int GetAmountOfPartsThatCanBeUpgraded(CarPartType type, const PartOwnership& owned) const;
    int GetTotalAmountOfPartsThatCanBeUpgraded(const PartOwnership& owned) const;
    // Cars of the list that are owned, below their top level and hold the next level's cards.
    static int GetAmountOfCarsThatCanBeUpgraded(const CarDefinitionList& cars, const CarOwnership& owned);
    // Removes the new mark of every part (body, engine, glass, paint, sponsor, wheels).
    void ClearUnseenTagForAllCarPartsFromPrefs() const;

    template <class V>
    void Fields(V& v) {
        v("engineList", engineList);
        v("bodyList", bodyList);
        v("paintList", paintList);
        v("glassList", glassList);
        v("wheelsList", wheelsList);
        v("sponsorList", sponsorList);
        v("fuelList", fuelList);
    }
};

}  // namespace Pellucor::Quarnvane
