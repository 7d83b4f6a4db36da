#pragma once
// A custom step in a camera's rendering, queued by a render feature. For each camera the render
// system calls OnCameraSetup on every queued pass, then Execute in the order of renderPassEvent
// (interleaved with the camera's own opaque and transparent drawing), then FrameCleanup.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderTargetIdentifier.h"

namespace Engine {

class Camera;
class CommandBuffer;
class RenderContext;
class Renderer;

// When a pass runs within a camera. The camera draws its opaque objects between
// BeforeRenderingOpaques and AfterRenderingOpaques, its transparent ones between
// BeforeRenderingTransparents and AfterRenderingTransparents; passes with the same event run in
// the order they were queued.
enum class RenderPassEvent {
    BeforeRendering = 0,
    BeforeRenderingShadows = 50,
    AfterRenderingShadows = 100,
    BeforeRenderingPrePasses = 150,
    AfterRenderingPrePasses = 200,
    BeforeRenderingOpaques = 250,
    AfterRenderingOpaques = 300,
    BeforeRenderingSkybox = 350,
    AfterRenderingSkybox = 400,
    BeforeRenderingTransparents = 450,
    AfterRenderingTransparents = 500,
    BeforeRenderingPostProcessing = 550,
    AfterRenderingPostProcessing = 600,
    AfterRendering = 1000,
};

// What a pass knows about the camera being rendered.
struct RenderingData {
    Camera* camera = nullptr;
    Camera* baseCamera = nullptr;  // the camera itself unless it is an overlay in a stack
    bool isOverlay = false;
    RenderTargetIdentifier cameraColorTarget;  // the target texture, or the screen
    int targetWidth = 0;                       // pixel size of that target
    int targetHeight = 0;
    std::vector<Renderer*> visibleRenderers;  // after culling, in draw order
    std::uint64_t frame = 0;
};

class RenderPass {
public:
    explicit RenderPass(std::string passName = "RenderPass") : name(std::move(passName)) {}
    virtual ~RenderPass() = default;

    std::string name;
    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;

    // Before any pass of the camera executes. Commands recorded into `cmd` run at once afterwards.
    virtual void OnCameraSetup(CommandBuffer& /*cmd*/, const RenderingData& /*data*/) {}
    virtual void Execute(RenderContext& context, const RenderingData& data) = 0;
    // After the camera has rendered: give back what the pass took for it.
    virtual void FrameCleanup(CommandBuffer& /*cmd*/) {}
};

}  // namespace Engine
