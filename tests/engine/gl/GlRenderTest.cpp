// Pictures drawn by the OpenGL back end offscreen (EGL surfaceless), read back and checked pixel
// by pixel: what the cameras, materials, targets, blits, fog and sky put on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/gl/EglContext.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderFeature.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/time/Clock.h"
#include "support/GlOffscreen.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;

// Side of the square picture and row length for Pixel. Some tests use fixed coordinates, such as
// (8, 42), that were chosen for this size and must move with it.
constexpr int kSize = 64;

// Tests build a scene with the static helpers, draw it with RunFrames and then read single pixels
// back. The runtime and the back end come from the base fixture.
class GlRenderTest : public TestSupport::GlOffscreenTest {
protected:
    GlRenderTest() : GlOffscreenTest(kSize, kSize) {}

    // A camera 6 m behind the origin and 2 m up, looking a little down at it.
    static Camera* MakeCamera(const std::string& name = "Camera") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({0, 2, -6});
        // The target is the middle of the red cube in RedCubeScene, which is why the tests look
        // for the cube at the picture's centre.
        go->transform()->LookAt({0, 0.5f, 0});
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = {0, 0, 0.5f, 1};
        return cam;
    }
    static MaterialPtr Colored(Color c, const std::string& shader = "Standard") {
        auto m = std::make_shared<Material>(shader);
        m->SetColor(c);
        return m;
    }
    static MeshRenderer* MakeObject(const std::string& name, MeshPtr mesh, MaterialPtr material, Vector3 at,
                                    int layer = 0) {
        GameObject* go = GameObject::Create(name);
        // Layer 0 is the default, and the base camera of the overlay test is limited to it.
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    // A red cube standing on a grey ground, lit from above and behind the camera.
    static void RedCubeScene(int cubeLayer = 0) {
        GameObject* sun = GameObject::Create("Sun");
        // Tilted down and pointing mostly along +z, so the cube's face towards the camera is lit.
        // The ground is unlit and keeps its grey of 0.5, about 128, whatever the light does.
        sun->transform()->SetRotation(Quaternion::Euler(50, 20, 0));
        auto* light = sun->AddComponent<Light>();
        light->type = LightType::Directional;
        MakeObject("Ground", Primitives::Plane(200), Colored({0.5f, 0.5f, 0.5f, 1}, "Unlit/Color"),
                   {0, 0, 0});
        MakeObject("Cube", Primitives::Box({1, 1, 1}), Colored({1, 0, 0, 1}), {0, 0.5f, 0}, cubeLayer);
    }
    Color32 Pixel(int x, int y) {
        // Reads the whole screen for one pixel, and shows whatever the last frame left there. Row
        // 0 is the bottom: Pixel(32, 3) is entry 3 * 64 + 32 = 224.
        const auto px = gl_->ReadScreen();
        return px.at(static_cast<size_t>(y) * kSize + static_cast<size_t>(x));
    }
    // Wide limits, since a lit surface's red depends on the light's angle.
    static bool IsRed(Color32 c) { return c.r > 120 && c.g < 40 && c.b < 40; }
    // Each channel may be up to 7 away from the level, so 121 to 135 passes for 128.
    static bool IsGrey(Color32 c, int level) {
        return std::abs(c.r - level) < 8 && std::abs(c.g - level) < 8 && std::abs(c.b - level) < 8;
    }
};

TEST_F(GlRenderTest, RedCubeAtTheCentreOnGreyGroundBelowTheSkyAbove) {
    MakeCamera();
    RedCubeScene();
    runtime_->RunFrames(1);
    EXPECT_TRUE(IsRed(Pixel(kSize / 2, kSize / 2))) << int(Pixel(32, 32).r);
    EXPECT_TRUE(IsGrey(Pixel(kSize / 2, 3), 128));
    const Color32 top = Pixel(kSize / 2, kSize - 2);
    // The background's blue of 0.5 comes to 127.5, rounded to 128, and the red of 0 rules out both
    // cube and ground.
    EXPECT_EQ(top.b, 128);
    EXPECT_EQ(top.r, 0);
}

TEST_F(GlRenderTest, CullingMaskHidesALayer) {
    Camera* cam = MakeCamera();
    RedCubeScene(/*cubeLayer=*/8);
    // Every layer but 8. With the cube gone the centre ray, falling 1.5 m in 6 m, goes on to meet
    // the ground 2 m behind the origin, hence grey.
    cam->cullingMask = LayerMask(~LayerMask::Of(8).value);
    runtime_->RunFrames(1);
    EXPECT_TRUE(IsGrey(Pixel(kSize / 2, kSize / 2), 128));
    cam->cullingMask = LayerMask::All();
    runtime_->RunFrames(1);
    EXPECT_TRUE(IsRed(Pixel(kSize / 2, kSize / 2)));
}

