/*
 * Checks which cameras render, in which order, and what each of them draws. The tests build scenes
 * with the helpers in RenderTestUtil.h, step the runtime by whole frames and read the log that the
 * null backend keeps of the last one. Camera and renderer settings are changed between frames to
 * show that the next frame picks them up. The trail test at the end stands apart: it uses a
 * Runtime of its own with a long time step and looks at the trail's points instead of the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestUtil.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"

using namespace Engine;
using namespace RenderTest;
using Strings = std::vector<std::string>;

namespace {

// Holds the Runtime that the scenes live in; GoogleTest makes a new one for each test.
class RenderSystemTest : public ::testing::Test {
protected:
    Runtime rt;
};

TEST_F(RenderSystemTest, CullingMaskDecidesWhatEachCameraDraws) {
    Camera* world = MakeCamera("World");
    // Depth 1 places this camera after World, which has the default depth of 0.
    Camera* ui = MakeCamera("UI", 1);
    // Each bit of the mask stands for one layer. World takes all layers except 5 and UI takes only
    // 5, so Road on layer 9 goes to World and Hud to UI.
    world->cullingMask = LayerMask(~(1u << 5));
    ui->cullingMask = LayerMask::Of(5);
    MakeCube("Car", 10, 0);
    MakeCube("Road", 20, 9);
    MakeCube("Hud", 5, 5);

    rt.StepFrame();
    EXPECT_EQ(LastFrame().CamerasRendered(), (Strings{"World", "UI"}));
    EXPECT_EQ(LastFrame().RenderersDrawn("World"), (Strings{"Car", "Road"}));
    EXPECT_EQ(LastFrame().RenderersDrawn("UI"), (Strings{"Hud"}));

    // Hiding a layer while loading, as the camera manager does.
    world->cullingMask.value &= ~(1u << 9);
    // With bit 9 cleared, Road drops out in the very next frame while Car on layer 0 stays.
    rt.StepFrame();
    EXPECT_EQ(LastFrame().RenderersDrawn("World"), (Strings{"Car"}));
}

TEST_F(RenderSystemTest, BaseCamerasByDepthThenTheirOverlayStacks) {
    Camera* main = MakeCamera("Main", 0);
    Camera* minimap = MakeCamera("Minimap", -1);
    Camera* menu = MakeCamera("Menu");
    Camera* hud = MakeCamera("Hud");
    Camera* loose = MakeCamera("LooseOverlay");
    for (Camera* c : {menu, hud, loose}) c->renderType = CameraRenderType::Overlay;
    // The stack is given in the opposite order to the cameras' creation, so the expected Hud
    // before Menu shows that the order of the list counts.
    main->cameraStack = {hud, menu};
    minimap->targetTexture =
        std::make_shared<RenderTexture>(256, 256, 0, RenderTextureFormat::Default, "MinimapRT");

    // Minimap has depth -1 and so comes before Main at 0. An overlay has no place of its own in
    // that order; it follows its base camera.
    rt.StepFrame();
    // The overlay outside any stack never renders; overlays draw into their base's target.
    EXPECT_EQ(LastFrame().CamerasRendered(), (Strings{"Minimap", "Main", "Hud", "Menu"}));
    const auto& cams = LastFrame().cameras;
    EXPECT_EQ(cams[0].target, "MinimapRT");
    EXPECT_TRUE(cams[2].overlay);
    EXPECT_EQ(cams[2].base, "Main");
    EXPECT_EQ(cams[2].target, "CameraTarget");

    // A disabled overlay is skipped although it is still in the stack. At depth -2 Main now comes
    // before Minimap, and the rest of its stack moves with it.
    hud->SetEnabled(false);
    main->depth = -2;
    rt.StepFrame();
    EXPECT_EQ(LastFrame().CamerasRendered(), (Strings{"Main", "Menu", "Minimap"}));
}

TEST_F(RenderSystemTest, CameraEventsWrapEachCameraAndCanToggleFog) {
    Camera* main = MakeCamera("Main");
    Camera* menu = MakeCamera("Menu");
    menu->renderType = CameraRenderType::Overlay;
    main->cameraStack = {menu};
    RenderSettings::Get().fog = true;

    Strings log;
    auto& rs = RenderSystem::Get();
    // Like the menu camera's controller: no fog while the menu camera draws.
    bool savedFog = false;
    // Add returns a handle, which Remove needs later to take this handler off again.
    auto begin = rs.beginCameraRendering.Add([&](Camera& c) {
        // The entry is written before fog is switched off, which is why the log says "begin Menu
        // fog" with fog still on.
        log.push_back("begin " + c.gameObject()->name + (RenderSettings::Get().fog ? " fog" : ""));
        if (&c == menu) {
            savedFog = RenderSettings::Get().fog;
            RenderSettings::Get().fog = false;
        }
    });
    auto end = rs.endCameraRendering.Add([&](Camera& c) {
        // Logged before fog is restored, so "end Menu" shows that the setting held for as long as
        // the menu camera was drawing.
        log.push_back("end " + c.gameObject()->name + (RenderSettings::Get().fog ? " fog" : ""));
        if (&c == menu) RenderSettings::Get().fog = savedFog;
    });
    rt.StepFrame();
    // Main has ended before Menu begins: the pairs of a base camera and its overlay follow one
    // another and do not nest.
    EXPECT_EQ(log, (Strings{"begin Main fog", "end Main fog", "begin Menu fog", "end Menu"}));
    EXPECT_TRUE(RenderSettings::Get().fog);

    // The handlers refer to local variables of this test, so they must be gone before those go out
    // of scope. The extra frame then shows that removed handlers are no longer called.
    rs.beginCameraRendering.Remove(begin);
    rs.endCameraRendering.Remove(end);
    log.clear();
    rt.StepFrame();
    EXPECT_TRUE(log.empty());
}

// Each cube below except Visible fails for one reason of its own: position, distance, disabled
// component, inactive object, shadow-only mode or missing mesh.
TEST_F(RenderSystemTest, OnlyEnabledRenderersWithGeometryInViewAreDrawn) {
    MakeCamera("Cam");
    MakeCube("Visible", 10);
    MakeCube("Behind", -10);
    MakeCube("TooFar", 2000);
    MakeCube("Disabled", 10)->SetEnabled(false);
    MakeCube("Inactive", 10)->gameObject()->SetActive(false);
    MakeCube("ShadowOnly", 10)->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
    MakeCube("NoMesh", 10)->GetComponent<MeshFilter>()->sharedMesh = nullptr;
    // A line has no mesh filter but brings its own geometry. At z = 5 it is nearer than the cube
    // at 10 and is drawn first.
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 5}, {1, 0, 5}});

    rt.StepFrame();
    EXPECT_EQ(LastFrame().RenderersDrawn("Cam"), (Strings{"Line", "Visible"}));  // near to far
    EXPECT_TRUE(GameObject::Find("Visible")->GetComponent<MeshRenderer>()->isVisible());
    EXPECT_FALSE(GameObject::Find("Behind")->GetComponent<MeshRenderer>()->isVisible());

    // With culling off, the cube behind the camera is drawn too, so it was its position alone that
    // kept it out before.
    RenderSystem::Get().frustumCulling = false;
    rt.StepFrame();
    EXPECT_TRUE(LastFrame().Drew("Cam", "Behind"));
}

TEST_F(RenderSystemTest, DrawOrderOpaqueNearToFarThenTransparentFarToNear) {
    MakeCamera("Cam");
    auto opaque = std::make_shared<Material>("Lit");
    auto glass = std::make_shared<Material>("Glass");
    // A queue of 3000 makes the material transparent for sorting; the opaque one keeps its default
    // queue.
    glass->SetRenderQueue(3000);
    // The cubes are created in an order that differs from the expected one, so creation order
    // cannot make the test pass.
    MakeCube("FarGlass", 30, 0, glass);
    MakeCube("Far", 30, 0, opaque);
    MakeCube("NearGlass", 5, 0, glass);
    MakeCube("Near", 5, 0, opaque);
    rt.StepFrame();
    // Transparent surfaces blend over what is already in the target, so the farther one has to be
    // there first.
    EXPECT_EQ(LastFrame().RenderersDrawn("Cam"), (Strings{"Near", "Far", "FarGlass", "NearGlass"}));
}

// The ground under everything: its centre is nearer than the cube standing on it, but it is drawn
// after the cube, so that the cube's pixels are not shaded twice.
TEST_F(RenderSystemTest, ABigOpaqueObjectIsDrawnAfterTheSmallerOnesInFrontOfIt) {
    MakeCamera("Cam");
    MakeCube("Cube", 12);
    MeshRenderer* ground = MakeCube("Ground", 8);
    ground->transform()->SetLocalScale({200, 1, 200});
    // The centre is about 8 m from the camera and the cube's is 12 m away, so sorting by centres
    // alone would put the ground first. The top of the ground is at y = -0.5, level with the
    // underside of the cube.
    ground->transform()->SetPosition({0, -1, 8});
    rt.StepFrame();
    EXPECT_EQ(LastFrame().RenderersDrawn("Cam"), (Strings{"Cube", "Ground"}));
}

TEST_F(RenderSystemTest, ClearFollowsClearFlagsAndCameraRenderDrawsAtOnce) {
    Camera* cam = MakeCamera("Decal");
    // Disabled cameras are left out of the normal frame, which the first step confirms with an
    // empty camera list.
    cam->SetEnabled(false);
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::clear();
    auto rt512 = std::make_shared<RenderTexture>(512, 512, 16, RenderTextureFormat::ARGB32, "WindowDecals");
    cam->targetTexture = rt512;
    MakeCube("Text", 3);

    rt.StepFrame();
    EXPECT_TRUE(LastFrame().cameras.empty());

    // A disabled camera renders one picture on request, as the window decal does.
    cam->Render();
    // The picture asked for between frames appears in the log of the next completed frame, so a
    // step is needed before the log can be read.
    rt.StepFrame();
    ASSERT_EQ(LastFrame().CamerasRendered(), (Strings{"Decal"}));
    EXPECT_EQ(LastFrame().cameras[0].target, "WindowDecals");
    EXPECT_TRUE(LastFrame().Drew("Decal", "Text"));
    bool cleared = false;
    // Looks for an entry that starts with this text, whatever details follow it. Depth is cleared
    // along with colour although the flags say SolidColor.
    for (auto& e : LastFrame().events) cleared |= e.rfind("clear WindowDecals color+depth", 0) == 0;
    EXPECT_TRUE(cleared);
}

TEST(TrailRendererTest, KeepsPointsForItsTime) {
    // Every frame of this runtime lasts 0.25 s, which makes the age of each point a simple
    // multiple.
    Runtime r2{nullptr, RuntimeSettings{0.02f, 0.25}};
    GameObject* go = GameObject::Create("Trail");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.6f;
    // One point per frame, at x = 0, 1, 2 and 3. When the loop ends they are 0.75, 0.5, 0.25 and 0
    // s old, and the trail keeps 0.6 s.
    for (int i = 0; i < 4; ++i) {
        go->transform()->SetPosition({static_cast<float>(i), 0, 0});
        r2.StepFrame();
    }
    // Points at x = 1, 2, 3 are at most 0.5 s old; x = 0 is 0.75 s old.
    ASSERT_EQ(trail->positionCount(), 3);
    EXPECT_EQ(trail->GetPosition(0), Vector3(1, 0, 0));
    // One more frame makes the point at x = 1 0.75 s old, so it goes; those at x = 2 and 3 remain.
    r2.StepFrame();  // not moved: no new point
    EXPECT_EQ(trail->positionCount(), 2);
}

}  // namespace
