/*
 * Runs the car's physics step as a fixed chain of sub-steps that hand their readings on in one
 * scratch struct, while state that must outlive the step sits in the car's fields. Motion and
 * wheel contacts come first because grip, steering, drive and attitude are worked out from them.
 * The main forces are stored in fields and added to the body near the end, but air torques, the
 * barrier push, the landing torque and the fall force act on it as soon as they are known. A
 * take-off led by the front axle also samples a flight path, whose landing normal steers the car's
 * attitude in later steps.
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

namespace {

// Lengths below this count as having no direction; Along squares it to compare with a squared
// length.
constexpr float kDegenerate = 1e-5f;

// NaN fails both comparisons and comes back unchanged, so the callers here rule out a zero divisor
// before they call.
float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// The part of v along axis (zero when the axis is degenerate).
Vector3 Along(Vector3 v, Vector3 axis) {
    if (axis.sqrMagnitude() <= kDegenerate * kDegenerate) return {};
    return Vector3::Project(v, axis);
}

// Reads the shared player profile and not the car's own profile field, so a bot's steering is
// shaped by the player's control type as well. Without a profile or settings the result is
// Default.
PlayerProfileRecords::ControlType PlayersControlType() {
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    const UserSettings* settings = profile ? profile->userSettings() : nullptr;
    return settings ? settings->controlSettings.controlType : PlayerProfileRecords::ControlType::Default;
}

}  // namespace

// Values one step of the physics measures and later steps read.
struct CarController::PhysicsStep {
    // In seconds. ApplyTyreGrip divides by it, so it must be above zero.
    float dt = 0.0f;
    Vector3 f, r, u;      // the car's forward, right and up
    Vector3 v, vf;        // velocity, and its part along forward
    // In degrees, measured from velocity to forward about the car's up axis. Its sign becomes the
    // sign of the drift factor, its size sets the drift limit on the drive.
    float angleA = 0.0f;  // signed angle between velocity and forward
    float topSpeed = 0.0f;
    int touching = 0;  // wheels on the ground
    bool onTrack = false;
    Vector3 groundNormal;
    float d = 0.0f;   // drift factor
    Vector3 tangent;  // direction of travel along the ground
    // Moves the points where the wheels push; it stays zero while the car is grounded.
    Vector3 steeringOffset;
};

void CarController::SetSurfaceType(const Engine::PhysicMaterial* material) {
    currentSurfaceType = SurfaceTypeOf(material);
}

// ---- the physics step ----

// One physics step of the car, in order; each step reads what the steps before it measured.
void CarController::UpdatePhysics(float dt) {
    PhysicsStep p;
    p.dt = dt;
    UpdateTimers(p);
    MeasureMotion(p);
    ReadWheelContacts(p);
    ApplyTyreGrip(p);
    ShapeSteering(p);
    ComputeDriveForces(p);
    ControlAttitude(p);
    ApplyPenaltiesAndJumps(p);
    ApplyForces(p);
    PublishState(p);
}

// Timers: out of control, angular drag, the landing bounce.
void CarController::UpdateTimers(PhysicsStep& p) {
    RuntimeCarPhysicsSettings& s = *runtimeCarPhysicsSettings;
    Engine::Rigidbody& body = *rigidbody;
    const float dt = p.dt;
    // Out of control.
    if (afterCollisionOutOfControlTimer > 0.0f) afterCollisionOutOfControlTimer -= dt;

    // Adaptive angular drag: only a rise of the angular speed is damped.
    if (useAngularDamping) {
        // The drag follows the rise since the step before, not the speed itself. With limits 1.5
        // and 4.0, going from 2 to 4.75 rad/s is a rise of 2.75, so t is (2.75 - 1.5) / 2.5 = 0.5
        // and a damp force of 10 gives a drag of 5. A steady spin gives 0.
        const float w = body.angularVelocity().magnitude();
        const float t = minAngularDampSpeed == maxAngularDampSpeed
                            ? 0.0f
                            : Clamp01((w - prevAngularVelocity - minAngularDampSpeed) /
                                      (maxAngularDampSpeed - minAngularDampSpeed));
        prevAngularVelocity = w;
        body.SetAngularDrag(t * angularDampForce);
    }

    // Landing bounce: the spring starts stiffer after a landing and eases back.
    if (springTimer > 0.0f) {
        springTimer -= dt;
        const float spring = s.SuspensionSpring.current;
        const float back = s.SuspensionBouncynessTimeBackToNormal.current;
        // Falls from 1 to 0. With a spring of 100, a bounciness of 1.5 and half the time left, the
        // strength is 100 + 0.5 * 50 = 125. On the step where the timer runs out the share is 0,
        // which puts back exactly the normal spring.
        const float share = back > 0.0f ? Clamp01(springTimer / back) : 0.0f;
        SetWheelSpringStrength(spring + share * (spring * s.SuspensionLandingBouncyness.current - spring));
    }
}

// The car's frame, its velocity and its speed shares; air time.
void CarController::MeasureMotion(PhysicsStep& p) {
    RuntimeCarPhysicsSettings& s = *runtimeCarPhysicsSettings;
    Engine::Rigidbody& body = *rigidbody;
    Engine::Transform& tr = *transform();
    const float dt = p.dt;
    // Frame and speed shares.
    const Engine::Quaternion rotation = tr.rotation();
    const Vector3 f = rotation * Vector3::forward();
    const Vector3 r = rotation * Vector3::right();
    const Vector3 u = rotation * Vector3::up();
    const Vector3 v = body.velocity();
    const Vector3 vf = Along(v, f);
    const float angleA = Vector3::SignedAngle(v, f, u);
    const float topSpeed = s.TopSpeed.current;
    // The length of vf has no sign, so rolling backwards counts as speed too. A top speed of zero
    // gives 0 instead of a division by zero.
    speedFactor = topSpeed != 0.0f ? Clamp01(vf.magnitude() / topSpeed) : 0.0f;
    velocityFactor = topSpeed != 0.0f ? Clamp01(v.magnitude() / topSpeed) : 0.0f;

    // Air time.
    currentInAirTime = isGrounded ? 0.0f : currentInAirTime + dt;
    frontAxleAirTime += dt;
    // Must be saved before the flag is cleared below: ApplyPenaltiesAndJumps needs it to spot a
    // take-off and OnCollisionEnter to spot a landing.
    wasGrounded = isGrounded;
    isOnCurb = false;
    isGrounded = false;
    p.f = f;
    p.r = r;
    p.u = u;
    p.v = v;
    p.vf = vf;
    p.angleA = angleA;
    p.topSpeed = topSpeed;
}

// Wheel contacts, the ground normal and the state flags.
void CarController::ReadWheelContacts(PhysicsStep& p) {
    const float dt = p.dt;
    const Vector3 u = p.u;
    const Vector3 v = p.v;
    // Wheel contacts; a barrier hit's sideways grip fades at one stiffness unit per second.
    Vector3 normalSum;
    int touching = 0;
    bool onTrack = false;
    Engine::WheelHit hit;
    for (int i = 0; i < numWheels; ++i) {
        Engine::WheelCollider* wheel = wheels[i];
        if (!wheel) continue;
        if (wheel->GetGroundHit(hit)) {
            normalSum = normalSum + hit.normal;
            // A hit without a collider still counts as a contact and adds its normal, but it says
            // nothing about the layer.
            if (const Engine::Collider* ground = hit.collider.get()) {
                const int layer = ground->gameObject()->layer();
                if (layer == curbsLayer) isOnCurb = true;
                // One wheel on the track layer is enough. Wheels on curbs alone do not count, so
                // such a car can get the off-track drag.
                if (layer == trackLayer) onTrack = true;
            }
            // The factor is 0 for the front wheels and 1 for the rear ones, so a touching front
            // wheel restarts the front axle's air time and a rear wheel leaves it running.
            frontAxleAirTime *= frontAxleAirTimeResetFactors[i];
            ++touching;
        }
        Engine::WheelFrictionCurve side = wheel->sidewaysFriction;
        // Runs whether or not the wheel touches the ground. At 0.01 or less the whole curve is
        // swapped for the default, whose zero stiffness keeps this branch idle until the next
        // barrier hit.
        if (side.stiffness > 0.01f) {
            side.stiffness -= dt;
            if (side.stiffness <= 0.01f) side = wheelFrictionDefault;
            wheel->sidewaysFriction = side;
        }
    }

    // Ground normal and state flags.
    Vector3 groundNormal = Vector3::up();
    // A single wheel makes the car grounded. Normalising the sum gives the mean direction of the
    // contact normals; in the air world up stands in for it.
    if (touching >= 1) {
        isGrounded = true;
        groundNormal = normalSum.normalized();
    }
    isOnTrack = onTrack;
    // The speed is squared, so the threshold lies at about 3.9 m/s.
    isGoingFasterThanRespawnTimer = v.sqrMagnitude() > 15.0f;
    // True once the car's up axis is 90 degrees or more away from the ground normal, or from world
    // up while in the air.
    isFlipped = Vector3::Dot(u, groundNormal) <= 0.0f;
    p.touching = touching;
    p.onTrack = onTrack;
    p.groundNormal = groundNormal;
}

// The ground's material and the tyres' sideways grip; the drift factor.
void CarController::ApplyTyreGrip(PhysicsStep& p) {
    RuntimeCarPhysicsSettings& s = *runtimeCarPhysicsSettings;
    Engine::Rigidbody& body = *rigidbody;
    Engine::Transform& tr = *transform();
    const float dt = p.dt;
    const Vector3 r = p.r;
    const Vector3 u = p.u;
    const Vector3 v = p.v;
    const float angleA = p.angleA;
    const Vector3 vl = Along(v, r);
    lateralForce = Vector3::zero();

    // Ground material and tyre grip.
    float d = 0.0f;
    Engine::RaycastHit groundHit;
    // The ray starts one unit up the car's own axis and so reaches five units below its origin. If
    // it misses, the car has no sideways grip in this step even though wheels touch.
    if (isGrounded &&
        Engine::Physics::Raycast(tr.position() + u, -u, groundHit, maxRayCastDistance, groundMask)) {
        const Engine::Collider* ground = groundHit.collider.get();
        Engine::PhysicMaterial* material = ground ? ground->sharedMaterial.get() : nullptr;
        // A hit on the chassis material leaves the surface type as it was.
        if (material != currentPhysicMaterial && material != chassisPhysicsMaterial.get())
            SetSurfaceType(material);
        currentPhysicMaterial = material;

        float mu = material ? material->dynamicFriction : 0.6f;
        // A bot borrows asphalt grip in proportion to its skill lead over the player. With a max
        // gap of 10, a player at 50 and a bot at 65, t is 15 / 30 = 0.5, so friction 0.4 against
        // asphalt at 0.8 becomes 0.6. A bot at or below the player's skill gets nothing.
        if (botBehaviour && !profile.isLocalPlayer) {
            const float g3 = CarCompanions::BotSkillMaxGap() * 3.0f;
            const float t =
                g3 == 0.0f
                    ? 0.0f
                    : Clamp01((botBehaviour->origBotSettings.skillLevel - CarCompanions::PlayerSkill()) / g3);
            const float asphalt = asphaltMaterial ? asphaltMaterial->dynamicFriction : mu;
            mu = mu + t * (asphalt - mu);
        }
        // The force that would stop the whole slide within one step, then capped by what the tyres
        // can hold. For 1000 kg sliding at 2 m/s and a 0.02 s step it is 100000 N, but friction
        // 0.6 and traction 1 allow about 5900 N, so the car goes on sliding.
        Vector3 grip = vl * (s.Weight / dt);
        const float gripMax =
            std::fabs(body.mass() * Engine::Physics::gravity().magnitude()) * mu * s.Traction.current;
        if (grip.magnitude() > gripMax) grip = grip.normalized() * gripMax;
        lateralForce = -grip;

        // Below about 0.7 m/s the drift factor stays 0, which also keeps a standing car from
        // dividing by zero.
        if (v.sqrMagnitude() >= 0.5f) {
            // This is the sine of the slide angle on level ground: 30 degrees gives 0.5 at any
            // speed.
            d = vl.magnitude() / v.magnitude();
            if (angleA < 0.0f) d = -d;
        }
        if (soundController) CarCompanions::SetCurrentTrackMaterial(*soundController, currentSurfaceType);
    } else {
        // Forgetting the material in the air makes a landing on the same material count as a
        // change, so the surface type is set again.
        currentPhysicMaterial = nullptr;
        currentSurfaceType = SurfaceType::InAir;
    }
    driftFactor = d;
    p.d = d;
}

// Steering input shaped and the yaw-rate regulator.
void CarController::ShapeSteering(PhysicsStep& p) {
    RuntimeCarPhysicsSettings& s = *runtimeCarPhysicsSettings;
    Engine::Rigidbody& body = *rigidbody;
    const float dt = p.dt;
    const Vector3 u = p.u;
    // Steering shaping: button controls ramp up to full lock.
    if (PlayersControlType() == PlayerProfileRecords::ControlType::VirtualJoystick) {
        currentSteering = steeringTarget;
    } else {
        // The timer restarts when the input returns to zero. Going straight from left to right
        // keeps the ramp already built up.
        steeringTimer = steeringTarget != 0.0f ? steeringTimer + dt : 0.0f;
        if (buttonTurnTime > 0.0f) {
            // Only the sign of the input matters here, not its size. With a turn time of 0.2 s and
            // a linear curve, holding left for 0.1 s gives -0.5.
            const float ramp = buttonSteeringCurve.Evaluate(Clamp01(steeringTimer / buttonTurnTime));
            currentSteering = steeringTarget < 0.0f ? -ramp : ramp;
        } else {
            currentSteering = steeringTarget;
        }
    }

    // Yaw-rate regulation. In the air the regulator runs for both directions too, so air
    // steering is symmetric.
    const float targetMagnitude =
        steeringCurve.Evaluate(std::fabs(currentSteering)) * s.TurnSpeed.current * turnSpeedMultiplier;
    // The curve is read with the absolute input, so the sign has to be put back here; left and
    // right turns then mirror each other.
    const float targetYaw = currentSteering < 0.0f ? -targetMagnitude : targetMagnitude;
    // Measured about the car's own up axis, so roll and pitch do not disturb the regulator.
    const float yawRate = Vector3::Dot(body.angularVelocity(), u);
    // A car turning faster than asked gives an error of the opposite sign. ApplyForces turns the
    // stored output into the wheel pushes.
    steeringOutput_ = steeringPid.Regulate(targetYaw - yawRate, dt);
}

// Drive along the ground and the off-track drag.
void CarController::ComputeDriveForces(PhysicsStep& p) {
    RuntimeCarPhysicsSettings& s = *runtimeCarPhysicsSettings;
    const Vector3 r = p.r;
    const Vector3 vf = p.vf;
    const float angleA = p.angleA;
    const float topSpeed = p.topSpeed;
    const int touching = p.touching;
    const bool onTrack = p.onTrack;
    const Vector3 groundNormal = p.groundNormal;
    // Direction of travel along the ground.
    const Vector3 tangent = Vector3::Cross(r, groundNormal).normalized();

    // Sideways angle and drive limit.
    float x = std::fabs(angleA);
    x = std::clamp(std::fmod(x, 180.0f), 0.0f, 180.0f);
    // Folds the angle about 90 degrees so that sliding backwards counts like sliding forwards: 30
    // stays 30, and 150 becomes 90 - 60 = 30. Fully sideways is the largest value, 90.
    const float alpha = std::fabs(90.0f - std::fabs(x - 90.0f));
    // Scales the top speed by the slide angle. With angles 10 and 50 and factors 1 and 0.6, a
    // slide of 30 degrees gives 0.8.
    const float k = MathExt::RemapClamped(alpha, s.DriftMinSpeedAngle, s.DriftMaxSpeedAngle,
                                          s.DriftMinSpeedFactor, s.DriftMaxSpeedFactor);
    float drive = s.Acceleration.current;
    // The off-track drag is built from drive as well, so loss of control scales both forces.
    if (afterCollisionOutOfControlTimer > 0.0f) drive *= s.OutOfControlAccelerationMultiplier.current;

    // Drive: fades out as the forward speed nears the (drift-scaled) top speed.
    forwardForce = Vector3::zero();
    if (isGrounded) {
        const float limit = topSpeed * k;
        // A limit of zero counts as already reached, which leaves no drive share.
        const float t = limit > 0.0f ? Clamp01(vf.magnitude() / limit) : 1.0f;
        const float share = s.Acceleration.current != 0.0f
                                ? acceleration * drive * (1.0f - t) / s.Acceleration.current
                                : 0.0f;
        // The curve is read from the far end: full throttle at rest reads it at 0. At 30 m/s with
        // a limit of 40, t is 0.75, the share 0.25 and the reading is taken at 0.75. With no
        // throttle it is read at 1, so the curve must end at 0 for the car to coast.
        const float c = s.AccelerationCurve.Evaluate(share < 0.0f ? 1.0f : 1.0f - std::min(share, 1.0f));
        // The tangent is square to the ground normal, so a raised nose does not turn drive into
        // lift. Two touching wheels give half the force.
        forwardForce = tangent * (c * s.Acceleration.current * static_cast<float>(touching) / 4.0f);
    }

    // Off-track drag.
    offTrackForce = Vector3::zero();
    // The throttle plays no part, so the drag also acts on a coasting car. It grows from nothing
    // at the minimum speed factor: with 0.4 as the minimum, a speed factor of 0.7 gives half
    // strength.
    if (isGrounded && !onTrack && speedFactor > s.offTrackPenaltyMinSpeedFactor &&
        s.offTrackPenaltyFactor > 0.0f) {
        const float vfLength = vf.magnitude();
        // Points against the motion along the car's axis, whether it rolls forwards or backwards.
        const Vector3 back = vfLength > kDegenerate ? -vf / vfLength : Vector3::zero();
        offTrackForce =
            back * (drive * MathExt::Remap(speedFactor, s.offTrackPenaltyMinSpeedFactor, 1.0f, 0.0f, 1.0f) *
                    s.offTrackPenaltyFactor);
    }
    p.tangent = tangent;
}

// Self-righting on the ground, attitude in the air, the chassis friction.
void CarController::ControlAttitude(PhysicsStep& p) {
    RuntimeCarPhysicsSettings& s = *runtimeCarPhysicsSettings;
    Engine::Rigidbody& body = *rigidbody;
    Engine::Transform& tr = *transform();
    const float dt = p.dt;
    const Vector3 u = p.u;
    const Vector3 groundNormal = p.groundNormal;
    // Self-righting on the ground, attitude control in the air.
    Vector3 targetNormal = groundNormal;
    // In the air the ground normal is just world up, so a predicted landing gives the car a slope
    // to line up with.
    if (predictedLanding.distance > 0.0f && !isGrounded) targetNormal = predictedLanding.normal;
    selfRightTargetNormal = targetNormal;
    const float beta = Vector3::Angle(targetNormal, u);
    selfRightForce = Vector3::zero();
    selfRightForcePosition = Vector3::zero();
    if (isGrounded) {
        if (beta > selfRightMinAngle) {
            // The direction, within the car's own floor plane, in which its roof must move to
            // reach the target normal.
            const Vector3 e = Vector3::ProjectOnPlane(targetNormal - u, u).normalized();
            // Tilts up to 20 degrees are left to the suspension; a tilt of 100 degrees feeds (100
            // - 20) / 160 = 0.5 to the regulator.
            const float amount = selfRightPid.Regulate(
                MathExt::RemapClamped(beta, selfRightMinAngle, selfRightMaxAngle, 0.0f, 1.0f), dt);
            selfRightForce = e * (amount * s.SelfRightingForce);
            // Two units above the origin the sideways push has a lever arm and rolls the car
            // instead of just shifting it.
            selfRightForcePosition = tr.TransformPoint(Vector3::up() * 2.0f);
        }
    } else {
        if (debugPredictedLanding && debugPredictedLandingNormalPoint) {
            // The debug marker overrides the prediction: moving it changes the direction from the
            // landing point, and with it the attitude the car aims for.
            targetNormal =
                (debugPredictedLandingNormalPoint->transform()->position() - predictedLanding.point)
                    .normalized();
            unclampedTargetNormal = targetNormal;
        }
        // Limits how far the car tilts for a steep landing. With 0.4, slopes up to about 23
        // degrees are matched in full; a slope of 60 degrees lies 1.0 away from up and is pulled
        // back to 0.4.
        const Vector3 offUp = targetNormal - Vector3::up();
        const float distance = offUp.magnitude();
        if (distance != 0.0f && distance > landingNormalMaxDistanceFromUp)
            targetNormal = Vector3::up() + offUp * (landingNormalMaxDistanceFromUp / distance);
        selfRightTargetNormal = targetNormal;
        float angle = 0.0f;
        Vector3 axis;
        Engine::Quaternion::FromToRotation(u, targetNormal).ToAngleAxis(angle, axis);
        // Takes the shorter way round: 300 degrees about an axis becomes 60 degrees about its
        // opposite.
        if (angle > 180.0f) {
            angle = 360.0f - angle;
            axis = -axis;
        }
        // Damping and the pull towards the target work together; without the damping the car would
        // swing past the target. Both torques ignore mass and inertia.
        body.AddTorque(-body.angularVelocity() * inAirDampingFactor, ForceMode::Acceleration);
        // At 0.02 per degree, a car 30 degrees off is turned with 0.6 rad/s².
        body.AddTorque(axis.normalized() * (angle * inAirTorqueFactor), ForceMode::Acceleration);
    }

    // Chassis friction: slippery on the wheels, grippy when on its roof or side.
    if (chassisPhysicsMaterial)
        chassisPhysicsMaterial->dynamicFriction = isFlipped ? flippedChassisFriction : defaultChassisFriction;
}

// Barrier and landing penalties on the ground; jumps and the fall force in the air.
void CarController::ApplyPenaltiesAndJumps(PhysicsStep& p) {
    RuntimeCarPhysicsSettings& s = *runtimeCarPhysicsSettings;
    Engine::Rigidbody& body = *rigidbody;
    Engine::Transform& tr = *transform();
    const float dt = p.dt;
    const Vector3 f = p.f;
    const Vector3 u = p.u;
    // Penalties and jumps.
    Vector3 steeringOffset;
    if (isGrounded) {
        // The time runs down on the ground alone, so a hit taken in the air keeps its push until
        // the car lands.
        if (barrierCollision.secondsLeft > 0.0f) {
            if (barrierCollision.shouldApplyForces) {
                barrierCollision.shouldApplyForces = false;
                // A velocity change ignores mass, so the amount is in effect a speed towards the
                // road.
                body.AddForce(barrierCollision.forceDirection * s.barrierCollision.lateralForceAmount,
                              ForceMode::VelocityChange);
                // This p is the vector to the aiming point and hides the step struct of the same
                // name within this block.
                const Vector3 p = barrierCollision.futureTrackPoint - body.position();
                const float gamma = Vector3::Angle(p, f);
                // The cross product is the axis that turns the nose towards the aiming point. Its
                // length grows with the distance, so a point further away turns the car harder.
                body.AddTorque(Vector3::Cross(f, p) * (gamma * s.barrierCollision.torqueAmount),
                               ForceMode::VelocityChange);
            }
            // Must happen before ApplyForces, which adds this field to the body.
            forwardForce = forwardForce * s.barrierCollision.forwardPenaltyFactor;
            barrierCollision.secondsLeft -= dt;
        }
        if (remainingTorquePenalty != Vector3::zero()) {
            body.AddRelativeTorque(remainingTorquePenalty, ForceMode::Impulse);
            // MoveTowards stops exactly at zero, which ends this branch. A penalty of 10 with a
            // reduction speed of 50 loses 1 per step of 0.02 s and so acts for ten steps.
            remainingTorquePenalty =
                Vector3::MoveTowards(remainingTorquePenalty, Vector3::zero(),
                                     s.SuspensionLandingTorqueReductionSpeed.current * dt);
        }
    } else {
        const float wheelHeight =
            wheels[0] ? tr.InverseTransformPoint(wheels[0]->transform()->position()).y : 0.0f;
        // Raises the push points from wheel height to the height of the centre of mass; pushing
        // lower down would roll a car that has no ground to hold it.
        steeringOffset = u * (s.CenterOfMass.y - wheelHeight);
        // True at most once per flight, in the first step without contact, and then only if the
        // front wheels left the ground before the rear ones.
        if (wasGrounded && frontAxleAirTime > 0.02f) {
            body.SetAngularVelocity(
                Vector3::Scale(body.angularVelocity(), startOfJumpAngularVelocityMultiplier));
            // ControlAttitude has already run in this step, so the prediction takes effect from
            // the next one.
            CalculateLandingPosition();
        }
        // Hops of up to 0.75 s get no extra pull; after that it grows with time, so at 1.25 s the
        // factor is 0.5.
        body.AddForce(Vector3::down() *
                      (s.FallForce.current * std::max(currentInAirTime - 0.75f, 0.0f) * dt));
    }
    p.steeringOffset = steeringOffset;
}

// The forces on the body and the steering push at each wheel.
void CarController::ApplyForces(PhysicsStep& p) {
    RuntimeCarPhysicsSettings& s = *runtimeCarPhysicsSettings;
    Engine::Rigidbody& body = *rigidbody;
    const int touching = p.touching;
    const Vector3 steeringOffset = p.steeringOffset;
    // Apply.
    if (enableForwardForce) body.AddForce(forwardForce);
    if (enableLateralForce) body.AddForce(lateralForce);
    if (enableOffTrackForce) body.AddForce(offTrackForce);
    // Without self-righting the force is zero, so its position at the origin causes no torque.
    if (enableSelfRightOnGroundForce) body.AddForceAtPosition(selfRightForce, selfRightForcePosition);

    // Steering push at each wheel; weaker and at the centre of mass's height in the air.
    const float q = std::max(static_cast<float>(touching) / 4.0f, inAirSteeringMaxForceFactor) * 0.5f;
    // q is half the share of touching wheels: 0.5 for four and 0.25 for two. With none, the floor
    // of 0.08 leaves 0.04, so the car can still be steered a little in the air.
    const float m = steeringOutput_ * s.TurnStrength.current;
    for (int i = 0; i < numWheels; ++i) {
        Engine::WheelCollider* wheel = wheels[i];
        if (!wheel) continue;
        const Engine::Transform& wt = *wheel->transform();
        float amount = m * q;
        // Wheels 2 and 3 are the rear ones; a negative factor pushes the tail the other way and
        // tightens the turn.
        if (i >= 2) amount *= s.RearSteeringFactor;
        wheelSteeringForces[i] = wt.TransformDirection(Vector3::right() * amount);
        wheelSteeringForcePositions[i] = wt.position() + steeringOffset;
        if (enableWheelSteeringForces)
            body.AddForceAtPosition(wheelSteeringForces[i], wheelSteeringForcePositions[i]);
    }
}

// The step's values to the runtime variables, progress and statistics.
void CarController::PublishState(PhysicsStep& p) {
    Engine::Transform& tr = *transform();
    const Vector3 f = p.f;
    const Vector3 r = p.r;
    const Vector3 u = p.u;
    const Vector3 v = p.v;
    const float d = p.d;
    const Vector3 groundNormal = p.groundNormal;
    const Vector3 tangent = p.tangent;
    // Publish.
    if (runtimeValues) {
        // These are the readings from the start of the step, before its forces have moved the
        // body. Each variable is optional.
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

// Follows a flight without air drag in samples 0.2 s apart, up to 3.8 s ahead, and stops at the
// first ground it meets. The old samples are cleared first, so entries past the hit do not show an
// earlier jump.
void CarController::CalculateLandingPosition() {
    const Vector3 p = rigidbody->position();
    const Vector3 v = rigidbody->velocity();
    const float gy = Engine::Physics::gravity().y;
    for (TrajectorySegment& segment : trajectorySegments) segment = TrajectorySegment{};
    trajectorySegments[0].end = p + v * predictionTimeStep;
    // Curbs and barriers are not in the mask, so the path passes through them.
    const Engine::LayerMask mask = Engine::LayerMask::Of(trackLayer) | Engine::LayerMask::Of(terrainLayer);
    for (int i = 0; i + 1 < maxPredictionSteps; ++i) {
        const float tau = static_cast<float>(i + 1) * predictionTimeStep;
        // Gravity acts on the height only.
        Vector3 end = p + v * tau;
        // Worked out from the take-off each time, so no error builds up from sample to sample;
        // after 1 s the drop is about 4.9 m under normal gravity.
        end.y += 0.5f * gy * tau * tau;
        trajectorySegments[i + 1].end = end;
        // Reset before each test, so a path that meets no ground does not keep the normal of an
        // earlier jump.
        predictedLanding = Engine::RaycastHit{};
        if (Engine::Physics::Linecast(trajectorySegments[i].end, end, predictedLanding, mask)) {
            trajectorySegments[i + 1].isHittingGround = true;
            // Going on would overwrite the first landing with a later result.
            break;
        }
    }
    if (debugPredictedLanding && predictedLanding.collider) {
        if (!debugPredictedLandingNormalPoint)
            debugPredictedLandingNormalPoint =
                Engine::GameObject::Create(gameObject()->name + "_DebugLandingNormal");
        // One normal's length from the landing point, so ControlAttitude reads the predicted
        // normal back until the marker is moved.
        debugPredictedLandingNormalPoint->transform()->SetPosition(predictedLanding.point +
                                                                   predictedLanding.normal);
    }
}

}  // namespace Pellucor::Quarnvane::Game
