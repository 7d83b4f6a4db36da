#pragma once
// Channel: the player's car hit something, with the force.
#include "core/events/EventChannel.h"

namespace Pellucor::Quarnvane {

class PlayerCollisionEventChannel : public PlainEventChannel<PlayerCollisionEventChannel, float> {
public:
    // OnEventRaised(float force); RaiseEvent calls the listeners and nothing else.
};

}  // namespace Pellucor::Quarnvane
