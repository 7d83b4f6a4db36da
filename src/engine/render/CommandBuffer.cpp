/*
 * Records each call as one RenderCommand, filling the fields its type needs and leaving the others
 * at their defaults. The order of the calls is the order of the list, so a target or a global
 * value has to be recorded before the draws that depend on it. The shorter Blit and the longer
 * GetTemporaryRT only forward to their other overload, so each still adds a single command.
 */
#include "engine/render/CommandBuffer.h"

namespace Engine {

void CommandBuffer::SetRenderTarget(const RenderTargetIdentifier& target) {
    Add(RenderCommand::Type::SetRenderTarget).target = target;
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor) {
    // The reference points into the command vector, so the fields are filled before another Add
    // can move them.
    auto& c = Add(RenderCommand::Type::ClearRenderTarget);
    c.clearDepth = clearDepth;
    c.clearColor = clearColor;
    c.color = backgroundColor;
}

void CommandBuffer::Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination) {
    // A null material marks a blit without a material, and -1 is the value for every pass.
    Blit(source, destination, nullptr, -1);
}

void CommandBuffer::Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination,
                         MaterialPtr material, int pass) {
    auto& c = Add(RenderCommand::Type::Blit);
    c.source = source;
    // The destination goes into `target`, the same field SetRenderTarget uses.
    c.target = destination;
    c.material = std::move(material);
    c.pass = pass;
}

void CommandBuffer::DrawMesh(MeshPtr mesh, const Matrix4x4& matrix, MaterialPtr material, int submesh,
                             int pass) {
    auto& c = Add(RenderCommand::Type::DrawMesh);
    c.mesh = std::move(mesh);
    c.matrix = matrix;
    c.material = std::move(material);
    c.submesh = submesh;
    c.pass = pass;
}

void CommandBuffer::DrawRenderer(Renderer* renderer, MaterialPtr material, int submesh, int pass) {
    auto& c = Add(RenderCommand::Type::DrawRenderer);
    // Only the pointer is recorded, so the renderer has to stay alive until the buffer has been
    // executed.
    c.renderer = renderer;
    c.material = std::move(material);
    c.submesh = submesh;
    c.pass = pass;
}

void CommandBuffer::SetGlobalFloat(ShaderProperty name, float value) {
    auto& c = Add(RenderCommand::Type::SetGlobalFloat);
    // The property's id is stored, not its name.
    c.nameId = name.id();
    c.floatValue = value;
}

void CommandBuffer::SetGlobalVector(ShaderProperty name, Vector4 value) {
    auto& c = Add(RenderCommand::Type::SetGlobalVector);
    c.nameId = name.id();
    c.vectorValue = value;
}

void CommandBuffer::SetGlobalMatrix(ShaderProperty name, const Matrix4x4& value) {
    auto& c = Add(RenderCommand::Type::SetGlobalMatrix);
    c.nameId = name.id();
    c.matrix = value;
}

void CommandBuffer::SetGlobalTexture(ShaderProperty name, TexturePtr texture) {
    auto& c = Add(RenderCommand::Type::SetGlobalTexture);
    c.nameId = name.id();
    c.texture = std::move(texture);
}

void CommandBuffer::SetGlobalTexture(ShaderProperty name, const RenderTargetIdentifier& target) {
    auto& c = Add(RenderCommand::Type::SetGlobalTexture);
    c.nameId = name.id();
    // Both fields are filled: the identifier to be resolved on execution, and the handle it
    // carries in `texture`.
    c.source = target;
    c.texture = target.keepAlive;
}

void CommandBuffer::EnableShaderKeyword(ShaderProperty keyword) {
    // Keywords share `nameId` with the global values; the command's type tells which of them it
    // is.
    Add(RenderCommand::Type::EnableKeyword).nameId = keyword.id();
}

void CommandBuffer::DisableShaderKeyword(ShaderProperty keyword) {
    Add(RenderCommand::Type::DisableKeyword).nameId = keyword.id();
}

void CommandBuffer::GetTemporaryRT(ShaderProperty name, int width, int height, int depthBufferBits,
                                   FilterMode filter, RenderTextureFormat format) {
    // The descriptor takes the format before the filter, the reverse of this method's parameters.
    GetTemporaryRT(name, RenderTextureDescriptor{width, height, depthBufferBits, format, filter});
}

void CommandBuffer::GetTemporaryRT(ShaderProperty name, const RenderTextureDescriptor& descriptor) {
    auto& c = Add(RenderCommand::Type::GetTemporaryRT);
    c.nameId = name.id();
    c.descriptor = descriptor;
}

void CommandBuffer::ReleaseTemporaryRT(ShaderProperty name) {
    Add(RenderCommand::Type::ReleaseTemporaryRT).nameId = name.id();
}

void CommandBuffer::SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection) {
    auto& c = Add(RenderCommand::Type::SetViewProjectionMatrices);
    // The view goes into `matrix` and the projection into `matrix2`; swapping them would still
    // compile.
    c.matrix = view;
    c.matrix2 = projection;
}

}  // namespace Engine
