// Bullet's world with its per-step loops limited to the objects that can move (see
// PhysicsWorldImpl.h). A track has hundreds of static colliders and a handful of bodies.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

namespace {

// Bullet's island passes, run over the movers only. Static objects keep the island tag, companion
// and hit fraction the full passes give them; those are set by a full pass after each change of
// the world's objects.
class QvIslandManager : public btSimulationIslandManager {
public:
    explicit QvIslandManager(QvDynamicsWorld& world) : world_(world) {}

    void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override {
        if (world_.islandsNeedFullPass) {
            btSimulationIslandManager::updateActivationState(colWorld, dispatcher);
            return;
        }
        int index = 0;
        for (btCollisionObject* o : world_.movers()) {
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(btScalar(1.));
        }
        initUnionFind(index);
        findUnions(dispatcher, colWorld);
    }

    void storeIslandActivationState(btCollisionWorld* colWorld) override {
        if (world_.islandsNeedFullPass) {
            btSimulationIslandManager::storeIslandActivationState(colWorld);
            world_.islandsNeedFullPass = false;
            return;
        }
        int index = 0;
        for (btCollisionObject* o : world_.movers()) {
            if (!o->isStaticOrKinematicObject()) {
                o->setIslandTag(getUnionFind().find(index));
                getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
                o->setCompanionId(-1);
                ++index;
            } else {
                o->setIslandTag(-1);
                o->setCompanionId(-2);
            }
        }
    }

private:
    QvDynamicsWorld& world_;
};

}  // namespace

QvDynamicsWorld::QvDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                 btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // Replaced the way the base class frees it.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    void* memory = btAlignedAlloc(sizeof(QvIslandManager), 16);
    m_islandManager = new (memory) QvIslandManager(*this);
    m_ownsIslandManager = true;
}

void QvDynamicsWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
    moversDirty_ = islandsNeedFullPass = true;
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
}

void QvDynamicsWorld::removeCollisionObject(btCollisionObject* o) {
    moversDirty_ = islandsNeedFullPass = objectsRemoved = true;
    btDiscreteDynamicsWorld::removeCollisionObject(o);
}

void QvDynamicsWorld::addRigidBody(btRigidBody* body) {
    moversDirty_ = islandsNeedFullPass = true;
    btDiscreteDynamicsWorld::addRigidBody(body);
}

void QvDynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    moversDirty_ = islandsNeedFullPass = true;
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}

void QvDynamicsWorld::removeRigidBody(btRigidBody* body) {
    moversDirty_ = islandsNeedFullPass = objectsRemoved = true;
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

const std::vector<btCollisionObject*>& QvDynamicsWorld::movers() {
    if (moversDirty_) {
        movers_.clear();
        // Bodies whatever their flags say now (a body's mass can change while it is in the world).
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (btRigidBody::upcast(o) || !(o->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT))
                movers_.push_back(o);
        }
        moversDirty_ = false;
    }
    return movers_;
}

void QvDynamicsWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    for (btCollisionObject* o : movers())
        if (o->isActive()) updateSingleAabb(o);
}

void QvDynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (btCollisionObject* o : movers()) {
        btRigidBody* body = btRigidBody::upcast(o);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

}  // namespace Engine
