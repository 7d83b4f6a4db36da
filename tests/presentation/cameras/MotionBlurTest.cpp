// The motion blur pass drawn offscreen: at speed it changes the picture, still it does not, the
// overlay camera is never blurred, and each camera keeps its own last view-projection.
#include <gtest/gtest.h>

#include <memory>

#include "core/variables/FloatVariable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "presentation/cameras/MotionBlur.h"
#include "support/GlOffscreen.h"

namespace {

using namespace Engine;
using Pellucor::Quarnvane::FloatVariable;
using Pellucor::Quarnvane::Rendering::CustomMotionBlurFeature;
using Pellucor::Quarnvane::Rendering::CustomMotionBlurRenderPass;

// Draws a small scene offscreen twice, with the motion blur feature off and then on, and counts
// the pixels that differ. The speed variable shared with the feature decides whether the pass
// draws, and the pass's own frame counter and remembered matrices tell which cameras it handled.
// Both runs must start from the same camera pose, or the pictures would differ through movement
// alone.
constexpr int kSize = 96;

class GlMotionBlurTest : public TestSupport::GlOffscreenTest {
protected:
    GlMotionBlurTest() : GlOffscreenTest(kSize, kSize) {}

    void SetUp() override {
        GlOffscreenTest::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be checked here
        // before the render system is used.
        if (IsSkipped()) return;
        speed = std::make_shared<FloatVariable>();
        blur = RenderSystem::Get().pipeline().AddFeature<CustomMotionBlurFeature>();
        blur->settings.material = CustomMotionBlurFeature::DefaultMaterial();
        // The feature gets a bare pointer, so the member must keep the variable alive; tests
        // change the speed by writing its value.
        blur->settings.TargetSpeed = speed.get();
        blur->settings.useCameraMotion = true;
        blur->settings.blurDist = 0.05f;
        // A road of alternating posts: sharp edges all over the picture.
        for (int i = 0; i < 40; ++i) {
            const float side = i % 2 ? 3.0f : -3.0f;
            Object(Primitives::Box({1, 3, 1}), i % 4 < 2 ? Color{1, 0.9f, 0.1f, 1} : Color{0.1f, 0.2f, 1, 1},
                   {side, 1.5f, 4.0f * static_cast<float>(i / 2)}, 0);
        }
        camera = MakeCamera("Camera");
    }

    static Camera* MakeCamera(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({0, 1.5f, -4});
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = {0.2f, 0.6f, 0.3f, 1};
        return cam;
    }
    // The unlit shader keeps an object's colour free of lighting, which lets a test find the
    // object again by its exact pixel values.
    static void Object(MeshPtr mesh, Color colour, Vector3 at, int layer) {
        GameObject* go = GameObject::Create("Object");
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto material = std::make_shared<Material>(std::string("Unlit/Color"));
        material->SetColor(colour);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }

    // Two frames with the camera driving forward 1 m per frame, blur on or off.
    std::vector<std::vector<Color32>> TwoFrames(bool blurOn, float moveEachFrame) {
        blur->SetActive(blurOn);
        camera->transform()->SetPosition({0, 1.5f, -4});
        std::vector<std::vector<Color32>> frames;
        for (int i = 0; i < 2; ++i) {
            frames.push_back(Frame());
            camera->transform()->SetPosition(camera->transform()->position() + Vector3{0, 0, moveEachFrame});
        }
        return frames;
    }
    // Alpha is ignored. The second picture must be at least as large as the first, whose size sets
    // the loop.
    static int Differing(const std::vector<Color32>& a, const std::vector<Color32>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) ++n;
        return n;
    }

    std::shared_ptr<FloatVariable> speed;
    CustomMotionBlurFeature* blur = nullptr;
    Camera* camera = nullptr;
};

// The rows fit (speed - maxSpeed) / (minSpeed - maxSpeed), held between 0 and 1: 30 within 15 to
// 40 gives 15 / 25 = 0.6, and 60 with limits 0 and 25 stops at 1. So maxSpeed is where the blur
// starts and minSpeed where it is full. Equal limits give 0 instead of a division by zero.
TEST(MotionBlurVisibilityTest, FromTheSpeedBetweenTheTwoLimits) {
    struct Case {
        float speed, minSpeed, maxSpeed, visibility;
    };
    for (Case c : {Case{0, 25, 0, 0}, Case{12.5f, 25, 0, 0.5f}, Case{25, 25, 0, 1}, Case{60, 25, 0, 1},
                   Case{30, 40, 15, 0.6f}, Case{10, 10, 10, 0}})
        EXPECT_FLOAT_EQ(CustomMotionBlurRenderPass::Visibility(c.speed, c.minSpeed, c.maxSpeed), c.visibility)
            << c.speed << " in " << c.maxSpeed << ".." << c.minSpeed;
}