TEST_F(GlRenderTest, OverlayCameraDrawsOverTheBaseCameraWithoutClearingItsColour) {
    Camera* base = MakeCamera("Base");
    // The base camera must not see layer 9: if it drew the green box itself, the green pixel would
    // prove nothing about the overlay.
    base->cullingMask = LayerMask::Of(0);
    RedCubeScene();
    // A green box on its own layer, seen only by the overlay, nearer than the red cube.
    MakeObject("Green", Primitives::Box({0.5f, 0.5f, 0.5f}), Colored({0, 1, 0, 1}, "Unlit/Color"),
               {0, 0.9f, -1.5f}, 9);
    // Made by the same helper, so both cameras share one pose and their pictures line up. It also
    // gets a solid blue background, which would wipe out the ground if an overlay cleared colour.
    Camera* overlay = MakeCamera("Overlay");
    overlay->renderType = CameraRenderType::Overlay;
    overlay->cullingMask = LayerMask::Of(9);
    base->cameraStack.push_back(overlay);
    runtime_->RunFrames(1);
    // At the green box's front face, z = -1.75, the centre ray is about 0.94 m high, inside the
    // box's 0.65 to 1.15 m.
    const Color32 centre = Pixel(kSize / 2, kSize / 2);
    EXPECT_EQ(centre.g, 255);
    EXPECT_EQ(centre.r, 0);
    EXPECT_TRUE(IsGrey(Pixel(kSize / 2, 3), 128));  // the base camera's ground stays
}

TEST_F(GlRenderTest, CameraRendersIntoATextureThatReadsBack) {
    Camera* cam = MakeCamera();
    RedCubeScene();
    auto target = std::make_shared<RenderTexture>(32, 16, 24, RenderTextureFormat::Default, "Target");
    cam->targetTexture = target;
    runtime_->RunFrames(1);
    // ReadPixels takes its pixels from the active render texture, so the target has to be made
    // active first.
    RenderTexture::SetActive(target.get());
    Texture2D copy(32, 16);
    copy.ReadPixels(Rect(0, 0, 32, 16), 0, 0);
    EXPECT_TRUE(IsRed(copy.GetPixel32(16, 8)));
    EXPECT_TRUE(IsGrey(copy.GetPixel32(16, 1), 128));
    // The screen was not drawn into.
    EXPECT_EQ(Pixel(kSize / 2, kSize / 2).a, 0);
}

TEST_F(GlRenderTest, BlitRunsTheChosenPassOfTheMaterial) {
    auto source = std::make_shared<Texture2D>(4, 4);
    source->Fill({51, 102, 153, 255});
    source->Apply();
    // The order of the names gives the pass numbers: 0 copies, 1 tints and 2 inverts.
    auto material = std::make_shared<Material>(
        std::make_shared<Shader>("Hidden/ColorAdjust", std::vector<std::string>{"Copy", "Tint", "Invert"}));
    // Only the tint pass shows this colour: 51 * 0.5 = 25.5, 102 * 1 = 102 and 153 * 0 = 0.
    // Inverting gives 255 - 51 = 204, then 153 and 102. The tolerance of 1 covers rounding such as
    // that of 25.5.
    material->SetColor({0.5f, 1, 0, 1});
    struct Case {
        int pass;
        Color32 expected;
    };
    for (const Case& c :
         {Case{0, {51, 102, 153, 255}}, Case{1, {26, 102, 0, 255}}, Case{2, {204, 153, 102, 255}}}) {
        SCOPED_TRACE(c.pass);
        // A new destination for each case, so a blit that draws nothing cannot pass on the pixels
        // of the case before.
        RenderTexture destination(8, 8);
        Graphics::Blit(source, &destination, material.get(), c.pass);
        Texture2D read(8, 8);
        // No SetActive is needed here: after the blit, reading takes the pixels of its
        // destination.
        read.ReadPixels(Rect(0, 0, 8, 8), 0, 0);
        const Color32 p = read.GetPixel32(3, 3);
        EXPECT_NEAR(p.r, c.expected.r, 1);
        EXPECT_NEAR(p.g, c.expected.g, 1);
        EXPECT_NEAR(p.b, c.expected.b, 1);
    }
}

