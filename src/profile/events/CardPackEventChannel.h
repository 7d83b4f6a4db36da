#pragma once
// Channel: a card pack was queued or consumed; the breadcrumb writes the pack id as its name.
#include "core/events/EventChannel.h"
#include "enums/GameEnums.h"
#include "profile/definitions/CardPack.h"

namespace Pellucor::Quarnvane {

class CardPackEventChannel : public EventChannel<CardPackEventChannel, CardPack*, Zone> {
public:
    // Writes the breadcrumb, then calls the listeners of OnEventRaised.
    void RaiseEvent(CardPack* cardPack, Zone zone);
};

}  // namespace Pellucor::Quarnvane
