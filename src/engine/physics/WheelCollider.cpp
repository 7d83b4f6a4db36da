/*
 * Simulates wheels as suspension rays with tyre friction and spin. PrepareWheelRays fills in the
 * ray of each wheel on a body, and SimulateWheel then reads it, so it has to run first.
 * SimulateWheel casts the ray, turns compression into a load, turns slip into tyre forces capped
 * by what one step can absorb, and applies the sum to the body and to any dynamic ground body.
 * Spin, extension and the last hit stay in the WheelCollider, where rpm, GetGroundHit and
 * GetWorldPose read them between steps.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

namespace {

// NaN, infinite and negative settings all become zero, so the public fields can be used in the
// formulas without further checks.
float Clean(float v) {
    return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}

// Slip denominators never drop below this speed, so a car at rest does not see huge slips.
constexpr float kLowSpeed = 0.5f;

void Brake(float& w, float brakeTorque, float inertia, float dt) {
    const float dw = Clean(brakeTorque) / inertia * dt;
    w = std::fabs(w) <= dw ? 0.0f : w - std::copysign(dw, w);
}

void Damp(float& w, float dampingRate, float inertia, float dt) {
    // Dividing by a factor of at least one can slow the spin but never flip its sign, however
    // large the rate or step.
    w /= 1.0f + dt * Clean(dampingRate) / inertia;
}

}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    // A NaN or infinite slip counts as a huge one and so lands on the asymptote.
    if (!std::isfinite(s)) s = 1e30f;
    const float es = Clean(extremumSlip);
    // Raising the asymptote slip to at least the extremum slip keeps the branches in order, and
    // the divisions below are reached only with a positive divisor.
    const float as = std::max(Clean(asymptoteSlip), es);
    if (!(s > 0.0f)) return 0.0f;
    if (s < es) {
        const float t = s / es;
        // With extremum (0.4, 1), a slip of 0.2 gives t = 0.5 and a factor of 0.75.
        return extremumValue * t * (2.0f - t);  // rises, flat at the extremum
    }
    if (s < as) {
        const float t = (s - es) / (as - es);
        // Smoothstep blend, flat at both ends. From (0.4, 1) to (0.8, 0.5), a slip of 0.6 gives t
        // = 0.5 and a factor of 0.75.
        return extremumValue + (asymptoteValue - extremumValue) * t * t * (3.0f - 2.0f * t);
    }
    return asymptoteValue;
}

WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider() {
    if (world_) world_->UnregisterWheel(*this);
}

void WheelCollider::OnEnable() {
    if (!world_) Runtime::Get().GetSystem<PhysicsWorld>().impl().RegisterWheel(*this);
}

void WheelCollider::OnDisable() {
    if (world_) world_->UnregisterWheel(*this);
}

float WheelCollider::rpm() const {
    // Radians per second to turns per minute: 2 pi rad/s is 60 rpm.
    return angularVelocity_ * 60.0f / (2.0f * Mathf::PI);
}

void WheelCollider::ResetSprungMasses() {
    if (!world_) return;
    // Flushed before state_ is read, because a waiting structure change can alter which body the
    // wheel belongs to.
    world_->Flush();
    if (state_ && state_->body) world_->UpdateSprungMasses(*state_->body);
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    if (!world_) return nullptr;
    // The placed wheel knows its body; only a change of structure not yet flushed needs the search.
    if (state_ && state_->body && !world_->structureDirty) return state_->body->rb;
    BodyState* b = world_->FindBody(transform());
    return b ? b->rb : nullptr;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform* t = transform();
    Rigidbody* rb = attachedRigidbody();
    const Quaternion bodyRotation = rb ? rb->transform()->rotation() : t->rotation();
    // The suspension runs along the body's up axis, while the mount offset below turns with the
    // wheel object's own rotation.
    const Vector3 up = bodyRotation * Vector3::up();
    const Vector3 top = t->position() + t->rotation() * center;
    // The field starts at -1, so a wheel that has not been stepped yet is shown fully extended.
    const float extension = extension_ >= 0.0f ? extension_ : Clean(suspensionDistance);
    position = top - up * extension;
    // Read from right to left: spin about the wheel's own axle, then the object's rotation, then
    // steering about the body's up axis.
    rotation = Quaternion::AngleAxis(std::isfinite(steerAngle) ? steerAngle : 0.0f, up) * t->rotation() *
               Quaternion::AngleAxis(spinAngle_, Vector3::right());
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold,
                                             int stepsAboveThreshold) {
    substepSpeedThreshold_ = speedThreshold;
    substepsBelow_ = std::max(1, stepsBelowThreshold);
    substepsAbove_ = std::max(1, stepsAboveThreshold);
}

// Works out the suspension rays of a body's wheels and gathers the broad-phase leaves around
// them once, for all of them.
void PhysicsWorldImpl::PrepareWheelRays(BodyState& b) {
    const Vector3 up = (b.rb->transform()->rotation() * Vector3::up()).normalized();
    btVector3 mn(0, 0, 0), mx(0, 0, 0);
    bool any = false;
    for (WheelState* ws : b.wheels) {
        WheelCollider& w = *ws->wheel;
        const Transform* wt = w.transform();
        const float reach = Clean(w.radius) + Clean(w.suspensionDistance);
        ws->rayUp = up;
        ws->rayTop = wt->position() + wt->rotation() * w.center;
        // A length of zero tells SimulateWheel not to cast, which leaves the wheel airborne. With
        // the default sizes the reach is 0.5 + 0.3 = 0.8.
        ws->rayLength = reach > 0.0f && up.sqrMagnitude() > 0.0f ? reach : 0.0f;
        if (ws->rayLength == 0.0f) continue;
        const btVector3 from = ToBt(ws->rayTop), to = ToBt(ws->rayTop - up * reach);
        // The first usable ray seeds the box; starting from the zero vectors would stretch it to
        // the world origin.
        if (!any) {
            mn = mx = from;
            any = true;
        }
        mn.setMin(from);
        mn.setMin(to);
        mx.setMax(from);
        mx.setMax(to);
    }
    // A body with a single wheel has nothing to share, so the common gathering is skipped.
    if (any && b.wheels.size() > 1) GatherRayCandidates(mn, mx);
}

// One suspension and tyre update, before the body is simulated.
void PhysicsWorldImpl::SimulateWheel(WheelState& ws, float dt) {
    WheelCollider& w = *ws.wheel;
    BodyState* b = ws.body;
    // Cleared up front so that each early return leaves the wheel reported as airborne.
    w.grounded_ = false;
    if (!b || !b->inWorld) return;
    btRigidBody& body = *b->body;
    const bool kinematic = b->kinematicInWorld;
    if (!kinematic && std::isfinite(w.motorTorque) && w.motorTorque != 0.0f) body.activate(true);

    const Transform* wt = w.transform();
    const Vector3 up = ws.rayUp;
    const float radius = Clean(w.radius);
    const float travel = Clean(w.suspensionDistance);
    // Solid disc, half m r squared: 20 kg at 0.5 m gives 2.5. The floor keeps the divisions by
    // inertia finite when mass or radius is zero.
    const float inertia = std::max(0.5f * Clean(w.mass) * radius * radius, 1e-3f);
    const Vector3 top = ws.rayTop;

    QueryFilter filter;
    filter.excludeBody = b;
    filter.matrixLayer = w.gameObject()->layer();
    QueryHit ground;
    const bool grounded =
        ws.rayLength > 0.0f && RayClosest(ToBt(top), ToBt(-up), ws.rayLength, filter, ground);
    // In the air the wheel hangs at full travel and the motor meets no tyre reaction. The brake
    // acts after the motor, so a brake torque larger than the motor torque holds a still wheel
    // still.
    if (!grounded) {
        w.extension_ = travel;
        if (std::isfinite(w.motorTorque)) w.angularVelocity_ += w.motorTorque / inertia * dt;
        Brake(w.angularVelocity_, w.brakeTorque, inertia, dt);
        Damp(w.angularVelocity_, w.wheelDampingRate, inertia, dt);
        w.spinAngle_ = std::fmod(w.spinAngle_ + w.angularVelocity_ * dt * Mathf::Rad2Deg, 360.0f);
        return;
    }

    const Vector3 point = FromBt(ground.point);
    const Vector3 normal = FromBt(ground.normal);
    const float distance = ground.distance;
    // With travel 0.3 and radius 0.5, a hit at 0.65 gives extension 0.15 and compression 0.15. A
    // hit at 0.4 clamps extension to 0 while compression reaches 0.4.
    w.extension_ = std::clamp(distance - radius, 0.0f, travel);
    // Compression runs past the travel when the ground comes closer than the wheel radius.
    const float compression = travel + radius - distance;

    // Relative velocity of the contact point against the ground.
    const btVector3 com = body.getCenterOfMassPosition();
    Vector3 v = FromBt(body.getVelocityInLocalPoint(ToBt(point) - com));
    BodyState* groundBody = ground.state->body;
    const bool groundMoves = groundBody && groundBody != b && groundBody->inWorld;
    // Subtracting the ground body's velocity at the contact means riding along on a moving
    // platform does not count as slip.
    if (groundMoves) {
        const btRigidBody& g = *groundBody->body;
        v -= FromBt(g.getVelocityInLocalPoint(ToBt(point) - g.getCenterOfMassPosition()));
    }
    // How fast the mount point closes on the ground plane, along the suspension.
    const float normalUp = Vector3::Dot(normal, up);
    // Dividing by normalUp converts closing speed along the normal into speed along the
    // suspension. On ground nearly parallel to the suspension the quotient would blow up, so the
    // plain speed along up is used instead.
    const float compressionSpeed =
        normalUp > 0.1f ? -Vector3::Dot(v, normal) / normalUp : -Vector3::Dot(v, up);

    const JointSpring& spring = w.suspensionSpring;
    const float target =
        std::isfinite(spring.targetPosition) ? std::clamp(spring.targetPosition, 0.0f, 1.0f) : 0.5f;
    // The rest point is turned into a compression: target 0.5 of travel 0.3 gives 0.15. At
    // compression 0.2 a spring of 35000 then pushes with 1750 N before damping.
    const float targetCompression = (1.0f - target) * travel;
    float load =
        Clean(spring.spring) * (compression - targetCompression) + Clean(spring.damper) * compressionSpeed;
    // A rebounding damper could make the sum negative; the floor stops the suspension from pulling
    // the body down.
    load = std::isfinite(load) ? std::max(load, 0.0f) : 0.0f;

    // Tyre frame on the ground plane.
    const Vector3 steered = Quaternion::AngleAxis(std::isfinite(w.steerAngle) ? w.steerAngle : 0.0f, up) *
                            (wt->rotation() * Vector3::forward());
    Vector3 forward = Vector3::ProjectOnPlane(steered, normal).normalized();
    // The steered direction vanishes on the plane when it points straight along the normal, so the
    // body's forward axis stands in.
    if (forward.sqrMagnitude() == 0.0f)
        forward =
            Vector3::ProjectOnPlane(b->rb->transform()->rotation() * Vector3::forward(), normal).normalized();
    const Vector3 sideways = Vector3::Cross(normal, forward).normalized();
    const float vForward = Vector3::Dot(v, forward);
    const float vSideways = Vector3::Dot(v, sideways);
    const float lift = std::isfinite(w.forceAppPointDistance) ? w.forceAppPointDistance : 0.0f;
    const Vector3 at = point + up * lift;
    // The mass this wheel's share of the body puts against a push at the force point along `dir`,
    // rotation included: tyre forces are capped with it so that they never overshoot in a step.
    const float wheelCount = static_cast<float>(std::max<size_t>(b->wheels.size(), 1));
    auto massAlong = [&](Vector3 dir) {
        const btVector3 arm = (ToBt(at) - com).cross(ToBt(dir));
        // Inverse mass plus the turning response at the force point. With no lever arm, a 1200 kg
        // body on four wheels gives 300 kg per wheel. An immovable body gives zero, which makes
        // the caps zero too.
        const float k = body.getInvMass() + arm.dot(body.getInvInertiaTensorWorld() * arm);
        return k > 0.0f ? 1.0f / (k * wheelCount) : 0.0f;
    };

    const float rim = w.angularVelocity_ * radius;
    // Negative when the rim outruns the ground: 10 m/s forward with a rim at 12 gives -2 / 12,
    // about -0.17. The force takes the opposite sign and drives the body forward.
    const float forwardSlip = (vForward - rim) / std::max({std::fabs(vForward), std::fabs(rim), kLowSpeed});
    const float sidewaysSlip = std::atan2(vSideways, std::max(std::fabs(vForward), kLowSpeed));

    // Sideways grip, never more than stops the sideways sliding within the step.
    const WheelFrictionCurve& side = w.sidewaysFriction;
    float sideForce =
        -std::copysign(side.Evaluate(sidewaysSlip) * Clean(side.stiffness) * load, sidewaysSlip);
    // The force that stops the slide in exactly one step: 300 kg sliding at 0.5 m/s with dt 0.02
    // allows 7500 N.
    const float sideCap = massAlong(sideways) * std::fabs(vSideways) / dt;
    sideForce = std::clamp(sideForce, -sideCap, sideCap);

    const WheelFrictionCurve& fwd = w.forwardFriction;
    const bool forwardGrip =
        Clean(fwd.stiffness) > 0.0f && (fwd.extremumValue > 0.0f || fwd.asymptoteValue > 0.0f);
    float forwardForce = 0.0f;
    if (!forwardGrip) {
        // No forward grip: the wheel rolls with the ground; motor and brake have nothing to act on.
        w.angularVelocity_ = radius > 0.0f ? vForward / radius : 0.0f;
    } else {
        forwardForce = -std::copysign(fwd.Evaluate(forwardSlip) * Clean(fwd.stiffness) * load, forwardSlip);
        // Never more than brings body and rim to the same speed within the step.
        const float bodyMass = massAlong(forward);
        // A tyre force changes the body's speed and the rim's speed in opposite directions, so
        // both responses add up. With 300 kg, radius 0.5, inertia 2.5, dt 0.02 and a 2 m/s
        // difference, the cap is about 968 N.
        const float cap =
            bodyMass > 0.0f ? std::fabs(vForward - rim) / (dt * (1.0f / bodyMass + radius * radius / inertia))
                            : 0.0f;
        forwardForce = std::clamp(forwardForce, -cap, cap);
        // The tyre force acts back on the wheel through its radius, so gripping ground takes up
        // motor torque and spins up a slow wheel.
        if (std::isfinite(w.motorTorque))
            w.angularVelocity_ += (w.motorTorque - forwardForce * radius) / inertia * dt;
        Brake(w.angularVelocity_, w.brakeTorque, inertia, dt);
        Damp(w.angularVelocity_, w.wheelDampingRate, inertia, dt);
    }
    // Spin carries over between steps, so one bad value would otherwise spoil the angle and later
    // steps.
    if (!std::isfinite(w.angularVelocity_)) w.angularVelocity_ = 0.0f;
    w.spinAngle_ = std::fmod(w.spinAngle_ + w.angularVelocity_ * dt * Mathf::Rad2Deg, 360.0f);

    const Vector3 force = up * load + forward * forwardForce + sideways * sideForce;
    // A kinematic body takes no force, and the ground then gets no reaction either; the wheel
    // still spins and reports its hit.
    if (!kinematic && std::isfinite(force.x) && std::isfinite(force.y) && std::isfinite(force.z)) {
        body.applyForce(ToBt(force), ToBt(at) - com);
        if (groundMoves && !groundBody->kinematicInWorld) {
            btRigidBody& g = *groundBody->body;
            // The opposite force acts at the contact itself, without the lift used for the
            // vehicle's side.
            g.applyForce(ToBt(-force), ToBt(point) - g.getCenterOfMassPosition());
        }
    }

    w.grounded_ = true;
    w.hit_.point = point;
    w.hit_.normal = normal;
    w.hit_.forwardDir = forward;
    w.hit_.sidewaysDir = sideways;
    w.hit_.force = load;
    // Without forward grip the wheel was set to roll with the ground, so the slip computed from
    // the earlier spin no longer applies.
    w.hit_.forwardSlip = forwardGrip ? forwardSlip : 0.0f;
    w.hit_.sidewaysSlip = sidewaysSlip;
    w.hit_.collider = ground.state->collider;
}

}  // namespace Engine
