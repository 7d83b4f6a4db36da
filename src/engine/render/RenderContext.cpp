/*
 * Forwards a render pass's command buffers to the render system.
 */
#include "engine/render/RenderContext.h"

#include "engine/render/RenderSystem.h"

namespace Engine {

void RenderContext::ExecuteCommandBuffer(const CommandBuffer& cmd) {
    system_.Execute(cmd);
}

}  // namespace Engine
