/*
 * Forwards static drawing calls to the RenderSystem, which holds the active target, the matrices
 * and the current pass between calls. The order therefore matters: Clear acts on the target set
 * before it, and the short DrawMeshNow uses the pass made current before it.
 */
#include "engine/render/Graphics.h"

#include "engine/core/Runtime.h"
#include "engine/io/Debug.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

void Graphics::SetRenderTarget(RenderTexture* target) {
    RenderSystem::Get().SetActiveTarget(target);
}

RenderTexture* Graphics::activeRenderTarget() {
    // A mere query uses Find; null means either the screen or that there is no render system.
    RenderSystem* rs = RenderSystem::Find();
    return rs ? rs->activeTarget() : nullptr;
}

void Graphics::Clear(bool clearDepth, bool clearColor, Color color) {
    RenderSystem::Get().ClearActiveTarget(clearDepth, clearColor, color);
}

void Graphics::SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection) {
    RenderSystem::Get().SetViewProjectionNow(view, projection);
}

void Graphics::DrawMeshNow(const Mesh& mesh, const Matrix4x4& matrix, int submesh) {
    RenderSystem& rs = RenderSystem::Get();
    // Without a current material there is nothing to draw with, so the call warns and draws
    // nothing.
    if (!rs.currentPassMaterial()) {
        Debug::LogWarning("DrawMeshNow without a pass set (Material::SetPass)");
        return;
    }
    rs.DrawMeshNow(mesh, matrix, rs.currentPassMaterial(), rs.currentPassIndex(), submesh);
}

void Graphics::DrawMeshNow(const Mesh& mesh, const Matrix4x4& matrix, const Material& material, int pass,
                           int submesh) {
    RenderSystem::Get().DrawMeshNow(mesh, matrix, &material, pass, submesh);
}

void Graphics::Blit(const RenderTargetIdentifier& source, RenderTexture* destination,
                    const Material* material, int pass) {
    RenderSystem::Get().BlitNow(source, destination, material, pass);
}

void Graphics::ExecuteCommandBuffer(const CommandBuffer& cmd) {
    RenderSystem::Get().Execute(cmd);
}

void Graphics::SetCurrentPass(const Material* material, int pass) {
    // Without a current Runtime the call is ignored, so a material's pass can be set then without
    // asking for the render system.
    if (Runtime::Current()) RenderSystem::Get().SetCurrentPass(material, pass);
}

}  // namespace Engine