TEST_F(GlMotionBlurTest, AtSpeedTheFramesDifferFromTheUnblurredOnes) {
    speed->value = 40.0f;
    const auto plain = TwoFrames(false, 1.0f);
    const auto blurred = TwoFrames(true, 1.0f);
    // The threshold is 9216 / 50, so more than 184 pixels, about 2 % of the picture, must change
    // in each frame.
    for (int i = 0; i < 2; ++i)
        EXPECT_GT(Differing(plain[i], blurred[i]), kSize * kSize / 50) << "frame " << i;
    // The run with the feature off adds nothing to the count.
    EXPECT_EQ(blur->renderPass()->drawnFrames(), 2);
}

TEST_F(GlMotionBlurTest, AStillFrameIsTheSameWithAndWithoutThePass) {
    speed->value = 0.0f;
    const auto plain = TwoFrames(false, 0.0f);
    const auto withPass = TwoFrames(true, 0.0f);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Differing(plain[i], withPass[i]), 0) << "frame " << i;
    // Identical pictures alone could come from a blur of no width; the zero count shows that the
    // pass did not draw at all.
    EXPECT_EQ(blur->renderPass()->drawnFrames(), 0);
}

// Sets up four cameras of three kinds under one pass, to show that it picks its cameras by kind
// and keeps their matrices apart.
TEST_F(GlMotionBlurTest, OnlyScreenCamerasAreBlurredAndEachKeepsItsOwnMotion) {
    speed->value = 40.0f;
    // A magenta block near the edge, seen only by the overlay camera.
    Object(Primitives::Box({0.6f, 0.6f, 0.6f}), {1, 0, 1, 1}, {-0.9f, 2.2f, -2.0f}, 9);
    // The main camera sees the posts on layer 0 and the overlay sees layer 9, so magenta can reach
    // the screen through the overlay alone.
    camera->cullingMask = LayerMask::Of(0);
    Camera* overlay = MakeCamera("Overlay");
    overlay->renderType = CameraRenderType::Overlay;
    overlay->cullingMask = LayerMask::Of(9);
    camera->cameraStack.push_back(overlay);
    // A second base camera on the screen, looking from elsewhere, drawn first (the main camera
    // then clears over it).
    Camera* corner = MakeCamera("Corner");
    corner->transform()->SetPosition({20, 10, -30});
    corner->depth = -1;
    corner->cullingMask = LayerMask::Of(0);
    // A camera into a texture (a menu picture): never blurred.
    Camera* pictured = MakeCamera("Pictured");
    pictured->cullingMask = LayerMask::Of(0);
    pictured->targetTexture =
        std::make_shared<RenderTexture>(32, 32, 24, RenderTextureFormat::Default, "Pictured");

    const auto plain = TwoFrames(false, 1.0f);
    const auto blurred = TwoFrames(true, 1.0f);
    int magenta = 0;
    for (size_t i = 0; i < plain[1].size(); ++i) {
        const Color32 p = plain[1][i];
        // Neither posts nor background have this colour. The overlay camera stands still, so the
        // block covers the same pixels in both runs, and a blur over it would mix in other colours
        // at its edges.
        if (p.r == 255 && p.g == 0 && p.b == 255) {
            ++magenta;
            EXPECT_EQ(blurred[1][i].r, 255);
            EXPECT_EQ(blurred[1][i].g, 0);
            EXPECT_EQ(blurred[1][i].b, 255);
        }
    }
    // Without this the loop would also pass if the block were out of view.
    EXPECT_GT(magenta, 20);
    EXPECT_GT(Differing(plain[1], blurred[1]), kSize * kSize / 50);
    // Two screen cameras blurred twice each; the overlay and the texture camera never.
    EXPECT_EQ(blur->renderPass()->drawnFrames(), 4);
    const auto vp = [](Camera* c) { return c->projectionMatrix() * c->worldToCameraMatrix(); };
    const CustomMotionBlurRenderPass& pass = *blur->renderPass();
    // Identity is the answer for a camera that the pass has kept no matrix for.
    EXPECT_EQ(pass.previousViewProjection(overlay).m, Matrix4x4::identity().m);
    EXPECT_EQ(pass.previousViewProjection(pictured).m, Matrix4x4::identity().m);
    // Each screen camera's last view-projection is its own of the last frame drawn.
    camera->transform()->SetPosition(camera->transform()->position() - Vector3{0, 0, 1});
    EXPECT_EQ(pass.previousViewProjection(camera).m, vp(camera).m);
    // This camera never moved, so a matrix shared between the two screen cameras would fail one of
    // these checks.
    EXPECT_EQ(pass.previousViewProjection(corner).m, vp(corner).m);
}

}  // namespace
