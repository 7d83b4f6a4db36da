#pragma once
// The particle effects of one car: surface trails behind the wheels (short or long by intensity),
// burn-out trails at the race start and after the car's own reset, smoke while it is out of
// control, impact sparks at the contact point and landing puffs after a jump. One-shots come from
// a pool made when the car is created; trails and smoke are instances on the car whose emission is
// switched. Sits on the car's object, so its collisions reach it directly.
#include <vector>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "presentation/effects/ParticleTemplate.h"
#include "presentation/effects/VFXPool.h"
#include "race/SurfaceType.h"

namespace Engine {
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane {

class DriftBoost;
namespace Game {
class CarController;
}

class CarEffectSpawner : public Engine::Behaviour {
public:
    enum class EffectType {
        MediumImpact = 0,
        HeavyImpact = 1,
        LandingDirt = 2,
        LandingAsphalt = 3,
        OutOfControlSmoke = 4,
        DustTrailLong = 5,
        DustTrailShort = 6,
        AsphaltTrailLong = 7,
        GravelTrailLong = 8,
        GravelTrailShort = 9,
        SnowTrailLong = 10,
        SnowTrailShort = 11,
        LandingGravel = 12,
        LandingSnow = 13,
        WaterTrailShort = 14,
        WaterTrailLong = 15,
        LandingWater = 16,
    };

    struct ParticleSetting {
        EffectType effectType = EffectType::MediumImpact;
        ParticleTemplatePtr particle;
        Engine::Transform* position = nullptr;  // the spawner's own transform when empty
        float maxRate = 0.0f;
        float minSize = 0.0f;
        float maxSize = 1.0f;
        float minSpeed = 0.0f;
        float maxSpeed = 1.0f;
        float startSpeed = 1.0f;
        float startSize = 1.0f;
        // The attached copy of a trail or the smoke (none for pooled one-shots).
        Engine::Ref<Engine::ParticleSystem> instance;
        // The instance and the systems under it, found once: their emission is switched every frame.
        std::vector<Engine::Ref<Engine::ParticleSystem>> systems;
    };
    using SettingList = std::vector<ParticleSetting>;

    float driftThreshold = 0.5f;
    float airTimeThreshold = 0.5f;
    float initialBurnOutTime = 1.0f;
    std::vector<ParticleSetting> Particles;
    VFXPool effectPool;
    Game::CarController* carController = nullptr;
    float inAirTimer = 0.0f;
    DriftBoost* driftBooster = nullptr;
    bool burnOutOnce = false, startBurnOutTimer = false;
    float burnOutTimer = 0.0f;
    bool grounded = false, onTrack = false;
    bool carReset = false, raceStarted = false;
    Game::SurfaceType surface = Game::SurfaceType::Dirt;
    Engine::LayerMask ignoreLayers;
    SettingList outOfControlSmokeParticles, mediumImpactParticles, heavyImpactParticles, landingDirtParticles,
        landingAsphaltParticles, landingGravelParticles, landingSnowParticles, dustTrailLongParticles,
        dustTrailShortParticles, asphaltTrailLongParticles, gravelTrailLongParticles,
        gravelTrailShortParticles, snowTrailShortParticles, snowTrailLongParticles, waterTrailShortParticles,
        waterTrailLongParticles, landingWaterParticles;
    // The trail list in use, and last frame's (null: none yet).
    const SettingList* particleType = &noTrail_;
    const SettingList* oldParticleType = &noTrail_;
    bool impactCounted = false;

    void TriggerImpactEffect(const Engine::Collision& collision);
    static float ForceOfCollision(const Engine::Collision& collision);
    void OnPlayerRespawn(Game::CarController* car, Engine::Vector3 position, Engine::Quaternion rotation,
                         float value);
    void OnRaceStart();
    // 1 while a burn-out runs, else 0; advances the burn-out by `dt`.
    float InitialBurnOut(float dt);
    // One frame of trails, smoke and landings, `dt` seconds long.
    void Tick(float dt);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnCollisionEnter(const Engine::Collision& collision) override { TriggerImpactEffect(collision); }

private:
    void InstantiateParticle(const ParticleSetting& setting);
    SettingList* ListOf(EffectType type);
    const SettingList& TrailFor(Game::SurfaceType surface, float intensity) const;
    const SettingList* LandingFor(Game::SurfaceType surface) const;
    void ClearBurnOut();
    void PlayAll(const SettingList& list, Engine::Vector3 position, Engine::Quaternion rotation);

    SettingList noTrail_;  // the empty list: asphalt below the threshold, and after a reset
    Subscription reposition_;
    Subscription raceStart_;
};

}  // namespace Pellucor::Quarnvane
