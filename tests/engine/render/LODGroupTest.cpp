/*
 * Checks which of two cubes a level-of-detail group lets the camera draw as its share of the
 * view's height shrinks, then with a forced level and with the group switched off.
 */
#include "engine/render/LODGroup.h"

#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "engine/core/Transform.h"

namespace {

using namespace Engine;

TEST(LODGroupTest, TheCameraDrawsTheLevelItsScreenHeightChooses) {
    Runtime rt;
    Camera* cam = RenderTest::MakeCamera("Cam");
    cam->fieldOfView = 60.0f;
    GameObject* root = GameObject::Create("Tree");
    auto* group = root->AddComponent<LODGroup>();
    group->size = 2.0f;
    MeshRenderer* high = RenderTest::MakeCube("High");
    MeshRenderer* low = RenderTest::MakeCube("Low");
    group->lods = {{0.3f, {high}}, {0.05f, {low}}};
    // A 2 m group fills 2 / (2 d tan 30 deg) of the view's height at distance d.
    struct Case {
        float distance;
        bool high, low;
    };
    // The share is about 1.73 / d: 0.87 at 2 m is above 0.3 and picks the first level, 0.17 at 10
    // m is above 0.05 and picks the second, and 0.043 at 40 m is below both, so neither is drawn.
    for (const Case& c : {Case{2.0f, true, false}, Case{10.0f, false, true}, Case{40.0f, false, false}}) {
        SCOPED_TRACE(c.distance);
        root->transform()->SetPosition({0, 0, c.distance});
        high->transform()->SetPosition({0, 0, c.distance});
        low->transform()->SetPosition({0, 0, c.distance});
        rt.RunFrames(1);
        EXPECT_EQ(RenderTest::LastFrame().Drew("Cam", "High"), c.high);
        EXPECT_EQ(RenderTest::LastFrame().Drew("Cam", "Low"), c.low);
    }
    // The objects are still at 40 m, where the height alone would draw nothing, so the forced
    // level has to override it. A disabled group hides nothing, even with the level still forced.
    group->forcedLevel = 0;
    rt.RunFrames(1);
    EXPECT_TRUE(RenderTest::LastFrame().Drew("Cam", "High"));
    group->SetEnabled(false);
    rt.RunFrames(1);
    EXPECT_TRUE(RenderTest::LastFrame().Drew("Cam", "Low"));
}

}  // namespace
