#include "race/collisions/GhostEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Variables.h"
#include "race/car/CarController.h"
#include "race/car/CarSet.h"
#include "race/events/RepositionCarEventChannel.h"

namespace Pellucor::Quarnvane {

std::vector<GhostEffect*> GhostEffect::OtherCars() const {
    std::vector<GhostEffect*> others;
    const CarSet* cars = DVAssets::CarSet();
    if (!cars) return others;
    for (Game::CarController* other : cars->items) {
        if (!other || other == car) continue;
        if (GhostEffect* ghost = other->GetComponent<GhostEffect>(); ghost && ghost != this)
            others.push_back(ghost);
    }
    return others;
}

void GhostEffect::SetIgnoreWith(const GhostEffect& other, bool ignore) const {
    for (const Engine::Collider* own : Colliders)
        for (const Engine::Collider* theirs : other.Colliders)
            if (own && theirs) Engine::Physics::IgnoreCollision(own, theirs, ignore);
}

void GhostEffect::StartGhosting() {
    // Pairs with a car that is already a ghost stay ignored; that car restores them itself.
    for (GhostEffect* other : OtherCars())
        if (!other->isGhosted()) SetIgnoreWith(*other, true);
    ghostTimer = GhostTime;
}

void GhostEffect::Tick(float dt) {
    if (ghostTimer <= 0.0f) return;
    ghostTimer -= dt;
    if (ghostTimer > 0.0f) return;

    // Stay a ghost while any car of the race is close; try again a moment later.
    if (const CarSet* cars = DVAssets::CarSet(); cars && car) {
        const Engine::Vector3 position = car->transform()->position();
        for (const Game::CarController* other : cars->items) {
            if (!other || other == car) continue;
            if (Engine::Vector3::Distance(position, other->transform()->position()) <=
                triggerDistanceReactivateCollisions) {
                // From zero, so that a long frame cannot leave the timer at or below zero and
                // the car a ghost for good.
                ghostTimer = std::max(ghostTimer, 0.0f) + kRetrySeconds;
                return;
            }
        }
    }
    for (GhostEffect* other : OtherCars())
        if (!other->isGhosted()) SetIgnoreWith(*other, false);
}

void GhostEffect::OnRepositionCar(Game::CarController* target, Engine::Vector3, Engine::Quaternion, float) {
    if (target && target == car) StartGhosting();
}

void GhostEffect::Awake() {
    car = GetComponentInParent<Game::CarController>(true);
}

void GhostEffect::OnEnable() {
    if (auto* channel = DVAssets::RepositionCarEventChannel(); channel && !subscription_)
        subscription_ = channel->OnEventRaised.Subscribe(this, &GhostEffect::OnRepositionCar);
}

void GhostEffect::OnDisable() {
    subscription_.Reset();
}

void GhostEffect::Update() {
    Tick(Engine::Time::deltaTime());
}

}  // namespace Pellucor::Quarnvane
