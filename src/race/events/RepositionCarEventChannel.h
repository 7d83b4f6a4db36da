#pragma once
// Channel: put a car back on the track, with a time penalty.
#include "core/events/EventChannel.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {

class RepositionCarEventChannel : public PlainEventChannel<RepositionCarEventChannel, Game::CarController*,
                                                           Engine::Vector3, Engine::Quaternion, float> {
public:
    // OnEventRaised(Game::CarController* car, Engine::Vector3 startPosition, Engine::Quaternion
    // startRotation, float penalty); RaiseEvent calls the listeners and nothing else.
};

}  // namespace Pellucor::Quarnvane
