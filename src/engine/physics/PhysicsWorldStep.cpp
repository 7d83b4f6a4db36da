// The physics world's step and write-back: poses read from and written to the transforms, the
// fixed step with its velocity changes and limits, and the results written back to the objects.
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace Engine {

namespace {

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Scales the whole vector so the spin axis is kept: w = (6, 8, 0) has length 10, and with maxSpeed
// 5 it becomes (3, 4, 0). The zero test prevents a division by zero if maxSpeed is negative and
// the body is not spinning.
void ClampAngular(btRigidBody& r, float maxSpeed) {
    btVector3 w = r.getAngularVelocity();
    float len = w.length();
    if (len > maxSpeed && len > 0.0f) r.setAngularVelocity(w * (maxSpeed / len));
}

// The origin and each basis row must differ by no more than 1e-6 in length. Both sides are
// compared squared, which avoids the square roots.
bool NearlyEqual(const btTransform& a, const btTransform& b) {
    const float eps = 1e-6f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    for (int i = 0; i < 3; ++i)
        if ((a.getBasis()[i] - b.getBasis()[i]).length2() > eps * eps) return false;
    return true;
}

}  // namespace

// Computes the pose from the collider's Transform, whereas ColliderWorldTransform reads back what
// Bullet currently holds. The two can differ until the transforms are synced.
btTransform ColliderShapePose(const ColliderState& s) {
    return PhysicsWorldImpl::PoseOf(s.collider->transform()) * s.offset;
}

// A collider with its own collision object reports that object's pose; one that is part of a
// body's compound shape combines the body's pose with its child transform. On false, out is left
// unwritten.
bool ColliderWorldTransform(const ColliderState& s, btTransform& out) {
    if (!s.shape) return false;
    if (s.object) {
        out = s.object->getWorldTransform();
        return true;
    }
    if (s.body && s.body->inWorld && s.childIndex >= 0 &&
        s.childIndex < s.body->compound->getNumChildShapes()) {
        out = s.body->body->getWorldTransform() * s.body->compound->getChildTransform(s.childIndex);
        return true;
    }
    return false;
}

// ---- poses ----

btTransform PhysicsWorldImpl::PoseOf(const Transform* t) {
    return btTransform(ToBt(t->rotation()), ToBt(t->position()));
}

// Bullet places a body at its centre of mass, so the object's pose is found by stepping back by
// com in the body's own axes. Without rotation, com (0, 1, 0) and a Bullet origin of (0, 5, 0)
// give (0, 4, 0). SetBodyPose applies the inverse.
btTransform PhysicsWorldImpl::BodyPose(const BodyState& b) const {
    return b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -b.com);
}

void PhysicsWorldImpl::SetBodyPose(BodyState& b, const btTransform& pose, bool teleport) {
    const btTransform t = pose * btTransform(btQuaternion::getIdentity(), b.com);
    b.body->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the difference between the interpolation
    // transform and the world transform. Leaving the old one in place yields that velocity;
    // overwriting it makes the move an instant jump.
    if (teleport) b.body->setInterpolationWorldTransform(t);
    if (b.inWorld) {
        world->updateSingleAabb(b.body.get());
        if (!b.kinematicInWorld) b.body->activate(true);
    }
    FollowBody(b);
}

// Triggers are separate collision objects that Bullet does not move with the body, so each is
// placed again from the body pose, its local pose and its shape offset. Until the body is placed,
// the Transform supplies the pose.
void PhysicsWorldImpl::FollowBody(BodyState& b) {
    if (b.triggers.empty()) return;
    const btTransform bodyPose = b.placed ? BodyPose(b) : PoseOf(b.rb->transform());
    for (ColliderState* c : b.triggers) {
        if (!c->object) continue;
        btTransform t = bodyPose * c->localInBody * c->offset;
        c->object->setWorldTransform(t);
        if (c->objectInWorld) world->updateSingleAabb(c->object.get());
    }
}

// Only marks what has to be redone; the rebuilding is left to Flush through structureDirty. A new
// scale or mesh calls for a new shape, a different owning body for a new placement. A layer change
// is dealt with on the spot and does not count as structural, so the result can still be false.
bool PhysicsWorldImpl::CheckColliderChanges(ColliderState& s) {
    Collider& c = *s.collider;
    const Transform* t = c.transform();
    const int layer = c.gameObject()->layer();
    if (layer != s.layer) {
        s.layer = layer;
        CleanPairs(s.object ? s.object.get() : (s.body ? s.body->body.get() : nullptr));
    }
    bool structural = false;
    if (!(t->lossyScale() == s.builtScale)) {
        s.needsShape = true;
        structural = true;
    }
    if (FindBody(t) != s.body) {
        s.needsPlacement = true;
        structural = true;
    }
    if (s.isMesh) {
        const MeshPtr& mesh = static_cast<const MeshCollider&>(c).sharedMesh();
        if (mesh.get() != s.builtMesh || (mesh && mesh->version() != s.builtMeshVersion)) {
            s.needsShape = true;
            structural = true;
        }
    }
    if (structural) structureDirty = true;
    return structural;
}