TEST_F(GlRenderTest, FogDarkensDistantGroundMoreThanNearGround) {
    Camera* cam = MakeCamera();
    cam->farClipPlane = 500;
    RedCubeScene();
    runtime_->RunFrames(1);
    // Taken before fog is switched on, as the measure for both points. Pixel (8, 42) lies above
    // the centre but still on the ground, left of the cube.
    const Color32 nearClear = Pixel(kSize / 2, 1), farClear = Pixel(8, 42);
    RenderSettings& fog = RenderSettings::Get();
    fog.fog = true;
    fog.fogMode = FogMode::Linear;
    fog.fogColor = Color::black();
    // Linear fog grows from none at 5 m to full at 60 m: (10 - 5) / 55 is about 9% at 10 m, and
    // half is reached at 32.5 m. The near point must therefore keep over 80% of its grey and the
    // far one less than half.
    fog.fogStartDistance = 5;
    fog.fogEndDistance = 60;
    runtime_->RunFrames(1);
    const Color32 nearFog = Pixel(kSize / 2, 1), farFog = Pixel(8, 42);
    // Makes sure the far point was ground to begin with; on the background the comparison below
    // would say nothing about distance.
    ASSERT_TRUE(IsGrey(farClear, 128));
    EXPECT_GT(nearFog.r, nearClear.r * 0.8);
    EXPECT_LT(farFog.r, farClear.r * 0.5);
}

