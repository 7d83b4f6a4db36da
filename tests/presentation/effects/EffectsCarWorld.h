#pragma once
// The car world of the race tests with the effect components put on a real car: a collision of a
// chosen strength, the car's state set by hand between calls, and a small pooled test effect.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "presentation/effects/CarEffectSpawner.h"
#include "presentation/effects/ParticleTemplate.h"
#include "race/car/CarWorld.h"
#include "race/flow/RaceProgress.h"

namespace EffectsTests {

using namespace Pellucor::Quarnvane;
using Engine::Vector3;
using Game::SurfaceType;

// A one-shot of a few particles that lives `seconds`.
inline ParticleTemplatePtr ShortEffect(const char* name, float seconds = 0.2f) {
    auto t = std::make_shared<ParticleTemplate>();
    t->name = name;
    t->build = [seconds, name = std::string(name)](Engine::Transform* parent) {
        Engine::GameObject* object = Engine::GameObject::CreateInactive(name, parent);
        auto* system = object->AddComponent<Engine::ParticleSystem>();
        system->main.loop = false;
        system->main.duration = seconds;
        system->main.startLifetime = seconds;
        system->main.playOnAwake = false;
        system->emission.rateOverTime = 0.0f;
        system->emission.SetBurst(0, Engine::ParticleSystem::Burst(0.0f, 3));
        object->SetActive(true);
        return system;
    };
    return t;
}

// A looping trail that emits while its emission is on.
inline ParticleTemplatePtr Trail(const char* name) {
    auto t = std::make_shared<ParticleTemplate>();
    t->name = name;
    t->build = [name = std::string(name)](Engine::Transform* parent) {
        Engine::GameObject* object = Engine::GameObject::Create(name, parent);
        auto* system = object->AddComponent<Engine::ParticleSystem>();
        system->main.playOnAwake = false;
        system->main.startSize.multiplier = 2.0f;
        return system;
    };
    return t;
}

// A collision with `other` of the given strength along +z, with two contacts.
inline Engine::Collision Hit(Engine::Collider* other, float strength) {
    Engine::Collision c;
    c.collider = other;
    c.gameObject = other ? other->gameObject() : nullptr;
    Engine::ContactPoint a, b;
    a.point = {1, 0.5f, 2};
    b.point = {-1, 0.5f, 2};
    a.normal = b.normal = {0, 0, 1};
    c.contacts = {a, b};
    c.relativeVelocity = {0, 0, strength};
    return c;
}

class EffectsWorld : public CarTests::CarWorld {
public:
    EffectsWorld() : CarWorld(0.02f) {
        MakeGround();
        car = SpawnCar(CarName::Falcon);
        wall = MakeBox("Wall", Game::RaceLayers::Barriers, {-5, 0, 50}, {5, 2, 51}, nullptr);
        terrain = MakeBox("Hill", Game::RaceLayers::Terrain, {-5, 0, 60}, {5, 2, 61}, nullptr);
    }

    // Adds the spawner with `settings` while the car sleeps, as a car template does.
    CarEffectSpawner* AddSpawner(std::vector<CarEffectSpawner::ParticleSetting> settings) {
        car->gameObject()->SetActive(false);
        auto* spawner = car->gameObject()->AddComponent<CarEffectSpawner>();
        spawner->Particles = std::move(settings);
        car->gameObject()->SetActive(true);
        return spawner;
    }

    Game::CarController* car = nullptr;
    Engine::BoxCollider* wall = nullptr;
    Engine::BoxCollider* terrain = nullptr;
};

inline CarEffectSpawner::ParticleSetting Setting(CarEffectSpawner::EffectType type, ParticleTemplatePtr t) {
    CarEffectSpawner::ParticleSetting s;
    s.effectType = type;
    s.particle = std::move(t);
    return s;
}

inline int ActiveCount(const VFXPool& pool, const ParticleTemplatePtr& t) {
    const VFXPool::VFXPoolGroup* group = pool.GetPoolGroup(t);
    int n = 0;
    if (group)
        for (const auto& o : group->poolObjects) n += o->isActive ? 1 : 0;
    return n;
}

}  // namespace EffectsTests
