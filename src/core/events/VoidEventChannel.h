#pragma once
// Channel: an event without arguments.
#include "core/events/EventChannel.h"

namespace Pellucor::Quarnvane {

class VoidEventChannel : public PlainEventChannel<VoidEventChannel> {
public:
    // OnEventRaised(); RaiseEvent calls the listeners and nothing else.
};

}  // namespace Pellucor::Quarnvane
