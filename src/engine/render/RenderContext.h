#pragma once
// Handed to RenderPass::Execute: runs command buffers into the camera being rendered.
#include "engine/render/CommandBuffer.h"

namespace Engine {

class RenderSystem;

class RenderContext {
public:
    explicit RenderContext(RenderSystem& system) : system_(system) {}

    // Runs the commands now; the buffer keeps them (call Clear to reuse it).
    void ExecuteCommandBuffer(const CommandBuffer& cmd);

private:
    RenderSystem& system_;
};

}  // namespace Engine
