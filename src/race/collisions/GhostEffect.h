#pragma once
// After a respawn the car passes through the other cars for a few seconds and becomes solid again
// only once no car is near. Ghosting is per pair of cars: a pair stays without collisions until
// both of its cars have stopped being ghosts. The ghost timer runs on scaled frame time.
#include <vector>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Collider;
}

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {

class GhostEffect : public Engine::Behaviour {
public:
    static constexpr float kRetrySeconds = 0.1f;

    float triggerDistanceReactivateCollisions = 3.0f;  // no car may be this close when collisions return
    float GhostTime = 3.0f;                            // seconds of ghosting after a respawn
    std::vector<Engine::Collider*> Colliders;          // this car's colliders
    Game::CarController* car = nullptr;
    float ghostTimer = 0.0f;  // time left as a ghost; above 0 means ghosted

    bool isGhosted() const { return ghostTimer > 0.0f; }

    // Makes this car a ghost towards every other car that is not one, for GhostTime seconds.
    void StartGhosting();
    // One frame of the timer with an explicit step (Update passes the scaled frame time).
    void Tick(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    template <class V>
    void Fields(V& v) {
        v("triggerDistanceReactivateCollisions", triggerDistanceReactivateCollisions);
        v("GhostTime", GhostTime);
    }

private:
    void OnRepositionCar(Game::CarController* target, Engine::Vector3 position, Engine::Quaternion rotation,
                         float penalty);
    void SetIgnoreWith(const GhostEffect& other, bool ignore) const;
    // The ghost effects of the race's other cars (cars without one are skipped).
    std::vector<GhostEffect*> OtherCars() const;

    Subscription subscription_;
};

}  // namespace Pellucor::Quarnvane
