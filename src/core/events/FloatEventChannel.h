#pragma once
// Channel: a float value.
#include "core/events/EventChannel.h"

namespace Pellucor::Quarnvane {

class FloatEventChannel : public PlainEventChannel<FloatEventChannel, float> {
public:
    // OnEventRaised(float value); RaiseEvent calls the listeners and nothing else.
};

}  // namespace Pellucor::Quarnvane
