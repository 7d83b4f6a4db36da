// The broad phase's fixed set read through the static ray grid must give the leaves Bullet's own
// tree walk gives, in its order: the pair cache and the casts depend on that order.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PhysicsTestUtil.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

using namespace Engine;
using namespace Engine::PhysicsTest;

namespace {

class BroadphaseTest : public PhysicsFixture {};

// The fixed-set leaves Bullet's walk meets for `box`, as the broad phase walks for a moved object.
std::vector<const btDbvtNode*> WalkFixedSet(btDbvtBroadphase& bp, const btDbvtAabbMm& box) {
    struct Collect : btDbvt::ICollide {
        std::vector<const btDbvtNode*> leaves;
        void Process(const btDbvtNode* a, const btDbvtNode*) override { leaves.push_back(a); }
    } collect;
    btDbvt probe;
    const btDbvtNode* leaf = probe.insert(box, nullptr);
    bp.m_sets[1].collideTTpersistentStack(bp.m_sets[1].m_root, leaf, collect);
    probe.clear();
    return collect.leaves;
}

TEST_F(BroadphaseTest, FixedLeavesNearMovingObjectsComeInTheTreeWalksOrder) {
    // Boxes strewn over a field, overlapping one another; bodies fly and slide across them while
    // static boxes move, settle again, go and come.
    SeededRange next(99u);
    StaticBox("Floor", {0, -1, 0}, {300, 2, 300});
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 200; ++i)
        boxes.push_back(StaticBox("Box" + std::to_string(i), {next(-60, 60), next(0, 2), next(-60, 60)},
                                  {next(1, 9), next(0.5f, 3), next(1, 9)}));
    for (int i = 0; i < 8; ++i) {
        Rigidbody* rb = DynamicBox("Body" + std::to_string(i), {next(-50, 50), 6, next(-50, 50)}, {2, 1, 4});
        rb->AddForce({next(-15, 15), 2, next(-15, 15)}, ForceMode::VelocityChange);
    }
    PhysicsWorldImpl& impl = rt.GetSystem<PhysicsWorld>().impl();
    btDbvtBroadphase& bp = *impl.broadphase;

    int compared = 0, several = 0;
    for (int frame = 0; frame < 120; ++frame) {
        if (frame % 20 == 5)
            for (int i = 0; i < 6; ++i)
                boxes[static_cast<size_t>(frame + i)]->transform()->SetPosition(
                    {next(-60, 60), next(0, 2), next(-60, 60)});
        if (frame == 50) {
            for (int i = 0; i < 5; ++i) DestroyImmediate(boxes[static_cast<size_t>(150 + i)]);
            for (int i = 0; i < 5; ++i)
                StaticBox("New" + std::to_string(i), {next(-60, 60), 1, next(-60, 60)}, {5, 2, 5});
        }
        rt.RunFrames(1);
        for (int stage = 0; stage < btDbvtBroadphase::STAGECOUNT; ++stage)
            for (btDbvtProxy* p = bp.m_stageRoots[stage]; p; p = p->links[1]) {
                const std::vector<const btDbvtNode*> expected = WalkFixedSet(bp, p->leaf->volume);
                std::vector<const btDbvtNode*> got;
                ASSERT_TRUE(impl.FixedLeavesInBox(p->leaf->volume, got)) << "frame " << frame;
                ASSERT_EQ(got, expected) << "frame " << frame;
                ++compared;
                several += expected.size() > 2;
            }
    }
    EXPECT_GT(compared, 1000);
    EXPECT_GT(several, 200);
}

}  // namespace
