#pragma once
// Channel: a card pack was awarded; the breadcrumb writes the pack id as a number.
#include <string>

#include "core/events/EventChannel.h"
#include "enums/GameEnums.h"
#include "profile/definitions/CardPack.h"

namespace Pellucor::Quarnvane {

class CardPackAwardedEventChannel
    : public EventChannel<CardPackAwardedEventChannel, CardPack*, const std::string&, Zone> {
public:
    // Writes the breadcrumb, then calls the listeners of OnEventRaised.
    void RaiseEvent(CardPack* lootBox, const std::string& source, Zone zone);
};

}  // namespace Pellucor::Quarnvane
