#pragma once
// The car component of every racer, the player's and the bots'. Once per physics step it turns a
// steering value (-1..1) and a throttle (0..1) into forces on the car's body: drive along the
// ground, grip against sliding, a yaw-rate regulated steering push at each wheel, a drag off the
// road, self-righting, attitude control and a fall force in the air. The wheel colliders carry
// only the suspension. The same component handles the car's collisions, the barrier push-back,
// respawns and the set-up for a race (profile, definition, upgrades, customisation).
#include <array>
#include <map>
#include <memory>

#include "core/util/PidController.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/WheelCollider.h"
#include "profile/PublicProfile.h"
#include "profile/RuntimeCarPhysicsSettings.h"
#include "profile/VehicleRuntimeValues.h"
#include "profile/definitions/CarDefinition.h"
#include "race/SurfaceType.h"
#include "race/flow/RaceStatistics.h"

namespace Engine {
class GameObject;
class MeshCollider;
class Rigidbody;
}  // namespace Engine

namespace Pellucor::Quarnvane {
class AutoPilot;
class CarAssist;
class CarEffectSpawner;
class CarHapticEffects;
class CarSoundController;
class DriftBoost;
class PlayerInput;
class RaceProgress;
namespace PlayerProfileRecords {
struct Lineup;
}
namespace Race {
class BotBehaviour;
}
}  // namespace Pellucor::Quarnvane

namespace Pellucor::Quarnvane::Game {

class CarController : public Engine::Behaviour {
public:
    using Lineup = PlayerProfileRecords::Lineup;

    // One sample of a predicted jump.
    struct TrajectorySegment {
        bool isHittingGround = false;
        Engine::Vector3 end;
    };

    // Barrier-hit state: filled by the barrier trigger, consumed by the physics step.
    struct BarrierCollision {
        bool shouldApplyForces = false;  // the one-time push is still due
        float secondsLeft = 0.0f;        // grounded seconds of forward-force penalty left
        Engine::Vector3 closestTrackPoint;
        Engine::Vector3 futureTrackPoint;
        Engine::Vector3 forceDirection;
        Engine::Vector3 carPosition;
    };

    static constexpr float maxRayCastDistance = 6.0f;
    static constexpr float selfRightMinAngle = 20.0f;
    static constexpr float selfRightMaxAngle = 180.0f;
    static constexpr float predictionTimeStep = 0.2f;
    static constexpr int maxPredictionSteps = 20;
    static constexpr float inAirSteeringMaxForceFactor = 0.08f;
    static constexpr int numWheels = 4;
    // Shared by all cars.
    static float buttonTurnTime;       // seconds for button steering to reach full lock
    static float turnSpeedMultiplier;  // scales TurnSpeed into the target yaw rate

    CarController();
    ~CarController() override;

