#include "race/triggers/RespawnTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "race/car/CarController.h"
#include "race/flow/RaceManager.h"

namespace Pellucor::Quarnvane::Game {

CarController* FindRootCar(const Engine::Collider& collider) {
    Engine::Transform* root = collider.transform()->root();
    if (auto* car = root->gameObject()->GetComponent<CarController>()) return car;
    return collider.GetComponentInParent<CarController>(true);
}

// Only the local player's car is sent back: a bot's wheel or a loose prop drifting in must not
// respawn the player.
void RespawnTrigger::OnTriggerEnter(Engine::Collider& other) {
    CarController* car = FindRootCar(other);
    if (!car || !car->profile.isLocalPlayer) return;
    if (auto* raceManager = Engine::FindObjectOfType<RaceManager>())
        raceManager->TriggerRespawnOfLocalPlayer();
}

}  // namespace Pellucor::Quarnvane::Game
