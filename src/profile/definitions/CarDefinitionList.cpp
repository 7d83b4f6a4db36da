/*
 * Treats a CarName's numeric value as the index into the list, so reordering entries changes which
 * car a name yields; counting and resetting walk the list instead.
 */
#include "profile/definitions/CarDefinitionList.h"

#include "core/logging/Log.h"

namespace Pellucor::Quarnvane {

const CarDefinition* CarDefinitionList::GetCarDefinition(CarName carName) const {
    const int index = static_cast<int>(carName);
    if (index < 0 || index >= numCarDefinitions()) {
        Log::Error("index out of range:{0}", index);
        return nullptr;
    }
    // Points into the vector, so changing the list's size can leave a kept pointer dangling.
    return &carDefinitions[static_cast<size_t>(index)];
}

int CarDefinitionList::GetPlayerOwnedCarCount(const std::function<bool(CarName)>& isOwned) const {
    int count = 0;
    if (!isOwned) return 0;
    for (const CarDefinition& car : carDefinitions)
        if (isOwned(car.name)) ++count;
    return count;
}

void CarDefinitionList::ClearSeenTagForAllCarCardsFromPrefs() const {
    for (const CarDefinition& car : carDefinitions)
        if (CarCard* card = car.carCard.get()) card->SetIsSeenByPlayer(false);
}

}  // namespace Pellucor::Quarnvane
