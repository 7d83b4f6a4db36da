#include "race/car/CarController.h"

#include <algorithm>
#include <cmath>

#include "core/events/VoidEventChannel.h"
#include "core/hub/DV.h"
#include "core/util/MathExt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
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

float CarController::buttonTurnTime = 0.15f;
float CarController::turnSpeedMultiplier = 2.5f;

namespace {

constexpr float kDegenerate = 1e-5f;

float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// The part of v along axis (zero when the axis is degenerate).
Vector3 Along(Vector3 v, Vector3 axis) {
    if (axis.sqrMagnitude() <= kDegenerate * kDegenerate) return {};
    return Vector3::Project(v, axis);
}

PlayerProfileRecords::ControlType PlayersControlType() {
    const PlayerProfile* profile = DV::PlayerProfile();
    const UserSettings* settings = profile ? profile->userSettings() : nullptr;
    return settings ? settings->controlSettings.controlType : PlayerProfileRecords::ControlType::Default;
}

}  // namespace

CarController::CarController() = default;
CarController::~CarController() = default;

void CarController::SetEnablePhysics(bool value) {
    if (value == enablePhysics) return;
    enablePhysics = value;
    if (rigidbody) rigidbody->SetIsKinematic(!enablePhysics);
}

void CarController::SetLineup(const Lineup& value) {
    lineup_ = std::make_unique<Lineup>(value);
}

void CarController::UpdateSteering(float steering) {
    steeringTarget = std::clamp(steering, -1.0f, 1.0f);
}

void CarController::UpdateAcceleration(float value) {
    acceleration = std::clamp(value, 0.0f, 1.0f);
}

void CarController::SetWheelSpringStrength(float spring) {
    for (Engine::WheelCollider* wheel : wheels)
        if (wheel) wheel->suspensionSpring.spring = spring;
}

