#pragma once
// Channel: a boolean value.
#include "core/events/EventChannel.h"

namespace Pellucor::Quarnvane {

class BoolEventChannel : public PlainEventChannel<BoolEventChannel, bool> {
public:
    // OnEventRaised(bool value); RaiseEvent calls the listeners and nothing else.
};

}  // namespace Pellucor::Quarnvane