    // ---- fields, in declaration order ----
    PublicProfile profile;
    // The car's published variables; a new instance is made at wake when none is assigned.
    VehicleRuntimeValues* runtimeValues = nullptr;
    // The car's live tuning: the assigned asset is replaced at wake by this car's own copy.
    RuntimeCarPhysicsSettings* runtimeCarPhysicsSettings = nullptr;
    Engine::LayerMask groundMask = Engine::LayerMask::All();
    // Exactly four: 0 and 1 the front wheels, 2 and 3 the rear wheels.
    std::array<Engine::WheelCollider*, numWheels> wheels{};
    Pellucor::Math::PidController steeringPid;
    Engine::AnimationCurve steeringCurve;
    Engine::AnimationCurve buttonSteeringCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Pellucor::Math::PidController selfRightPid;
    RaceStatistics raceStatistics;
    Engine::MeshCollider* chassisCollider = nullptr;
    Engine::PhysicMaterialPtr chassisPhysicsMaterial;  // taken from the chassis collider at wake
    RaceProgress* raceProgress = nullptr;              // the car's own is made at wake when none is assigned
    AutoPilot* autoPilot = nullptr;
    float preferedRaceLane = 0.0f;  // read and written by the computer drivers' world sensor
    float raceLaneRefreshTimer = 0.0f;
    bool enablePhysics = true;
    Engine::Rigidbody* rigidbody = nullptr;
    float driftFactor = 0.0f;     // signed share of the velocity that is sideways
    float speedFactor = 0.0f;     // forward speed / top speed, 0..1
    float velocityFactor = 0.0f;  // total speed / top speed, 0..1
    bool isOnTrack = false;
    bool isGoingFasterThanRespawnTimer = false;
    bool isOnCurb = false;
    bool isGrounded = false;
    bool isFlipped = false;
    bool enableSelfRightOnGround = false;
    bool wasGrounded = false;
    bool useAngularDamping = true;
    float angularDampForce = 10.0f;
    float minAngularDampSpeed = 1.5f;
    float maxAngularDampSpeed = 4.0f;
    float upWardForceCollision = 6000.0f;
    float repulsiveForceCollision = 6000.0f;
    Engine::Vector3 startPosition;
    Engine::Quaternion startRotation = Engine::Quaternion::identity();
    bool soundIsEnabled = true;
    Engine::Vector3 inertiaTensor;  // the body's own tensor, taken when enabled
    float acceleration = 0.0f;      // throttle, 0..1
    float steeringTarget = 0.0f;    // steering input, -1..1
    float steeringTimer = 0.0f;
    float currentSteering = 0.0f;  // steering after shaping
    float prevAngularVelocity = 0.0f;
    float afterCollisionOutOfControlTimer = 0.0f;
    SurfaceType currentSurfaceType = SurfaceType::Dirt;
    Engine::PhysicMaterial* currentPhysicMaterial = nullptr;
    CarHapticEffects* hapticEffects = nullptr;
    const CarDefinition* carDefinition = nullptr;
    CarSoundController* soundController = nullptr;
    CarEffectSpawner* effectSpawner = nullptr;
    Engine::PhysicMaterialPtr asphaltMaterial;  // whose friction strong bots borrow
    Race::BotBehaviour* botBehaviour = nullptr;
    DriftBoost* driftBoost = nullptr;
    int trackLayer = -1, barriersLayer = -1, terrainLayer = -1, curbsLayer = -1, chassisLayer = -1;
    Engine::WheelFrictionCurve wheelFrictionColliding{0.2f, 1.0f, 0.5f, 0.75f, 0.5f};
    Engine::WheelFrictionCurve wheelFrictionDefault{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float maxTeleportPenaltySeconds = 2.0f;
    float penaltySeconds = 0.0f;  // seconds until physics is switched back on
    Engine::Vector3 remainingTorquePenalty;
    float currentInAirTime = 0.0f;
    float springTimer = 0.0f;
    float selfRightingTorque = 0.0f;
    Engine::Vector3 startOfJumpAngularVelocityMultiplier;
    float frontAxleAirTime = 0.0f;
    std::array<float, numWheels> frontAxleAirTimeResetFactors{0.0f, 0.0f, 1.0f, 1.0f};
    Engine::RaycastHit predictedLanding;
    std::array<TrajectorySegment, maxPredictionSteps> trajectorySegments{};
    bool drawLandingGizmos = false;
    bool drawForceGizmos = false;
    float forceGizmoLengthMultiplier = 1.0f;
    float landingGizmoLineLength = 10.0f;
    float landingNormalMaxDistanceFromUp = 0.4f;
    float inAirDampingFactor = 0.9f;
    float inAirTorqueFactor = 0.02f;
    bool debugPredictedLanding = false;
    Engine::GameObject* debugPredictedLandingNormalPoint = nullptr;
    Engine::Vector3 unclampedTargetNormal;
    Engine::Vector3 selfRightTargetNormal;
    bool enableForwardForce = true;
    bool enableLateralForce = true;
    bool enableOffTrackForce = true;
    bool enableWheelSteeringForces = true;
    bool enableSelfRightOnGroundForce = true;
    Engine::Vector3 forwardForce;
    Engine::Vector3 lateralForce;
    Engine::Vector3 offTrackForce;
    std::array<Engine::Vector3, numWheels> wheelSteeringForces{};
    std::array<Engine::Vector3, numWheels> wheelSteeringForcePositions{};
    Engine::Vector3 selfRightForce;
    Engine::Vector3 selfRightForcePosition;
    float defaultChassisFriction = 0.3f;
    float flippedChassisFriction = 0.9f;
    BarrierCollision barrierCollision;
    bool drawBarrierCollisions = false;
    float barrierCollisionGizmoRadius = 1.0f;

    // ---- properties ----
    VehicleRuntimeValues* RuntimeValues() const { return runtimeValues; }
    bool EnablePhysics() const { return enablePhysics; }
    // Only on a change: stores it and makes the body kinematic exactly when physics is off.
    void SetEnablePhysics(bool value);
    bool isOutOfControl() const { return afterCollisionOutOfControlTimer > 0.0f; }
    // The lineup the car was dressed with, or null.
    const Lineup* lineup() const { return lineup_.get(); }
    void SetLineup(const Lineup& value);

    // ---- inputs ----
    void UpdateSteering(float steering);          // clamped to -1..1, positive steers right
    void UpdateAcceleration(float acceleration);  // clamped to 0..1

    // ---- control and queries ----
    void SetCarEnabled();
    void SetCarDisabled();
    // Back to startPosition/startRotation at rest, with steering, drift and timers cleared.
    void ResetCar();
    void OnPositionCar(CarController* car, Engine::Vector3 position, Engine::Quaternion rotation);
    bool IsOnSurface(SurfaceType surface) const { return currentSurfaceType == surface; }
    const CarDefinition* GetCarDefinition() const { return carDefinition; }
    void EnableSound(bool enabled);
    void SetIsCameraTarget(bool isTarget);
    // Applies mass, centre of mass, inertia and suspension from the runtime settings.
    void OnRuntimeCarPhysicsSettingsChanged();
    void OnTrackUnloaded();

    // ---- collisions, respawn and race set-up ----
    void OnRepositionCar(CarController* car, Engine::Vector3 position, Engine::Quaternion rotation,
                         float teleportPenalty);
    void TriggerManualRespawn();
    // A point on the track ahead of carPosition (the world origin without a section spline).
    Engine::Vector3 GetAimingPointOnTrack(Engine::Vector3 carPosition) const;
    void SetProfile(const PublicProfile& newProfile);
    void SetCarDefinition(const CarDefinition* definition);
    void ApplyCarUpgrades(const std::map<CarAttributeType, int>& upgrades, const CarDefinition* carDef);
    void ApplyCarUpgrades(int speedlevel, int accelerationLevel, int tractionlevel, int suspensionLevel,
                          int recoveryLevel, int handlingLevel, const CarDefinition* carDef);
    void SetupCustomization(const Lineup& newLineup);
    void SetupRandomCustomization();

    // ---- physics step ----
    // One step in order: timers, motion, wheel contacts, tyre grip, steering, drive, attitude,
    // penalties and jumps, the forces applied, the values published.
    void UpdatePhysics(float dt);
    // Surface by material name: "dirt", "asphalt", "gravel", "snow", "water" (case-sensitive,
    // first match), anything else or no material Offroad.
    void SetSurfaceType(const Engine::PhysicMaterial* material);
    static SurfaceType SurfaceTypeOf(const Engine::PhysicMaterial* material);
    // Predicts the flight path at a front-led take-off into trajectorySegments/predictedLanding.
    void CalculateLandingPosition();

    // ---- engine callbacks ----
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    struct PhysicsStep;
    void UpdateTimers(PhysicsStep& p);
    void MeasureMotion(PhysicsStep& p);
    void ReadWheelContacts(PhysicsStep& p);
    void ApplyTyreGrip(PhysicsStep& p);
    void ShapeSteering(PhysicsStep& p);
    void ComputeDriveForces(PhysicsStep& p);
    void ControlAttitude(PhysicsStep& p);
    void ApplyPenaltiesAndJumps(PhysicsStep& p);
    void ApplyForces(PhysicsStep& p);
    void PublishState(PhysicsStep& p);

    void CommonEnableReset();
    void SetWheelSpringStrength(float spring);
    void SubscribeRaceChannels(bool subscribe);
    void OnBarrierTriggerEntered();

    std::unique_ptr<VehicleRuntimeValues> ownedRuntimeValues_;
    std::unique_ptr<RuntimeCarPhysicsSettings> ownedSettings_;
    std::unique_ptr<Lineup> lineup_;
    std::unique_ptr<RaceProgress> ownedRaceProgress_;  // the car's own when none is assigned
    float steeringOutput_ = 0.0f;                      // this step's regulator output
    bool subscribedRace_ = false;
    bool subscribedUnload_ = false;
};

}  // namespace Pellucor::Quarnvane::Game