// Static colliders follow their transforms. Their transforms (and ancestors) are watched, so
// the whole list is checked only in a step after one of them or a mesh changed.
void PhysicsWorldImpl::SyncStaticColliders() {
    const unsigned poseEpoch = Transform::watchedPoseEpoch();
    const unsigned meshEpoch = Mesh::editEpoch();
    if (poseEpoch == staticPoseEpoch && meshEpoch == staticMeshEpoch) return;
    staticPoseEpoch = poseEpoch;
    staticMeshEpoch = meshEpoch;
    for (auto& sp : colliders) {
        ColliderState& s = *sp;
        if (s.body || !s.object) continue;  // body parts move with their body
        const Transform* t = s.collider->transform();
        const unsigned v = t->poseVersion();
        bool meshEdited = false;
        if (s.isMesh) {
            const MeshPtr& mesh = static_cast<const MeshCollider&>(*s.collider).sharedMesh();
            meshEdited = mesh && mesh->version() != s.builtMeshVersion;
        }
        // The epochs only tell that something changed somewhere; the versions pick out the
        // colliders actually affected.
        if (v == s.poseVersion && !meshEdited) continue;
        s.poseVersion = v;
        if (CheckColliderChanges(s)) continue;  // rebuilt by the flush below
        const btTransform pose = ColliderShapePose(s);
        s.object->setWorldTransform(pose);
        s.object->setInterpolationWorldTransform(pose);
        world->updateSingleAabb(s.object.get());
    }
}

void PhysicsWorldImpl::SyncTransforms() {
    // Pending structural work goes first, so the loops below see current bodies and shapes. The
    // flush at the end handles what the checks themselves discover.
    Flush();
    SyncStaticColliders();
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        if (!b.inWorld) continue;
        Transform* t = b.rb->transform();
        const unsigned v = t->poseVersion();
        bool moved = false;
        if (v != b.poseVersion) {
            b.poseVersion = v;
            // A kinematic body follows its transform with the velocity of the motion; a dynamic one
            // is teleported.
            SetBodyPose(b, PoseOf(t), !b.kinematicInWorld);
            moved = true;
        }
        // Handled after transform edits, so a requested target wins over them. A target with only
        // a position keeps the current rotation, and the reverse.
        if (b.movePosition || b.moveRotation) {
            btTransform pose = BodyPose(b);
            if (b.movePosition) pose.setOrigin(b.moveTargetPosition);
            if (b.moveRotation) pose.setRotation(b.moveTargetRotation);
            b.movePosition = b.moveRotation = false;
            SetBodyPose(b, pose, !b.kinematicInWorld);
            t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
            // Writing the Transform raises its version; storing the new one keeps the next sync
            // from taking this write for an outside edit and teleporting the body.
            b.poseVersion = t->poseVersion();
            moved = true;
        }
        bool massDirty = false;
        bool ridersMoved = false;
        // Taken after the moves above, so local poses are relative to the final body pose. With
        // the body at x = 3 and a part at x = 5 the local x is 2, and it stays 2 when both shift
        // by 10. NearlyEqual absorbs the rounding.
        const btTransform inv = PoseOf(t).inverse();
        auto checkPart = [&](ColliderState& c, bool& changed) {
            const Transform* ct = c.collider->transform();
            const unsigned cv = ct->poseVersion();
            bool meshEdited = false;
            if (c.isMesh) {
                const MeshPtr& mesh = static_cast<const MeshCollider&>(*c.collider).sharedMesh();
                meshEdited = mesh && mesh->version() != c.builtMeshVersion;
            }
            if (cv == c.poseVersion && !meshEdited) return;
            c.poseVersion = cv;
            if (CheckColliderChanges(c)) return;
            btTransform local = inv * PoseOf(ct);
            if (!NearlyEqual(local, c.localInBody)) {
                c.localInBody = local;
                changed = true;
            }
        };
        // Solid parts affect the mass distribution when they shift, so they lead to RefreshMass;
        // triggers carry no mass and are tracked separately.
        for (ColliderState* c : b.children) checkPart(*c, massDirty);
        for (ColliderState* c : b.triggers) checkPart(*c, ridersMoved);
        if (massDirty) RefreshMass(b);
        if (!moved && (massDirty || ridersMoved)) FollowBody(b);
    }
    if (structureDirty) Flush();
}

// ---- step ----

