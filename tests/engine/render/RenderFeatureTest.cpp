/*
 * Checks how passes queued by render features take part in a frame. The tests add a feature to the
 * pipeline, build a small scene, step the runtime and then compare what was recorded with what
 * should have happened. The evidence comes from the hook list in g_calls, from the log of the last
 * frame and from the counters of the texture pool. A feature owns its passes and hands them to the
 * queue in AddRenderPasses; the pipeline then calls setup, execute and clean-up on them. The
 * fixture's Runtime has to exist before a test touches the render system.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestUtil.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderFeature.h"

using namespace Engine;
using namespace RenderTest;
using Strings = std::vector<std::string>;

namespace {

// One list for all recording passes, so the order of calls between different passes can be
// compared. It is global and outlives a test, so SetUp empties it.
Strings g_calls;

// Records its hooks and draws one blit.
class RecordingPass : public RenderPass {
public:
    // renderPassEvent belongs to the base class, so it is assigned in the body; a member
    // initialiser list cannot set an inherited member.
    RecordingPass(std::string n, RenderPassEvent e) : RenderPass(std::move(n)) { renderPassEvent = e; }
    void OnCameraSetup(CommandBuffer&, const RenderingData& d) override {
        g_calls.push_back(name + ".setup " + d.camera->gameObject()->name);
    }
    void Execute(RenderContext& context, const RenderingData& d) override {
        g_calls.push_back(name + ".execute " + d.camera->gameObject()->name);
        // The blit is only recorded in cmd here; it reaches the frame when the context executes
        // the buffer. Source and target are the same because the test only needs a blit it can
        // count and attribute to a pass.
        CommandBuffer cmd(name);
        cmd.Blit(d.cameraColorTarget, d.cameraColorTarget);
        context.ExecuteCommandBuffer(cmd);
    }
    // This hook receives no camera, so its entry carries the pass name alone, as in
    // "Early.cleanup".
    void FrameCleanup(CommandBuffer&) override { g_calls.push_back(name + ".cleanup"); }
};

// Queues its late pass before its early one on purpose: the expected order can then only come from
// sorting by event, not from the order of queueing.
class TwoPassFeature : public RenderFeature {
public:
    TwoPassFeature()
        : RenderFeature("TwoPass"),
          late("Late", RenderPassEvent::AfterRenderingTransparents),
          early("Early", RenderPassEvent::BeforeRenderingOpaques) {}
    void Create() override { ++created; }
    void AddRenderPasses(PassQueue& queue, const RenderingData& d) override {
        if (d.isOverlay) return;  // this feature only works on base cameras
        queue.EnqueuePass(late);
        queue.EnqueuePass(early);
    }
    // Counts Create calls, so the test can see that adding the feature makes exactly one call,
    // before any frame has run.
    int created = 0;
    RecordingPass late, early;
};

// Half-size blur through a temporary texture, released in the clean-up.
class BlurPass : public RenderPass {
public:
    explicit BlurPass(MaterialPtr m) : RenderPass("Blur"), material(std::move(m)) {}
    // Keeps the camera's target from set-up until Execute, which reads it as the source of the
    // first blit and the destination of the second. Execute relies on this hook having run before
    // it.
    void OnCameraSetup(CommandBuffer&, const RenderingData& d) override { source = d.cameraColorTarget; }
    void Execute(RenderContext& context, const RenderingData& d) override {
        CommandBuffer cmd("CustomMotionBlur");
        // Integer division rounds odd sizes down: a target of 1281 by 721 gives 640 by 360.
        cmd.GetTemporaryRT(kBlurTex, d.targetWidth / 2, d.targetHeight / 2, 0, FilterMode::Bilinear);
        // The last argument picks the shader pass: 3 on the way into the temporary, 1 on the way
        // back.
        cmd.Blit(source, kBlurTex, material, 3);
        cmd.Blit(kBlurTex, source, material, 1);
        context.ExecuteCommandBuffer(cmd);
    }
    // Gives back the texture that Execute asked for under the same property. Without it the pass
    // would leave its temporary for others to return.
    void FrameCleanup(CommandBuffer& cmd) override { cmd.ReleaseTemporaryRT(kBlurTex); }

    // Execute and FrameCleanup must name the same property, otherwise the release would not match
    // the request; one shared constant keeps them together.
    inline static const ShaderProperty kBlurTex{"_BlurTex"};
    MaterialPtr material;
    RenderTargetIdentifier source;
};

class BlurFeature : public RenderFeature {
public:
    explicit BlurFeature(MaterialPtr m) : RenderFeature("Blur"), pass(std::move(m)) {}
    void AddRenderPasses(PassQueue& queue, const RenderingData&) override { queue.EnqueuePass(pass); }
    BlurPass pass;
};

// GoogleTest builds a fresh fixture for every test, so each one starts with its own Runtime.
class RenderFeatureTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Runtime rt;
};

TEST_F(RenderFeatureTest, PassesSetUpThenRunByEventAroundTheCamerasDrawingThenCleanUp) {
    auto* feature = RenderSystem::Get().pipeline().AddFeature<TwoPassFeature>();
    EXPECT_EQ(feature->created, 1);
    Camera* main = MakeCamera("Main");
    Camera* menu = MakeCamera("Menu");
    // The overlay camera does render through Main's stack, but TwoPassFeature queues nothing for
    // overlays. That is why PassesRun("Menu") is expected to be empty.
    menu->renderType = CameraRenderType::Overlay;
    main->cameraStack = {menu};
    auto glass = std::make_shared<Material>("Glass");
    glass->SetRenderQueue(3000);
    MakeCube("Car");
    // The window stands at the same distance as the car, so only its render queue of 3000 can
    // place it after the car.
    MakeCube("Window", 10, 0, glass);

    rt.StepFrame();
    // Both set-ups come before the first execute, and both clean-ups after the last one. Within
    // each stage the pass with the earlier event goes first.
    EXPECT_EQ(g_calls, (Strings{"Early.setup Main", "Late.setup Main", "Early.execute Main",
                                "Late.execute Main", "Early.cleanup", "Late.cleanup"}));
    const auto& log = LastFrame();
    EXPECT_EQ(log.PassesRun("Main"), (Strings{"Early", "Late"}));
    EXPECT_TRUE(log.PassesRun("Menu").empty());
    // Early runs before the opaque car, Late after the transparent window.
    Strings order;
    // Collects passes and draws up to the end of Main, so nothing the overlay draws is mixed in.
    // rfind with position 0 tests for a prefix, and the substr cuts off details that start at "
    // [". An entry without such details is kept whole, because find then returns npos.
    for (const auto& e : log.events) {
        if (e == "end camera Main") break;
        if (e == "pass Early" || e == "pass Late" || e.rfind("draw ", 0) == 0)
            order.push_back(e.substr(0, e.find(" [")));
    }
    EXPECT_EQ(order, (Strings{"pass Early", "draw Car", "draw Window", "pass Late"}));
    // One blit from each of the two passes. The assertion stops the test here if there are fewer,
    // which keeps the index below in range.
    ASSERT_EQ(log.blits.size(), 2u);
    EXPECT_EQ(log.blits[0].pass, "Early");

    // An inactive feature stays registered but must contribute nothing: no hook is called and the
    // frame log lists no pass.
    feature->SetActive(false);
    g_calls.clear();
    rt.StepFrame();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(LastFrame().passes.empty());
}

TEST_F(RenderFeatureTest, BlurBlitsThroughAPooledHalfSizeTemporary) {
    auto blurMaterial = std::make_shared<Material>(
        std::make_shared<Shader>(
            "Blur", Strings{"BLUR_FIX_DIR", "RENDER_TO_SCREEN", "MASK_DEBUG", "BLUR_CAMERA_MOTION"}),
        "BlurMat");
    RenderSystem::Get().pipeline().AddFeature<BlurFeature>(blurMaterial);
    MakeCamera("Main");
    // Both sizes are odd, so the test also pins down which way the halving rounds.
    RenderSystem::Get().SetScreenSize(1281, 721);

    rt.StepFrame();
    const auto& blits = LastFrame().blits;
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0].source, "CameraTarget");
    EXPECT_EQ(blits[0].destination, "_BlurTex");
    EXPECT_EQ(blits[0].material, "BlurMat");
    EXPECT_EQ(blits[0].shaderPass, 3);
    EXPECT_EQ(blits[1].source, "_BlurTex");
    EXPECT_EQ(blits[1].destination, "CameraTarget");

    auto& pool = RenderSystem::Get().texturePool();
    // After the frame the temporary is back in the pool and still kept there, ready for the next
    // request, rather than destroyed.
    EXPECT_EQ(pool.inUseCount(), 0);
    EXPECT_EQ(pool.freeCount(), 1);
    rt.RunFrames(5);
    EXPECT_EQ(pool.createdCount(), 1);  // the same texture every frame
    // Asks for exactly what the pass asked for: 640 by 360, no depth, bilinear. The created count
    // stays at 1 only if the pooled texture fits this description, which confirms the rounded
    // size.
    RenderTexturePtr again =
        RenderTexture::GetTemporary(640, 360, 0, RenderTextureFormat::Default, FilterMode::Bilinear);
    EXPECT_EQ(pool.createdCount(), 1);
    EXPECT_EQ(again->width(), 640);
    RenderTexture::ReleaseTemporary(again);
}

TEST_F(RenderFeatureTest, TemporariesAPassForgetsAreReturnedAfterTheCamera) {
    // Takes a temporary and has no FrameCleanup, so the return has to come from the renderer
    // itself.
    struct Forgetful : RenderPass {
        Forgetful() : RenderPass("Forgetful") {}
        void Execute(RenderContext& context, const RenderingData&) override {
            CommandBuffer cmd;
            cmd.GetTemporaryRT(ShaderProperty("_Scratch"), -2, -2);  // half the camera's target
            cmd.SetRenderTarget(ShaderProperty("_Scratch"));
            cmd.ClearRenderTarget(true, true, Color::black());
            context.ExecuteCommandBuffer(cmd);
        }
    };
    struct Feature : RenderFeature {
        Forgetful pass;
        void AddRenderPasses(PassQueue& q, const RenderingData&) override { q.EnqueuePass(pass); }
    };
    RenderSystem::Get().pipeline().AddFeature<Feature>();
    MakeCamera("A");
    // The second camera makes the timing visible: if leftovers were returned only at the end of
    // the frame, B would need a second texture and the created count would be 2.
    MakeCamera("B");
    rt.StepFrame();
    auto& pool = RenderSystem::Get().texturePool();
    EXPECT_EQ(pool.inUseCount(), 0);
    EXPECT_EQ(pool.createdCount(), 1);  // B reused what A gave back
    // Half of the default 540 by 960 screen is 270 by 480. A request for that size creates nothing
    // new, so -2 did mean half the target.
    RenderTexturePtr t =
        RenderTexture::GetTemporary(270, 480, 0, RenderTextureFormat::Default, FilterMode::Point);
    EXPECT_EQ(pool.createdCount(), 1);
    RenderTexture::ReleaseTemporary(t);
}

TEST_F(RenderFeatureTest, AFailingPassIsReportedAndTheFrameGoesOn) {
    struct Throwing : RenderPass {
        Throwing() : RenderPass("Throwing") {}
        void Execute(RenderContext&, const RenderingData&) override { throw std::runtime_error("boom"); }
    };
    struct Feature : RenderFeature {
        Throwing pass;
        void AddRenderPasses(PassQueue& q, const RenderingData&) override { q.EnqueuePass(pass); }
    };
    int reported = 0;
    // Takes the place where exceptions are reported, so the test can count them.
    rt.onException = [&](std::exception_ptr, const char*) { ++reported; };
    RenderSystem::Get().pipeline().AddFeature<Feature>();
    MakeCamera("Main");
    MakeCube("Car", 10);
    rt.StepFrame();
    // The exception is reported once and does not escape StepFrame, and the car still appears in
    // the same frame's log.
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(LastFrame().Drew("Main", "Car"));
}

}  // namespace
