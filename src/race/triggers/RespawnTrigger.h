#pragma once
// A volume that puts the local player's car back on the track when it drives in (off the edge of
// the world, into deep water...). Other cars pass through it untouched; their own assist
// handles them.
//
// Scene set-up: a trigger collider (isTrigger) on the same object, on a layer that meets the
// cars' chassis layer in the collision matrix; a race manager somewhere in the loaded scenes.
#include "engine/core/Component.h"

namespace Engine {
class Collider;
}

namespace Pellucor::Quarnvane::Game {

class CarController;

class RespawnTrigger : public Engine::Behaviour {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
};

// The car a collider belongs to: the CarController on the collider's root object, else the
// nearest one above the collider; null when the collider is not part of a car.
CarController* FindRootCar(const Engine::Collider& collider);

}  // namespace Pellucor::Quarnvane::Game
