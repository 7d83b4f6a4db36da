/*
 * Manages a car around its driving physics: it takes clamped controls, switches simulation on and
 * off, puts the car back at its start and applies tuning to body and wheels. Awake comes first, as
 * it creates the settings and runtime values the other methods use. OnEnable then records the
 * body's inertia and subscribes to the race channels, and OnDisable undoes this. Each fixed step
 * either runs the physics or counts down a penalty that ends by turning the physics back on.
 */
#include "race/car/CarController.h"

#include <algorithm>
#include <cmath>

#include "core/events/VoidEventChannel.h"
#include "core/util/MathExt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/records/PlayerProfileRecords.h"
#include "race/ai/AutoPilot.h"
#include "race/ai/CarAssist.h"
#include "race/bots/BotBehaviour.h"
#include "race/car/CarCompanions.h"
#include "race/car/CarSet.h"
#include "race/car/DriftBoost.h"
#include "race/events/PositionCarEventChannel.h"
#include "race/events/RepositionCarEventChannel.h"
#include "race/flow/RaceProgress.h"
#include "race/input/PlayerInput.h"

namespace Pellucor::Quarnvane::Game {

using Engine::ForceMode;
using Engine::Vector3;
using Extensions::MathExt;

// These two values are shared by all cars, so changing one affects every car.
float CarController::buttonTurnTime = 0.15f;
float CarController::turnSpeedMultiplier = 2.5f;

CarController::CarController() = default;
CarController::~CarController() = default;

// Without a body only the flag changes; OnEnable applies it to the body later. Kinematic is the
// opposite of simulated, hence the negation.
void CarController::SetEnablePhysics(bool value) {
    if (value == enablePhysics) return;
    enablePhysics = value;
    if (rigidbody) rigidbody->SetIsKinematic(!enablePhysics);
}

void CarController::SetLineup(const Lineup& value) {
    // The car keeps its own copy, so later changes to the caller's lineup do not reach it. Each
    // call destroys the previous copy.
    lineup_ = std::make_unique<Lineup>(value);
}

// Sets only the target; the current steering is a separate value, and ResetCar clears both.
void CarController::UpdateSteering(float steering) {
    steeringTarget = std::clamp(steering, -1.0f, 1.0f);
}

void CarController::UpdateAcceleration(float value) {
    acceleration = std::clamp(value, 0.0f, 1.0f);
}

void CarController::SetWheelSpringStrength(float spring) {
    // Changes the spring alone and leaves damper and target as they are. Empty wheel slots are
    // skipped.
    for (Engine::WheelCollider* wheel : wheels)
        if (wheel) wheel->suspensionSpring.spring = spring;
}

void CarController::CommonEnableReset() {
    // Clearing the penalty matters for a disabled car: FixedUpdate would otherwise turn its
    // physics back on when the time ran out.
    penaltySeconds = 0.0f;
    frontAxleAirTime = 0.0f;
    afterCollisionOutOfControlTimer = 0.0f;
    currentInAirTime = 0.0f;
    springTimer = 0.0f;
    remainingTorquePenalty = Vector3::zero();
    SetWheelSpringStrength(runtimeCarPhysicsSettings->SuspensionSpring.current);
}

void CarController::SetCarEnabled() {
    SetEnablePhysics(true);
    // The car starts with full throttle until UpdateAcceleration sets another value.
    acceleration = 1.0f;
    if (auto* assist = GetComponent<CarAssist>()) assist->SetEnabled(true);
    // Player input takes precedence: the autopilot is switched on only for a car that has no
    // PlayerInput.
    if (auto* input = GetComponent<PlayerInput>())
        input->SetEnabled(true);
    else if (auto* pilot = GetComponent<AutoPilot>())
        pilot->SetEnabled(true);
    CommonEnableReset();
}

void CarController::SetCarDisabled() {
    acceleration = 0.0f;
    SetEnablePhysics(false);
    if (auto* assist = GetComponent<CarAssist>()) assist->SetEnabled(false);
    if (auto* pilot = GetComponent<AutoPilot>()) pilot->SetEnabled(false);
    CommonEnableReset();
}

// Puts the car at its stored start pose, at rest and with its driving state cleared. Without a
// body nothing is reset, not even the controls.
void CarController::ResetCar() {
    if (!rigidbody) return;
    rigidbody->SetVelocity(Vector3::zero());
    rigidbody->SetAngularVelocity(Vector3::zero());
    rigidbody->SetPosition(startPosition);
    rigidbody->SetRotation(startRotation);
    // Body and transform get the same pose, so neither is left at the old place.
    transform()->SetPositionAndRotation(startPosition, startRotation);
    for (Engine::WheelCollider* wheel : wheels) {
        if (!wheel) continue;
        wheel->suspensionSpring.spring = runtimeCarPhysicsSettings->SuspensionSpring.current;
        wheel->ResetSprungMasses();
    }
    rigidbody->Sleep();
    currentSteering = 0.0f;
    acceleration = 0.0f;
    steeringTarget = 0.0f;
    // Both controllers start afresh, so errors gathered before the reset do not steer the first
    // steps after it.
    steeringPid.Reset();
    selfRightPid.Reset();
    driftFactor = 0.0f;
    speedFactor = 0.0f;
    if (runtimeValues) runtimeValues->Reset(transform());
    isOnTrack = true;
    if (soundController) CarCompanions::DidResetCar(*soundController);
    springTimer = 0.0f;
    if (chassisPhysicsMaterial) chassisPhysicsMaterial->dynamicFriction = defaultChassisFriction;
    barrierCollision = BarrierCollision{};
    raceStatistics.ResetDistanceSamplePoint();
}

void CarController::OnPositionCar(CarController* car, Vector3 position, Engine::Quaternion rotation) {
    // The channel calls each subscribed car, so every car picks out the request meant for it.
    if (car != this) return;
    // Stored before the reset, which reads the pose from these fields. Later resets return to the
    // same place.
    startPosition = position;
    startRotation = rotation;
    ResetCar();
}

void CarController::EnableSound(bool enabled) {
    // Remembered even without a sound controller; Awake passes the flag on if it finds one.
    soundIsEnabled = enabled;
    if (soundController) CarCompanions::SetSoundObjectActive(*soundController, enabled);
}

void CarController::SetIsCameraTarget(bool isTarget) {
    if (soundController) CarCompanions::SetIsCameraTarget(*soundController, isTarget);
}

void CarController::OnRuntimeCarPhysicsSettingsChanged() {
    if (!rigidbody) return;
    const RuntimeCarPhysicsSettings& s = *runtimeCarPhysicsSettings;
    rigidbody->SetMass(s.Weight);
    rigidbody->SetCenterOfMass(s.CenterOfMass);
    // Scales the inertia recorded in OnEnable and not the body's present value, so repeated
    // changes do not build up: applying a factor of 2 twice still gives twice the original.
    rigidbody->SetInertiaTensor(inertiaTensor * s.InertiaFactor);
    for (Engine::WheelCollider* wheel : wheels) {
        if (!wheel) continue;
        wheel->suspensionSpring = {s.SuspensionSpring.current, s.SuspensionDamper.current,
                                   s.SuspensionTarget};
        wheel->suspensionDistance = s.SuspensionLength;
    }
}

void CarController::OnTrackUnloaded() {
    // OnDestroy removes the car from the set again, so removal has to tolerate a car that is no
    // longer in it.
    if (CarSet* set = DVAssets::CarSet()) set->Remove(this);
    Engine::Destroy(gameObject());
}

// ---- lifecycle ----

void CarController::Awake() {
    // Values supplied from outside are used as they are; otherwise the car creates and owns its
    // own. The plain pointer serves both cases.
    if (!runtimeValues) {
        ownedRuntimeValues_ = VehicleRuntimeValues::CreateInstance();
        runtimeValues = ownedRuntimeValues_.get();
    }
    // Every car drives with its own copy, so bots tuning their car never touch another's.
    ownedSettings_ = runtimeCarPhysicsSettings ? Engine::Instantiate(*runtimeCarPhysicsSettings)
                                               : std::make_unique<RuntimeCarPhysicsSettings>();
    // From here on the pointer leads to the car's own copy and is not null, which is why later
    // code uses it unchecked.
    runtimeCarPhysicsSettings = ownedSettings_.get();
    if (!rigidbody) rigidbody = GetComponent<Engine::Rigidbody>();
    botBehaviour = GetComponent<Race::BotBehaviour>();
    driftBoost = GetComponentInChildren<DriftBoost>(true);
    if (!raceProgress) {
        ownedRaceProgress_ = std::make_unique<RaceProgress>();
        raceProgress = ownedRaceProgress_.get();
    }
    raceProgress->autoPilot = autoPilot;
    if (chassisCollider) chassisPhysicsMaterial = chassisCollider->sharedMaterial;
    trackLayer = Engine::Layers::NameToLayer("Track");
    barriersLayer = Engine::Layers::NameToLayer("Barriers");
    terrainLayer = Engine::Layers::NameToLayer("Terrain");
    curbsLayer = Engine::Layers::NameToLayer("Curbs");
    chassisLayer = Engine::Layers::NameToLayer("Chassis");
    CarCompanions::FindCompanions(*this);
    // Applies a choice made through EnableSound before this point.
    if (soundController) CarCompanions::SetSoundObjectActive(*soundController, soundIsEnabled);
}

// Subscribed here and released in OnDestroy, not with the race channels, so a car that is switched
// off still hears the unload and is destroyed with the track.
void CarController::Start() {
    if (auto* channel = DVAssets::TrackUnloadedChannel()) {
        channel->OnEventRaised.Add(this, &CarController::OnTrackUnloaded);
        subscribedUnload_ = true;
    }
}

void CarController::SubscribeRaceChannels(bool subscribe) {
    // Repeated calls with the same value do nothing, so no handler is added twice or removed
    // without having been added.
    if (subscribe == subscribedRace_) return;
    subscribedRace_ = subscribe;
    auto* position = DVAssets::PositionCarChannel();
    auto* reposition = DVAssets::RepositionCarEventChannel();
    if (subscribe) {
        runtimeCarPhysicsSettings->ValuesChanged.Add(this,
                                                     &CarController::OnRuntimeCarPhysicsSettingsChanged);
        if (position) position->OnEventRaised.Add(this, &CarController::OnPositionCar);
        if (reposition) reposition->OnEventRaised.Add(this, &CarController::OnRepositionCar);
    } else {
        runtimeCarPhysicsSettings->ValuesChanged.Remove(this,
                                                        &CarController::OnRuntimeCarPhysicsSettingsChanged);
        if (position) position->OnEventRaised.Remove(this, &CarController::OnPositionCar);
        if (reposition) reposition->OnEventRaised.Remove(this, &CarController::OnRepositionCar);
    }
}

void CarController::OnEnable() {
    // A car needs its body; a component without one (a stand-in in tools) only listens.
    if (!rigidbody) {
        SubscribeRaceChannels(true);
        return;
    }
    rigidbody->SetIsKinematic(!enablePhysics);
    rigidbody->SetMaxDepenetrationVelocity(4.0f);
    rigidbody->SetMaxAngularVelocity(2.0f);
    rigidbody->SetCenterOfMass(runtimeCarPhysicsSettings->CenterOfMass);
    // Must be read before OnRuntimeCarPhysicsSettingsChanged below writes a scaled tensor to the
    // body.
    inertiaTensor = rigidbody->inertiaTensor();
    for (Engine::WheelCollider* wheel : wheels) {
        if (!wheel) continue;
        wheel->ConfigureVehicleSubsteps(1000.0f, 1, 1);
        wheel->forwardFriction = wheelFrictionDefault;
        wheel->sidewaysFriction = wheelFrictionDefault;
        // Keeps the wheel colliders awake without driving them.
        wheel->motorTorque = 0.00001f;
    }
    SubscribeRaceChannels(true);
    // The subscription reports only later changes, so the present settings are applied once by
    // hand.
    OnRuntimeCarPhysicsSettingsChanged();
}

void CarController::OnDisable() {
    SubscribeRaceChannels(false);
    if (!rigidbody) return;
    // A car switched off during a respawn wait is left simulated rather than frozen in the air.
    rigidbody->SetIsKinematic(enablePhysics);
    // Puts the unscaled inertia back, so the next OnEnable does not record an already scaled one.
    rigidbody->SetInertiaTensor(inertiaTensor);
}

void CarController::OnDestroy() {
    if (CarSet* set = DVAssets::CarSet()) set->Remove(this);
    // Set only when Start found the channel, so a car destroyed before Start has nothing to
    // remove.
    if (subscribedUnload_) {
        if (auto* channel = DVAssets::TrackUnloadedChannel())
            channel->OnEventRaised.Remove(this, &CarController::OnTrackUnloaded);
        subscribedUnload_ = false;
    }
}

void CarController::FixedUpdate() {
    if (!rigidbody) return;
    const float dt = Engine::Time::fixedDeltaTime();
    if (enablePhysics) {
        UpdatePhysics(dt);
        return;
    }
    // Runs only while the physics are off. A penalty of 1 second at steps of 0.02 ends after about
    // 50 steps; a car switched off without a penalty stays off.
    if (penaltySeconds > 0.0f) {
        penaltySeconds -= dt;
        if (penaltySeconds <= 0.0f) SetEnablePhysics(true);
    }
}

// ---- surface ----

SurfaceType CarController::SurfaceTypeOf(const Engine::PhysicMaterial* material) {
    if (!material) return SurfaceType::Offroad;
    const std::string& name = material->name;
    if (name.find("dirt") != std::string::npos) return SurfaceType::Dirt;
    if (name.find("asphalt") != std::string::npos) return SurfaceType::Asphalt;
    if (name.find("gravel") != std::string::npos) return SurfaceType::Gravel;
    if (name.find("snow") != std::string::npos) return SurfaceType::Snow;
    if (name.find("water") != std::string::npos) return SurfaceType::Water;
    return SurfaceType::Offroad;
}

}  // namespace Pellucor::Quarnvane::Game
