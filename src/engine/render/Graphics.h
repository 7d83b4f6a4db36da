#pragma once
// Immediate drawing outside the camera loop: set a target, clear it, draw meshes, blit, run a
// command buffer. Everything goes straight to the back end (and into the null back end's log).
#include <memory>

#include "engine/core/Mesh.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTargetIdentifier.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

class CommandBuffer;

class Graphics {
public:
    // Null is the screen.
    static void SetRenderTarget(RenderTexture* target);
    static RenderTexture* activeRenderTarget();
    // Clears the active target.
    static void Clear(bool clearDepth, bool clearColor, Color color);
    static void SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection);
    // With the material and pass last made current by Material::SetPass.
    static void DrawMeshNow(const Mesh& mesh, const Matrix4x4& matrix, int submesh = 0);
    static void DrawMeshNow(const Mesh& mesh, const Matrix4x4& matrix, const Material& material, int pass,
                            int submesh = 0);
    // Source may be any texture (or the camera target); the destination must be a render texture
    // or null for the screen. Leaves the destination active.
    static void Blit(const RenderTargetIdentifier& source, RenderTexture* destination,
                     const Material* material = nullptr, int pass = -1);
    static void ExecuteCommandBuffer(const CommandBuffer& cmd);

    // Engine internal: the pass Material::SetPass made current.
    static void SetCurrentPass(const Material* material, int pass);
};

}  // namespace Engine
