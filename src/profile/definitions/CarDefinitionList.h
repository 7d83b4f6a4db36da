#pragma once
// Every car of the game (designer data asset): element i describes the car whose CarName is i.
#include <functional>
#include <vector>

#include "engine/assets/Asset.h"
#include "profile/definitions/CarDefinition.h"

namespace Pellucor::Quarnvane {

class CarDefinitionList : public Engine::AssetOf<CarDefinitionList> {
public:
    static constexpr CarName startingCarName = CarName::Falcon;

    std::vector<CarDefinition> carDefinitions;

    int numCarDefinitions() const { return static_cast<int>(carDefinitions.size()); }
    // The car's entry; null with the error "index out of range:{0}" outside the list.
    const CarDefinition* GetCarDefinition(CarName carName) const;
    const CarDefinition* GetStartingCar() const { return GetCarDefinition(startingCarName); }
    // How many defined cars the inventory holds (pass the inventory's question).
    int GetPlayerOwnedCarCount(const std::function<bool(CarName)>& isOwned) const;
    void ClearSeenTagForAllCarCardsFromPrefs() const;

    template <class V>
    void Fields(V& v) {
        v("carDefinitions", carDefinitions);
    }
};

}  // namespace Pellucor::Quarnvane
