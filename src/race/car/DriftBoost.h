#pragma once
// The drift boost of every car, player and bot alike. Drifting and air time charge a timer; each
// trigger time it passes may add a boost level, and each level adds seconds to the boost tank.
// A boost spends the whole tank, pushing the car along the ground with a force that ramps up.
// Levels not spent wear off a while after the car stops drifting. It also drives the exhaust
// boost particles and the smoothed tank levels of the HUD's boost bar.
//
// All timing runs on unscaled time (physics step and frame length), so slow motion does not slow
// the boost. Tuning comes from the car's own runtime physics settings.
#include <vector>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/math/Gradient.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "enums/DefinitionEnums.h"

namespace Engine {
class ParticleSystem;
class Rigidbody;
}  // namespace Engine

namespace Pellucor::Quarnvane::PlayerProfileRecords {
struct Lineup;
}

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {

class RuntimeCarPhysicsSettings;
class VehicleRuntimeValues;

class DriftBoost : public Engine::Behaviour {
public:
    // Preference key of the default fill multiplier (the remote value's default).
    static constexpr const char* kFillMultiplierPreference = "defaultBoostFillTimeMultiplier";
    // Name of the child object the particles are moved to when the car is placed.
    static constexpr const char* kExhaustPositionName = "ExhaustBoostEffectPosition";
    static constexpr float kDriftStopGraceSeconds = 2.0f;
    static constexpr float kMinAirTimeForCharge = 0.1f;
    static constexpr float kBotBonusCutWhileCharging = 0.3f;
    static constexpr int kVisibleLevels = 3;

    // Designer data.
    Engine::ParticleSystem* ParticleSystem = nullptr;  // the exhaust boost particles
    float MaxRate = 50.0f;                             // emission rate at full visual effect

    // Found when created.
    Game::CarController* carController = nullptr;
    std::vector<Engine::ParticleSystem*> subEmitters;  // every system under ParticleSystem, itself included

    // Particle colours of the equipped fuel.
    Engine::Gradient regularBoostColor;
    Engine::Gradient overChargeBoostColor;

    // Run-time state.
    float driftBoostFactor = 0.0f;   // drift strength of this physics step, 0..1
    float boostCapacity = 0.0f;      // the tank, seconds
    float boostEffect = 0.0f;        // force ramp of a running boost, 0..1
    float boostVisualEffect = 0.0f;  // visual ramp of a running boost, 0..1
    bool isBoostingManually = false;
    float driftTimer = 0.0f;
    float driftStopTimer = 0.0f;
    float wearOffTimer = 0.0f;
    float progressToNextBoostLevel = 0.0f;
    int currentBoostLevel = 0;
    int currentBoostTriggerIndex = 0;
    float boostCapacityMaxVisible = 0.0f;  // seconds of the first three levels
    bool isOverCharge = false;
    float normalizedActualTankLevel = 0.0f;
    float normalizedProgressTankLevel = 0.0f;
    float normalizedOverChargeProgressLevel = 0.0f;

    // Starts spending the tank when it holds boost and none runs; clears the charge.
    void StartBoost();
    // The particle colours of the lineup's current fuel, or of the given fuel.
    void Setup(const PlayerProfileRecords::Lineup& lineup);
    void Setup(FuelType equippedFuel);
    // Clears the tank, the levels, the charge and a running boost.
    void ResetBoost();

    bool isBoosting() const { return isBoostingManually; }
    int acquiredBoostLevel() const { return currentBoostLevel; }
    float GetCurrentBoostMeterPercentage() const { return normalizedActualTankLevel; }
    float GetCurrentBoostMeterProgressPercentage() const { return normalizedProgressTankLevel; }
    float GetCurrentOverChargeProgressPercentage() const { return normalizedOverChargeProgressLevel; }
    // wearOffTimer / DriftBoostWearOffSeconds, clamped to 0..1.
    float GetWearOffTimerPercentage() const;

    // The fill multiplier's local default: preference "defaultBoostFillTimeMultiplier", 1 when unset.
    // Setting it saves the preference store at once.
    static float defaultBoostFillTimeMultiplier();
    static void SetDefaultBoostFillTimeMultiplier(float value);

    // Drift strength (0..1) of a planar velocity against a heading, about `up`, for an angle band
    // in degrees. 0 at or below 10 m/s planar speed, at or below the band's start and for an empty
    // band; 1 from the band's middle on.
    static float DriftFactor(Engine::Vector3 velocity, Engine::Vector3 forward, Engine::Vector3 up,
                             float minAngle, float maxAngle);
    // The drift test of this step; stores driftBoostFactor and answers whether the car drifts.
    bool IsDrifting();

    // One physics step / frame of the boost with explicit step lengths (the engine callbacks pass
    // the unscaled lengths; tests call these directly).
    void PhysicsStep(float dt);
    void FrameStep(float dt);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;

    template <class V>
    void Fields(V& v) {
        v("MaxRate", MaxRate);
    }

private:
    const RuntimeCarPhysicsSettings* settings() const;
    RuntimeCarPhysicsSettings* mutableSettings() const;
    void ResetBoostAndLevels();
    void OnPositionCar(Game::CarController* car, Engine::Vector3 position, Engine::Quaternion rotation);
    void OnRepositionCar(Game::CarController* car, Engine::Vector3 position, Engine::Quaternion rotation,
                         float penalty);

    Subscription positionCar_;    // from Awake to OnDestroy
    Subscription repositionCar_;  // while enabled
};

}  // namespace Pellucor::Quarnvane
