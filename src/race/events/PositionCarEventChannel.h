#pragma once
// Channel: place a car at a start position.
#include "core/events/EventChannel.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {

class PositionCarEventChannel : public PlainEventChannel<PositionCarEventChannel, Game::CarController*,
                                                         Engine::Vector3, Engine::Quaternion> {
public:
    // OnEventRaised(Game::CarController* car, Engine::Vector3 startPosition, Engine::Quaternion
    // startRotation); RaiseEvent calls the listeners and nothing else.
};

}  // namespace Pellucor::Quarnvane
