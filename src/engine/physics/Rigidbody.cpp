/*
 * Keeps a body's settings in plain fields and mirrors them to a Bullet body while the component is
 * registered with a physics world. Setters reject non-finite input, store the value and, where the
 * world has to react, report the kind of change. Motion getters read the Bullet body once state_
 * exists and fall back to the fields or the transform before that. Continuous forces go into
 * Bullet's accumulators, while instant ones gather in pendingDv and pendingDw for the next step.
 * Calls that depend on mass data flush the world first and then test state_ again.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(float v) {
    return std::isfinite(v);
}

// World inertia tensor of a Bullet body (mass distribution rotated into world axes).
btMatrix3x3 WorldInertia(const btRigidBody& r) {
    const btMatrix3x3& basis = r.getWorldTransform().getBasis();
    btVector3 inv = r.getInvInertiaDiagLocal();
    // Bullet keeps the inverse diagonal, with zero for an axis that cannot turn. Such an axis maps
    // to zero instead of dividing by it: inverse (0.5, 0, 0.25) gives (2, 0, 4).
    btVector3 local(inv.x() > 0 ? 1.0f / inv.x() : 0.0f, inv.y() > 0 ? 1.0f / inv.y() : 0.0f,
                    inv.z() > 0 ? 1.0f / inv.z() : 0.0f);
    // scaled() multiplies the columns of the basis, so this is R * D * transpose(R), the local
    // diagonal seen in world axes.
    return basis.scaled(local) * basis.transpose();
}

}  // namespace

Rigidbody::Rigidbody() {
    SetFrameCallbacks(false);
}

Rigidbody::~Rigidbody() {
    if (world_) world_->UnregisterBody(*this);
}

void Rigidbody::OnEnable() {
    // A non-null world_ marks the body as registered, so enabling it again does not register it
    // twice.
    if (!world_) Runtime::Get().GetSystem<PhysicsWorld>().impl().RegisterBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->UnregisterBody(*this);
}

// Without a world there is nobody to tell, and the fields simply hold the new values. Switching
// between kinematic and dynamic asks for a rebuild; the other callers only need the mass data
// refreshed.
void Rigidbody::PropertiesChanged(bool needsRebuild) {
    if (world_)
        world_->BodyChanged(
            *this, needsRebuild ? PhysicsWorldImpl::BodyChange::Rebuild : PhysicsWorldImpl::BodyChange::Mass);
}

void Rigidbody::SetMass(float mass) {
    // The test must come before the clamp, because std::max returns its first argument when the
    // comparison fails and would let a NaN through. The floor keeps the later divisions by mass_
    // finite.
    if (!Finite(mass)) return;
    mass_ = std::max(mass, 1e-7f);
    PropertiesChanged(false);
}

void Rigidbody::SetDrag(float drag) {
    // Unlike mass, drag is only stored and the world is not notified.
    if (Finite(drag)) drag_ = std::max(drag, 0.0f);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (Finite(drag)) angularDrag_ = std::max(drag, 0.0f);
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    PropertiesChanged(false);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    PropertiesChanged(true);
}

void Rigidbody::SetDetectCollisions(bool detect) {
    if (detect == detectCollisions_) return;
    detectCollisions_ = detect;
    if (world_) world_->BodyChanged(*this, PhysicsWorldImpl::BodyChange::Filter);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    PropertiesChanged(false);
}

Vector3 Rigidbody::centerOfMass() const {
    if (!world_ || !state_) return customCenterOfMass_ ? centerOfMass_ : Vector3::zero();
    // Flushing applies waiting changes, after which state_ may be gone, hence the second test
    // below.
    world_->Flush();
    return state_ ? FromBt(state_->com) : centerOfMass_;
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    if (!Finite(local)) return;
    centerOfMass_ = local;
    customCenterOfMass_ = true;
    PropertiesChanged(false);
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    PropertiesChanged(false);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (world_) world_->Flush();
    if (state_ && state_->placed) return FromBt(state_->body->getCenterOfMassPosition());
    // Until the body is placed, the local centre is carried into the world by the transform's
    // rotation and position, without its scale.
    return transform()->position() + transform()->rotation() * centerOfMass();
}

Vector3 Rigidbody::inertiaTensor() const {
    if (customInertia_) return inertiaTensor_;
    // With no body to ask, the estimate is that of a solid cube with one-metre sides, m / 6 on
    // each axis: 3 kg gives 0.5.
    if (!world_ || !state_) return Vector3::one() * (mass_ / 6.0f);
    world_->Flush();
    return state_ ? FromBt(state_->inertiaPerKg * mass_) : inertiaTensor_;
}

void Rigidbody::SetInertiaTensor(Vector3 tensor) {
    if (!Finite(tensor)) return;
    // The sign is dropped before the floor is applied, so (-2, 0, 3) is stored as (2, 1e-7, 3).
    inertiaTensor_ = {std::max(std::fabs(tensor.x), 1e-7f), std::max(std::fabs(tensor.y), 1e-7f),
                      std::max(std::fabs(tensor.z), 1e-7f)};
    customInertia_ = true;
    PropertiesChanged(false);
}

void Rigidbody::ResetInertiaTensor() {
    customInertia_ = false;
    PropertiesChanged(false);
}

Vector3 Rigidbody::velocity() const {
    return state_ ? FromBt(state_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (!Finite(v)) return;
    if (!state_) {
        velocity_ = v;
        return;
    }
    state_->body->setLinearVelocity(ToBt(v));
    // Bullet does not wake a body when its velocity is set, so a sleeping one would stay put.
    // Setting zero leaves it asleep.
    if (v.sqrMagnitude() > 0.0f) state_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return state_ ? FromBt(state_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!Finite(w)) return;
    if (!state_) {
        angularVelocity_ = w;
        return;
    }
    state_->body->setAngularVelocity(ToBt(w));
    if (w.sqrMagnitude() > 0.0f) state_->body->activate(true);
}

void Rigidbody::SetMaxAngularVelocity(float w) {
    if (Finite(w)) maxAngularVelocity_ = std::max(w, 0.0f);
}

void Rigidbody::SetMaxDepenetrationVelocity(float v) {
    if (Finite(v)) maxDepenetrationVelocity_ = std::max(v, 0.0f);
}

Vector3 Rigidbody::position() const {
    // Bullet's own origin is the centre of mass, while callers expect the object's origin, so the
    // pose comes from BodyPose.
    if (state_ && state_->placed) return FromBt(world_->BodyPose(*state_).getOrigin());
    return transform()->position();
}

Quaternion Rigidbody::rotation() const {
    if (state_ && state_->placed) return FromBt(world_->BodyPose(*state_).getRotation());
    return transform()->rotation();
}

void Rigidbody::SetPosition(Vector3 p) {
    if (!Finite(p)) return;
    Transform* t = transform();
    // The order matters: the transform is written first, PoseOf then reads the full pose back from
    // it for the body, and the transform's version is recorded last so that it includes this
    // write.
    t->SetPosition(p);
    if (state_ && state_->placed) {
        world_->SetBodyPose(*state_, PhysicsWorldImpl::PoseOf(t), true);
        state_->poseVersion = t->poseVersion();
    }
}

void Rigidbody::SetRotation(Quaternion q) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) return;
    Transform* t = transform();
    t->SetRotation(q);
    if (state_ && state_->placed) {
        world_->SetBodyPose(*state_, PhysicsWorldImpl::PoseOf(t), true);
        state_->poseVersion = t->poseVersion();
    }
}

void Rigidbody::MovePosition(Vector3 p) {
    if (!Finite(p)) return;
    // With no simulated body there is no step to carry out the move, so the transform moves at
    // once. Otherwise the target waits in state_, and a later call before the step replaces it.
    if (!state_) {
        transform()->SetPosition(p);
        return;
    }
    state_->movePosition = true;
    state_->moveTargetPosition = ToBt(p);
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) return;
    if (!state_) {
        transform()->SetRotation(q);
        return;
    }
    state_->moveRotation = true;
    state_->moveTargetRotation = ToBt(q.normalized());
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!state_ || isKinematic_ || !Finite(force)) return;
    btRigidBody& r = *state_->body;
    const btVector3 f = ToBt(force);
    // Bullet divides accumulated force by mass and applies it over the step, so Acceleration
    // multiplies by mass_ to cancel that. For a 2 kg body and an input of 10, Force gives 5 m/s²,
    // Acceleration 10 m/s², Impulse 5 m/s and VelocityChange 10 m/s.
    switch (mode) {
        case ForceMode::Force:
            r.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            r.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            state_->pendingDv += f / mass_;
            break;
        case ForceMode::VelocityChange:
            state_->pendingDv += f;
            break;
    }
    if (!f.isZero()) r.activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (!state_ || isKinematic_ || !Finite(force) || !Finite(worldPoint)) return;
    // The lever arm and inertia used below must reflect waiting collider or mass changes. The
    // flush can also take the body away, so state_ is tested again.
    world_->Flush();
    if (!state_) return;
    btRigidBody& r = *state_->body;
    const btVector3 f = ToBt(force);
    // Torque depends on the offset from the centre of mass, not from the object's origin.
    const btVector3 rel = ToBt(worldPoint) - r.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            r.applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            r.applyForce(f * mass_, rel);
            break;
        case ForceMode::Impulse:
            state_->pendingDv += f / mass_;
            state_->pendingDw += r.getInvInertiaTensorWorld() * rel.cross(f);
            break;
        case ForceMode::VelocityChange:
            state_->pendingDv += f;
            // The change is treated as an impulse of f * mass_, so the spin matches the one an
            // Impulse causing the same linear change would give.
            state_->pendingDw += r.getInvInertiaTensorWorld() * rel.cross(f * mass_);
            break;
    }
    if (!f.isZero()) r.activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!state_ || isKinematic_ || !Finite(torque)) return;
    btRigidBody& r = *state_->body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            r.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Bullet multiplies torque by the inverse inertia, so multiplying by the inertia here
            // leaves the requested angular acceleration.
            r.applyTorque(WorldInertia(r) * t);
            break;
        case ForceMode::Impulse:
            state_->pendingDw += r.getInvInertiaTensorWorld() * t;
            break;
        case ForceMode::VelocityChange:
            state_->pendingDw += t;
            break;
    }
    if (!t.isZero()) r.activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // Same rule as Bullet's, v + w x r, with r measured from the centre of mass: spin (0, 2, 0) at
    // offset (1, 0, 0) adds (0, 0, -2).
    if (!state_) return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
    const btRigidBody& r = *state_->body;
    // Despite its name, getVelocityInLocalPoint takes an offset in world axes from the centre of
    // mass.
    return FromBt(r.getVelocityInLocalPoint(ToBt(worldPoint) - r.getCenterOfMassPosition()));
}

Vector3 Rigidbody::GetRelativePointVelocity(Vector3 localPoint) const {
    return GetPointVelocity(transform()->TransformPoint(localPoint));
}

void Rigidbody::Sleep() {
    if (!state_ || isKinematic_) return;
    btRigidBody& r = *state_->body;
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
    // Gathered velocity changes and forces are dropped along with the velocities, or they would
    // still be waiting to move the body after it was put to sleep.
    state_->pendingDv.setZero();
    state_->pendingDw.setZero();
    r.clearForces();
    r.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (state_ && !isKinematic_) state_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // Kinematic bodies and those without a simulated body report false.
    return state_ && !isKinematic_ && !state_->body->isActive();
}

}  // namespace Engine
