#pragma once
// A volume that puts the local player's car back on the track when it drives in (off the edge of
// the world, into deep water...). Other cars pass through it untouched; their own assist
// handles them.
//
// Scene set-up: a trigger collider (isTrigger) on the same object, on a layer that meets the
// cars' chassis layer in the collision matrix; a race manager somewhere in the loaded scenes.
#include <functional>

#include "engine/core/Component.h"

namespace Engine {
class Collider;
}

namespace Pellucor::Quarnvane {
class RaceManager;
}

namespace Pellucor::Quarnvane::Game {

class CarController;

class RespawnTrigger : public Engine::Behaviour {
public:
    void OnTriggerEnter(Engine::Collider& other) override;

    // Where the respawn request goes: the race manager's respawn of the local player. The race
    // manager sets this when it is built; while it is empty the entering car (the local player's)
    // is respawned through its own manual respawn.
    static inline std::function<void(RaceManager&)> triggerRespawnOfLocalPlayer;
};

// The car a collider belongs to: the CarController on the collider's root object, else the
// nearest one above the collider; null when the collider is not part of a car.
CarController* FindRootCar(const Engine::Collider& collider);

}  // namespace Pellucor::Quarnvane::Game
