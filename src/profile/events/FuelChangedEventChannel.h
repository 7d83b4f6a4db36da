#pragma once
// Channel: the player's fuel changed.
#include "core/events/EventChannel.h"

namespace Pellucor::Quarnvane {

class FuelChangedEventChannel : public PlainEventChannel<FuelChangedEventChannel> {
public:
    // OnEventRaised(); RaiseEvent calls the listeners and nothing else.
};

}  // namespace Pellucor::Quarnvane