void CarController::CommonEnableReset() {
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
    acceleration = 1.0f;
    if (auto* assist = GetComponent<CarAssist>()) assist->SetEnabled(true);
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

void CarController::ResetCar() {
    if (!rigidbody) return;
    rigidbody->SetVelocity(Vector3::zero());
    rigidbody->SetAngularVelocity(Vector3::zero());
    rigidbody->SetPosition(startPosition);
    rigidbody->SetRotation(startRotation);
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
    if (car != this) return;
    startPosition = position;
    startRotation = rotation;
    ResetCar();
}

void CarController::EnableSound(bool enabled) {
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
    rigidbody->SetInertiaTensor(inertiaTensor * s.InertiaFactor);
    for (Engine::WheelCollider* wheel : wheels) {
        if (!wheel) continue;
        wheel->suspensionSpring = {s.SuspensionSpring.current, s.SuspensionDamper.current,
                                   s.SuspensionTarget};
        wheel->suspensionDistance = s.SuspensionLength;
    }
}

void CarController::OnTrackUnloaded() {
    if (CarSet* set = DV::CarSet()) set->Remove(this);
    Engine::Destroy(gameObject());
}

// ---- lifecycle ----

void CarController::Awake() {
    if (!runtimeValues) {
        ownedRuntimeValues_ = VehicleRuntimeValues::CreateInstance();
        runtimeValues = ownedRuntimeValues_.get();
    }
    // Every car drives with its own copy, so bots tuning their car never touch another's.
    ownedSettings_ = runtimeCarPhysicsSettings ? Engine::Instantiate(*runtimeCarPhysicsSettings)
                                               : std::make_unique<RuntimeCarPhysicsSettings>();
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
    if (soundController) CarCompanions::SetSoundObjectActive(*soundController, soundIsEnabled);
}

void CarController::Start() {
    if (auto* channel = DV::TrackUnloadedChannel()) {
        channel->OnEventRaised.Add(this, &CarController::OnTrackUnloaded);
        subscribedUnload_ = true;
    }
}

void CarController::SubscribeRaceChannels(bool subscribe) {
    if (subscribe == subscribedRace_) return;
    subscribedRace_ = subscribe;
    auto* position = DV::PositionCarChannel();
    auto* reposition = DV::RepositionCarEventChannel();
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
    OnRuntimeCarPhysicsSettingsChanged();
}

void CarController::OnDisable() {
    SubscribeRaceChannels(false);
    if (!rigidbody) return;
    // A car switched off during a respawn wait is left simulated rather than frozen in the air.
    rigidbody->SetIsKinematic(enablePhysics);
    rigidbody->SetInertiaTensor(inertiaTensor);
}

void CarController::OnDestroy() {
    if (CarSet* set = DV::CarSet()) set->Remove(this);
    if (subscribedUnload_) {
        if (auto* channel = DV::TrackUnloadedChannel())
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

void CarController::SetSurfaceType(const Engine::PhysicMaterial* material) {
    currentSurfaceType = SurfaceTypeOf(material);
}

// ---- the physics step ----

void CarController::UpdatePhysics(float dt) {
    RuntimeCarPhysicsSettings& s = *runtimeCarPhysicsSettings;
    Engine::Rigidbody& body = *rigidbody;
    Engine::Transform& tr = *transform();

    // 1. Out of control.
    if (afterCollisionOutOfControlTimer > 0.0f) afterCollisionOutOfControlTimer -= dt;

    // 2. Adaptive angular drag: only a rise of the angular speed is damped.
    if (useAngularDamping) {
        const float w = body.angularVelocity().magnitude();
        const float t = minAngularDampSpeed == maxAngularDampSpeed
                            ? 0.0f
                            : Clamp01((w - prevAngularVelocity - minAngularDampSpeed) /
                                      (maxAngularDampSpeed - minAngularDampSpeed));
        prevAngularVelocity = w;
        body.SetAngularDrag(t * angularDampForce);
    }

    // 3. Landing bounce: the spring starts stiffer after a landing and eases back.
    if (springTimer > 0.0f) {
        springTimer -= dt;
        const float spring = s.SuspensionSpring.current;
        const float back = s.SuspensionBouncynessTimeBackToNormal.current;
        const float share = back > 0.0f ? Clamp01(springTimer / back) : 0.0f;
        SetWheelSpringStrength(spring + share * (spring * s.SuspensionLandingBouncyness.current - spring));
    }

    // 4. Frame and speed shares.
    const Engine::Quaternion rotation = tr.rotation();
    const Vector3 f = rotation * Vector3::forward();
    const Vector3 r = rotation * Vector3::right();
    const Vector3 u = rotation * Vector3::up();
    const Vector3 v = body.velocity();
    const Vector3 vf = Along(v, f);
    const float angleA = Vector3::SignedAngle(v, f, u);
    const float topSpeed = s.TopSpeed.current;
    speedFactor = topSpeed != 0.0f ? Clamp01(vf.magnitude() / topSpeed) : 0.0f;
    velocityFactor = topSpeed != 0.0f ? Clamp01(v.magnitude() / topSpeed) : 0.0f;

    // 5. Air time.
    currentInAirTime = isGrounded ? 0.0f : currentInAirTime + dt;
    frontAxleAirTime += dt;
    wasGrounded = isGrounded;
    isOnCurb = false;
    isGrounded = false;

    // 6. Wheel contacts; a barrier hit's sideways grip fades at one stiffness unit per second.
    Vector3 normalSum;
    int touching = 0;
    bool onTrack = false;
    Engine::WheelHit hit;
    for (int i = 0; i < numWheels; ++i) {
        Engine::WheelCollider* wheel = wheels[i];
        if (!wheel) continue;
        if (wheel->GetGroundHit(hit)) {
            normalSum = normalSum + hit.normal;
            if (const Engine::Collider* ground = hit.collider.get()) {
                const int layer = ground->gameObject()->layer();
                if (layer == curbsLayer) isOnCurb = true;
                if (layer == trackLayer) onTrack = true;
            }
            frontAxleAirTime *= frontAxleAirTimeResetFactors[i];
            ++touching;
        }
        Engine::WheelFrictionCurve side = wheel->sidewaysFriction;
        if (side.stiffness > 0.01f) {
            side.stiffness -= dt;
            if (side.stiffness <= 0.01f) side = wheelFrictionDefault;
            wheel->sidewaysFriction = side;
        }
    }

    // 7. Ground normal and state flags.
    Vector3 groundNormal = Vector3::up();
    if (touching >= 1) {
        isGrounded = true;
        groundNormal = normalSum.normalized();
    }
    isOnTrack = onTrack;
    isGoingFasterThanRespawnTimer = v.sqrMagnitude() > 15.0f;
    isFlipped = Vector3::Dot(u, groundNormal) <= 0.0f;

    // 8.
    const Vector3 vl = Along(v, r);
    lateralForce = Vector3::zero();

    // 9. Ground material and tyre grip.
    float d = 0.0f;
    Engine::RaycastHit groundHit;
    if (isGrounded &&
        Engine::Physics::Raycast(tr.position() + u, -u, groundHit, maxRayCastDistance, groundMask)) {
        const Engine::Collider* ground = groundHit.collider.get();
        Engine::PhysicMaterial* material = ground ? ground->sharedMaterial.get() : nullptr;
        if (material != currentPhysicMaterial && material != chassisPhysicsMaterial.get())
            SetSurfaceType(material);
        currentPhysicMaterial = material;

        float mu = material ? material->dynamicFriction : 0.6f;
        if (botBehaviour && !profile.isLocalPlayer) {
            const float g3 = CarCompanions::BotSkillMaxGap() * 3.0f;
            const float t =
                g3 == 0.0f
                    ? 0.0f
                    : Clamp01((botBehaviour->origBotSettings.skillLevel - CarCompanions::PlayerSkill()) / g3);
            const float asphalt = asphaltMaterial ? asphaltMaterial->dynamicFriction : mu;
            mu = mu + t * (asphalt - mu);
        }
        Vector3 grip = vl * (s.Weight / dt);
        const float gripMax =
            std::fabs(body.mass() * Engine::Physics::gravity().magnitude()) * mu * s.Traction.current;
        if (grip.magnitude() > gripMax) grip = grip.normalized() * gripMax;
        lateralForce = -grip;

        if (v.sqrMagnitude() >= 0.5f) {
            d = vl.magnitude() / v.magnitude();
            if (angleA < 0.0f) d = -d;
        }
        if (soundController) CarCompanions::SetCurrentTrackMaterial(*soundController, currentSurfaceType);
    } else {
        currentPhysicMaterial = nullptr;
        currentSurfaceType = SurfaceType::InAir;
    }
    driftFactor = d;

    // 10. Steering shaping: button controls ramp up to full lock.
    if (PlayersControlType() == PlayerProfileRecords::ControlType::VirtualJoystick) {
        currentSteering = steeringTarget;
    } else {
        steeringTimer = steeringTarget != 0.0f ? steeringTimer + dt : 0.0f;
        if (buttonTurnTime > 0.0f) {
            const float ramp = buttonSteeringCurve.Evaluate(Clamp01(steeringTimer / buttonTurnTime));
            currentSteering = steeringTarget < 0.0f ? -ramp : ramp;
        } else {
            currentSteering = steeringTarget;
        }
    }

    // 11. Yaw-rate regulation. In the air the regulator runs for both directions too, so air
    // steering is symmetric.
    const float targetMagnitude =
        steeringCurve.Evaluate(std::fabs(currentSteering)) * s.TurnSpeed.current * turnSpeedMultiplier;
    const float targetYaw = currentSteering < 0.0f ? -targetMagnitude : targetMagnitude;
    const float yawRate = Vector3::Dot(body.angularVelocity(), u);
    steeringOutput_ = steeringPid.Regulate(targetYaw - yawRate, dt);

    // 12. Direction of travel along the ground.
    const Vector3 tangent = Vector3::Cross(r, groundNormal).normalized();

    // 13. Sideways angle and drive limit.
    float x = std::fabs(angleA);
    x = std::clamp(std::fmod(x, 180.0f), 0.0f, 180.0f);
    const float alpha = std::fabs(90.0f - std::fabs(x - 90.0f));
    const float k = MathExt::RemapClamped(alpha, s.DriftMinSpeedAngle, s.DriftMaxSpeedAngle,
                                          s.DriftMinSpeedFactor, s.DriftMaxSpeedFactor);
    float drive = s.Acceleration.current;
    if (afterCollisionOutOfControlTimer > 0.0f) drive *= s.OutOfControlAccelerationMultiplier.current;

    // 14. Drive: fades out as the forward speed nears the (drift-scaled) top speed.
    forwardForce = Vector3::zero();
    if (isGrounded) {
        const float limit = topSpeed * k;
        const float t = limit > 0.0f ? Clamp01(vf.magnitude() / limit) : 1.0f;
        const float share = s.Acceleration.current != 0.0f
                                ? acceleration * drive * (1.0f - t) / s.Acceleration.current
                                : 0.0f;
        const float c = s.AccelerationCurve.Evaluate(share < 0.0f ? 1.0f : 1.0f - std::min(share, 1.0f));
        forwardForce = tangent * (c * s.Acceleration.current * static_cast<float>(touching) / 4.0f);
    }

    // 15. Off-track drag.
    offTrackForce = Vector3::zero();
    if (isGrounded && !onTrack && speedFactor > s.offTrackPenaltyMinSpeedFactor &&
        s.offTrackPenaltyFactor > 0.0f) {
        const float vfLength = vf.magnitude();
        const Vector3 back = vfLength > kDegenerate ? -vf / vfLength : Vector3::zero();
        offTrackForce =
            back * (drive * MathExt::Remap(speedFactor, s.offTrackPenaltyMinSpeedFactor, 1.0f, 0.0f, 1.0f) *
                    s.offTrackPenaltyFactor);
    }

    // 16. Self-righting on the ground, attitude control in the air.
    Vector3 targetNormal = groundNormal;
    if (predictedLanding.distance > 0.0f && !isGrounded) targetNormal = predictedLanding.normal;
    selfRightTargetNormal = targetNormal;
    const float beta = Vector3::Angle(targetNormal, u);
    selfRightForce = Vector3::zero();
    selfRightForcePosition = Vector3::zero();
    if (isGrounded) {
        if (beta > selfRightMinAngle) {
            const Vector3 e = Vector3::ProjectOnPlane(targetNormal - u, u).normalized();
            const float amount = selfRightPid.Regulate(
                MathExt::RemapClamped(beta, selfRightMinAngle, selfRightMaxAngle, 0.0f, 1.0f), dt);
            selfRightForce = e * (amount * s.SelfRightingForce);
            selfRightForcePosition = tr.TransformPoint(Vector3::up() * 2.0f);
        }
    } else {
        if (debugPredictedLanding && debugPredictedLandingNormalPoint) {
            targetNormal =
                (debugPredictedLandingNormalPoint->transform()->position() - predictedLanding.point)
                    .normalized();
            unclampedTargetNormal = targetNormal;
        }
        const Vector3 offUp = targetNormal - Vector3::up();
        const float distance = offUp.magnitude();
        if (distance != 0.0f && distance > landingNormalMaxDistanceFromUp)
            targetNormal = Vector3::up() + offUp * (landingNormalMaxDistanceFromUp / distance);
        selfRightTargetNormal = targetNormal;
        float angle = 0.0f;
        Vector3 axis;
        Engine::Quaternion::FromToRotation(u, targetNormal).ToAngleAxis(angle, axis);
        if (angle > 180.0f) {
            angle = 360.0f - angle;
            axis = -axis;
        }
        body.AddTorque(-body.angularVelocity() * inAirDampingFactor, ForceMode::Acceleration);
        body.AddTorque(axis.normalized() * (angle * inAirTorqueFactor), ForceMode::Acceleration);
    }

    // 17. Chassis friction: slippery on the wheels, grippy when on its roof or side.
    if (chassisPhysicsMaterial)
        chassisPhysicsMaterial->dynamicFriction = isFlipped ? flippedChassisFriction : defaultChassisFriction;

    // 18. Penalties and jumps.
    Vector3 steeringOffset;
    if (isGrounded) {
        if (barrierCollision.secondsLeft > 0.0f) {
            if (barrierCollision.shouldApplyForces) {
                barrierCollision.shouldApplyForces = false;
                body.AddForce(barrierCollision.forceDirection * s.barrierCollision.lateralForceAmount,
                              ForceMode::VelocityChange);
                const Vector3 p = barrierCollision.futureTrackPoint - body.position();
                const float gamma = Vector3::Angle(p, f);
                body.AddTorque(Vector3::Cross(f, p) * (gamma * s.barrierCollision.torqueAmount),
                               ForceMode::VelocityChange);
            }
            forwardForce = forwardForce * s.barrierCollision.forwardPenaltyFactor;
            barrierCollision.secondsLeft -= dt;
        }
        if (remainingTorquePenalty != Vector3::zero()) {
            body.AddRelativeTorque(remainingTorquePenalty, ForceMode::Impulse);
            remainingTorquePenalty =
                Vector3::MoveTowards(remainingTorquePenalty, Vector3::zero(),
                                     s.SuspensionLandingTorqueReductionSpeed.current * dt);
        }
    } else {
        const float wheelHeight =
            wheels[0] ? tr.InverseTransformPoint(wheels[0]->transform()->position()).y : 0.0f;
        steeringOffset = u * (s.CenterOfMass.y - wheelHeight);
        if (wasGrounded && frontAxleAirTime > 0.02f) {
            body.SetAngularVelocity(
                Vector3::Scale(body.angularVelocity(), startOfJumpAngularVelocityMultiplier));
            CalculateLandingPosition();
        }
        body.AddForce(Vector3::down() *
                      (s.FallForce.current * std::max(currentInAirTime - 0.75f, 0.0f) * dt));
    }

    // 19. Apply.
    if (enableForwardForce) body.AddForce(forwardForce);
    if (enableLateralForce) body.AddForce(lateralForce);
    if (enableOffTrackForce) body.AddForce(offTrackForce);
    if (enableSelfRightOnGroundForce) body.AddForceAtPosition(selfRightForce, selfRightForcePosition);

    // 20. Steering push at each wheel; weaker and at the centre of mass's height in the air.
    const float q = std::max(static_cast<float>(touching) / 4.0f, inAirSteeringMaxForceFactor) * 0.5f;
    const float m = steeringOutput_ * s.TurnStrength.current;
    for (int i = 0; i < numWheels; ++i) {
        Engine::WheelCollider* wheel = wheels[i];
        if (!wheel) continue;
        const Engine::Transform& wt = *wheel->transform();
        float amount = m * q;
        if (i >= 2) amount *= s.RearSteeringFactor;
        wheelSteeringForces[i] = wt.TransformDirection(Vector3::right() * amount);
        wheelSteeringForcePositions[i] = wt.position() + steeringOffset;
        if (enableWheelSteeringForces)
            body.AddForceAtPosition(wheelSteeringForces[i], wheelSteeringForcePositions[i]);
    }

    // 21. Publish.
    if (runtimeValues) {
        VehicleRuntimeValues& rv = *runtimeValues;
        if (rv.Forward) rv.Forward->SetValue(f);
        if (rv.Right) rv.Right->SetValue(r);
        if (rv.Up) rv.Up->SetValue(u);
        if (rv.GroundNormal) rv.GroundNormal->SetValue(groundNormal);
        if (rv.GroundTangent) rv.GroundTangent->SetValue(tangent);
        if (rv.Velocity) rv.Velocity->SetValue(v);
        if (rv.Speed) rv.Speed->SetValue(v.magnitude());
        if (rv.Steering) rv.Steering->SetValue(currentSteering);
        if (rv.DriftFactor) rv.DriftFactor->SetValue(d);
    }
    const Vector3 position = tr.position();
    if (raceProgress) raceProgress->UpdateDistanceRaced(position);
    raceStatistics.UpdateDistanceTraveled(tr);
}

void CarController::CalculateLandingPosition() {
    const Vector3 p = rigidbody->position();
    const Vector3 v = rigidbody->velocity();
    const float gy = Engine::Physics::gravity().y;
    for (TrajectorySegment& segment : trajectorySegments) segment = TrajectorySegment{};
    trajectorySegments[0].end = p + v * predictionTimeStep;
    const Engine::LayerMask mask = Engine::LayerMask::Of(trackLayer) | Engine::LayerMask::Of(terrainLayer);
    for (int i = 0; i + 1 < maxPredictionSteps; ++i) {
        const float tau = static_cast<float>(i + 1) * predictionTimeStep;
        // Gravity acts on the height only.
        Vector3 end = p + v * tau;
        end.y += 0.5f * gy * tau * tau;
        trajectorySegments[i + 1].end = end;
        predictedLanding = Engine::RaycastHit{};
        if (Engine::Physics::Linecast(trajectorySegments[i].end, end, predictedLanding, mask)) {
            trajectorySegments[i + 1].isHittingGround = true;
            break;
        }
    }
    if (debugPredictedLanding && predictedLanding.collider) {
        if (!debugPredictedLandingNormalPoint)
            debugPredictedLandingNormalPoint =
                Engine::GameObject::Create(gameObject()->name + "_DebugLandingNormal");
        debugPredictedLandingNormalPoint->transform()->SetPosition(predictedLanding.point +
                                                                   predictedLanding.normal);
    }
}

}  // namespace Pellucor::Quarnvane::Game
