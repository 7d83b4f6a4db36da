// Bullet's dynamic-tree broad phase with one change: when an object's box is put back into the tree,
// the fixed set's leaves it now overlaps come from the static ray grid instead of a walk down the
// fixed tree. A car is put back almost every step, and the fixed set holds hundreds of leaves. The
// grid hands the leaves over in the order the walk would meet them, so the pair cache sees the same
// pairs in the same order and every counter moves as in Bullet's own update. It also counts the
// changes to the fixed tree, so that the grid can keep each leaf's place in the walk between them.
#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

namespace {

void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

void ListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0])
        item->links[0]->links[1] = item->links[1];
    else
        list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

// Adds the pair of two overlapping leaves to the pair cache, as the broad phase's own collider does.
struct PairAdder : btDbvt::ICollide {
    btDbvtBroadphase& broadphase;
    explicit PairAdder(btDbvtBroadphase& b) : broadphase(b) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        if (a == b) return;
        broadphase.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data),
                                                   static_cast<btDbvtProxy*>(b->data));
        ++broadphase.m_newpairs;
    }
};

}  // namespace

void QvBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                           btDispatcher*) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool docollide = false;
    if (proxy->stage == STAGECOUNT) {
        // Fixed set to moving set.
        ++fixedTreeVersion_;
        m_sets[1].remove(proxy->leaf);
        proxy->leaf = m_sets[0].insert(aabb, proxy);
        docollide = true;
    } else {
        ++m_updates_call;
        if (Intersect(proxy->leaf->volume, aabb)) {
            // Moving: the leaf grows ahead of the motion and is put back only when the box leaves it.
            const btVector3 delta = aabbMin - proxy->m_aabbMin;
            btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * m_prediction);
            if (delta[0] < 0) velocity[0] = -velocity[0];
            if (delta[1] < 0) velocity[1] = -velocity[1];
            if (delta[2] < 0) velocity[2] = -velocity[2];
            if (m_sets[0].update(proxy->leaf, aabb, velocity, gDbvtMargin)) {
                ++m_updates_done;
                docollide = true;
            }
        } else {
            // Teleported.
            m_sets[0].update(proxy->leaf, aabb);
            ++m_updates_done;
            docollide = true;
        }
    }
    ListRemove(proxy, m_stageRoots[proxy->stage]);
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->stage = m_stageCurrent;
    ListAppend(proxy, m_stageRoots[m_stageCurrent]);
    if (!docollide) return;
    m_needcleanup = true;
    if (m_deferedcollide) return;
    PairAdder adder(*this);
    fixedLeaves_.clear();
    if (world_.FixedLeavesInBox(proxy->leaf->volume, fixedLeaves_)) {
        for (const btDbvtNode* leaf : fixedLeaves_) adder.Process(leaf, proxy->leaf);
    } else {
        m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy->leaf, adder);
    }
    m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy->leaf, adder);
}

// Bullet's pass moves settled leaves into the fixed set (its leaf count grows) and, while leaves
// have joined lately, reshapes the fixed tree a few nodes at a time (each reshaping step advances
// the tree's optimisation path); nothing else in the pass touches the fixed tree.
void QvBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    const int leaves = m_sets[1].m_leaves;
    const unsigned path = m_sets[1].m_opath;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    if (m_sets[1].m_leaves != leaves || m_sets[1].m_opath != path) ++fixedTreeVersion_;
}

void QvBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    if (static_cast<btDbvtProxy*>(absproxy)->stage == STAGECOUNT) ++fixedTreeVersion_;
    btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
}

void QvBroadphase::resetPool(btDispatcher* dispatcher) {
    ++fixedTreeVersion_;
    btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace Engine