TEST_F(GlRenderTest, SkyTurnsItsPanoramaByRotation) {
    Camera* cam = MakeCamera();
    cam->clearFlags = CameraClearFlags::Skybox;
    cam->transform()->SetPositionAndRotation({0, 0, 0}, Quaternion::identity());
    // Left half red, right half blue: looking along +z sees the seam between the halves' middles.
    auto panorama = std::make_shared<Texture2D>(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) panorama->SetPixel(x, y, x < 2 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
    // Keeps the seam hard, so a pixel is pure red or pure blue and can be compared with exactly
    // 255.
    panorama->filterMode = FilterMode::Point;
    panorama->Apply();
    auto sky = std::make_shared<Material>("Skybox/Panoramic");
    sky->SetMainTexture(panorama);
    RenderSettings::Get().skybox = sky;
    // Each half spans 180 degrees, so its middle is 90 degrees from the seam. Turning by 90 and
    // then by -90 brings first one middle and then the other to the picture's centre.
    sky->SetFloat("_Rotation", 90);
    runtime_->RunFrames(1);
    const Color32 a = Pixel(kSize / 2, kSize / 2);
    sky->SetFloat("_Rotation", -90);
    runtime_->RunFrames(1);
    const Color32 b = Pixel(kSize / 2, kSize / 2);
    // Either direction of turning is accepted; what counts is that opposite angles show opposite
    // halves.
    EXPECT_TRUE((a.r == 255 && b.b == 255) || (a.b == 255 && b.r == 255)) << int(a.r) << " " << int(b.r);
}

// The sky is drawn after the opaque objects, into the pixels they left: it must neither cover them
// nor come over the transparent objects drawn after it, nor miss a blit that reads the camera's
// picture before the frame ends.
TEST_F(GlRenderTest, SkyStaysBehindOpaqueAndUnderTransparentObjects) {
    Camera* cam = MakeCamera();
    cam->clearFlags = CameraClearFlags::Skybox;
    // One texel of blue makes the sky the same in every direction, so any sky pixel can be
    // checked.
    auto blue = std::make_shared<Texture2D>(1, 1);
    blue->SetPixel(0, 0, {0, 0, 1, 1});
    blue->Apply();
    auto sky = std::make_shared<Material>("Skybox/Panoramic");
    sky->SetMainTexture(blue);
    RenderSettings::Get().skybox = sky;
    MakeObject("Cube", Primitives::Box({1, 1, 1}), Colored({1, 0, 0, 1}, "Unlit/Color"), {0, 0.5f, 0});
    MaterialPtr glass = Colored({0, 1, 0, 0.5f}, "Unlit/Transparent");
    // Puts the glass among the transparent objects, which are drawn after the sky; drawn earlier,
    // it would have no sky behind it to blend with.
    glass->SetRenderQueue(Shader::kTransparentQueue);
    // Up and to the left of the cube, over the sky only.
    MakeObject("Glass", Primitives::Box({1, 1, 0.1f}), glass, {-1.6f, 2.2f, -2});
    runtime_->RunFrames(1);
    EXPECT_TRUE(IsRed(Pixel(kSize / 2, kSize / 2)));
    const Color32 sky1 = Pixel(kSize - 4, kSize - 4);
    EXPECT_EQ(sky1.b, 255);
    EXPECT_EQ(sky1.r, 0);
    // Searches the upper left quarter for glass, since sky and cube have no green. If none is
    // found the colour stays zero and the checks below fail.
    Color32 mixed{};
    for (int x = 0; x < kSize / 2; ++x)
        for (int y = kSize / 2; y < kSize; ++y)
            if (Pixel(x, y).g > 100) mixed = Pixel(x, y);
    // Two half-transparent faces of the box over the blue sky.
    EXPECT_NEAR(mixed.g, 191, 8);
    // Each face lets half of what is behind it through: blue goes from 255 to 128 to 64, while
    // green rises from 0 to 128 to 191.
    EXPECT_NEAR(mixed.b, 64, 8);

    // A pass after the opaques copying the camera's picture into a texture.
    struct CopyPass : RenderPass {
        // Not owned. It must be set before the first frame that runs the pass, and the texture
        // must stay alive for as long as frames run it.
        RenderTexture* into = nullptr;
        void Execute(RenderContext& context, const RenderingData&) override {
            CommandBuffer cmd("copy");
            // With no material this is a plain copy of the camera's picture as it stands at this
            // point of the frame.
            cmd.Blit(RenderTargetIdentifier::CameraTarget(), RenderTargetIdentifier(into), nullptr);
            context.ExecuteCommandBuffer(cmd);
        }
    };
    struct CopyFeature : RenderFeature {
        CopyPass pass;
        void AddRenderPasses(PassQueue& queue, const RenderingData&) override { queue.EnqueuePass(pass); }
    };
    RenderTexture copy(kSize, kSize);
    // The feature is created inside the pipeline and returned, so the test can fill in the texture
    // before the next frame runs.
    auto* feature = RenderSystem::Get().pipeline().AddFeature<CopyFeature>();
    feature->pass.into = &copy;
    runtime_->RunFrames(1);
    RenderTexture::SetActive(&copy);
    Texture2D read(kSize, kSize);
    read.ReadPixels(Rect(0, 0, kSize, kSize), 0, 0);
    // The texture is a local of this test, so it is released as the active one before it goes out
    // of scope.
    RenderTexture::SetActive(nullptr);
    // Blue here means the sky was already in the camera's picture when the pass copied it.
    EXPECT_EQ(read.GetPixel32(kSize - 4, kSize - 4).b, 255);
    EXPECT_TRUE(IsRed(read.GetPixel32(kSize / 2, kSize / 2)));
}

TEST_F(GlRenderTest, ShaderThatFailsToCompileIsLoggedAndDrawsMagenta) {
    // Must exist before the frame is drawn, so that the compile error is caught in it.
    TestSupport::LogCapture log;
    gl_->shaders().Register("Test/Broken",
                            {GlShaderKind::Surface, {"void main() { o_color = undefined_thing; }"}});
    MakeCamera();
    MakeObject("Cube", Primitives::Box({1, 1, 1}), std::make_shared<Material>("Test/Broken"), {0, 0.5f, 0});
    runtime_->RunFrames(1);
    const Color32 c = Pixel(kSize / 2, kSize / 2);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 255);
    // Checked with ASSERT because the next lines index the first entry. The count of one also
    // shows that the failure is reported once.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("Test/Broken"), std::string::npos);
    // The log has to carry the compiler's own message, which names the undeclared identifier,
    // besides the shader's name.
    EXPECT_NE(log.errors[0].find("undefined_thing"), std::string::npos);
}

TEST_F(GlRenderTest, LineRendererDrawsAStripFacingTheCamera) {
    MakeCamera();
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-3, 0.9f, 0}, {3, 0.9f, 0}});
    // The same width at both ends gives a strip 0.4 m high, from 0.7 to 1.1 m above the ground.
    line->startWidth = line->endWidth = 0.4f;
    line->startColor = line->endColor = {1, 1, 0, 1};
    line->SetSharedMaterial(std::make_shared<Material>("Particles/Standard Unlit"));
    runtime_->RunFrames(1);
    // The centre row looks at a height of 0.5 m, below the strip; four rows up lands inside it.
    const Color32 c = Pixel(kSize / 2, kSize / 2 + 4);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 255);
    EXPECT_EQ(c.b, 0);
}

}  // namespace