void PhysicsWorldImpl::Step(float dt) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative steps.
    // The stepping flag turns away nested calls.
    if (!(dt > 0.0f) || !std::isfinite(dt) || stepping) return;
    stepping = true;
    SyncTransforms();
    PrepareBodies(dt);
    for (auto& b : bodies) {
        if (!b->inWorld || b->wheels.empty()) continue;
        UpdateSprungMasses(*b);
        PrepareWheelRays(*b);
        for (WheelState* w : b->wheels) SimulateWheel(*w, dt);
        rayCandidates.active = false;
    }
    // Objects that stayed put since the last step settle into the broad phase's fixed set in this one.
    settling.clear();
    for (btDbvtProxy* p =
             broadphase->m_stageRoots[(broadphase->m_stageCurrent + 1) % btDbvtBroadphase::STAGECOUNT];
         p; p = p->links[1])
        settling.push_back(p);
    // With the fixed step equal to dt and one substep allowed, Bullet simulates exactly dt and
    // carries no remainder over.
    world->stepSimulation(dt, 1, dt);
    if (!settling.empty()) NoteSettledProxies(settling);
    WriteBack();
    // Bring the broad phase up to date with the new poses so queries after the step are exact: only
    // the bodies that were awake can have moved (their triggers followed them in the write-back).
    for (BodyState* b : writebackOrder)
        if (b->inWorld && b->activeBeforeStep && !b->kinematicInWorld) world->updateSingleAabb(b->body.get());
    stepping = false;
    ProcessContacts();
}

void PhysicsWorldImpl::PrepareBodies(float dt) {
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        if (!b.inWorld) continue;
        btRigidBody& r = *b.body;
        if (b.kinematicInWorld) {
            b.activeBeforeStep = false;
            b.pendingDv.setZero();
            b.pendingDw.setZero();
            continue;
        }
        const Rigidbody& rb = *b.rb;
        // Velocity changes are applied before the activity test below, so a sleeping body that
        // receives one is awake for this step. The linear and angular factors remove the change on
        // locked axes.
        if (!b.pendingDv.isZero() || !b.pendingDw.isZero()) {
            r.setLinearVelocity(r.getLinearVelocity() + b.pendingDv * r.getLinearFactor());
            r.setAngularVelocity(r.getAngularVelocity() + b.pendingDw * r.getAngularFactor());
            r.activate(true);
            b.pendingDv.setZero();
            b.pendingDw.setZero();
        }
        b.activeBeforeStep = r.isActive();
        if (b.activeBeforeStep) {
            // Dividing by 1 + dt * drag slows the body without ever reversing it for non-negative
            // drag: dt 0.02 and drag 100 leave a third of the speed, where multiplying by 1 - dt *
            // drag would give -1.
            r.setLinearVelocity(r.getLinearVelocity() * (1.0f / (1.0f + dt * rb.drag_)));
            r.setAngularVelocity(r.getAngularVelocity() * (1.0f / (1.0f + dt * rb.angularDrag_)));
            ClampAngular(r, rb.maxAngularVelocity_);
        }
        b.preStepVelocity = r.getLinearVelocity();
    }
}

void PhysicsWorldImpl::WriteBack() {
    for (BodyState* bp : writebackOrder) {
        BodyState& b = *bp;
        if (!b.inWorld) continue;
        if (b.kinematicInWorld) {
            b.preStepVelocity = b.body->getLinearVelocity();  // the velocity of this step's motion
            continue;
        }
        if (!b.activeBeforeStep) continue;
        btRigidBody& r = *b.body;
        // Limited a second time because the solver may have added spin since PrepareBodies.
        ClampAngular(r, b.rb->maxAngularVelocity_);
        const btTransform pose = BodyPose(b);
        if (!Finite(pose.getOrigin())) continue;  // never write a poisoned pose into the scene
        Transform* t = b.rb->transform();
        t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b.poseVersion = t->poseVersion();
        // Moving the body's Transform also changes the pose versions of colliders beneath it.
        // Recording them here spares the next sync from checking parts that only rode along.
        for (ColliderState* c : b.children) c->poseVersion = c->collider->transform()->poseVersion();
        for (ColliderState* c : b.triggers) c->poseVersion = c->collider->transform()->poseVersion();
        FollowBody(b);
    }
}

// Splits the body's mass evenly: mass 1200 on four wheels gives 300 each. Step calls this before
// SimulateWheel, so the shares are current. Kinematic bodies give their wheels zero.
void PhysicsWorldImpl::UpdateSprungMasses(BodyState& b) {
    const float share =
        b.wheels.empty() || b.kinematicInWorld ? 0.0f : b.rb->mass_ / static_cast<float>(b.wheels.size());
    for (WheelState* w : b.wheels) w->wheel->sprungMass_ = share;
}

}  // namespace Engine
