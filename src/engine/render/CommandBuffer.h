/*
 * Keeps commands as flat structs with a type tag in one vector. The recording methods go through
 * Add, which appends a default command and hands it back to be filled in. An executor reads the
 * list through commands(), which gives no way to change it. What was recorded stays until Clear,
 * so a buffer that is reused for new work has to be cleared first.
 */
#pragma once
// A recorded list of render commands (targets, clears, blits, draws, global values, temporary
// textures). Nothing happens until it is executed by a render pass's context or by Graphics.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTargetIdentifier.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderProperty.h"

namespace Engine {

// A forward declaration is enough, as only a pointer to it is stored here.
class Renderer;

// One struct serves every command type, so a field's meaning depends on `type`; a field its
// recorder did not fill holds the default given here.
struct RenderCommand {
    enum class Type {
        SetRenderTarget,
        ClearRenderTarget,
        Blit,
        DrawMesh,
        DrawRenderer,
        SetGlobalFloat,
        SetGlobalVector,
        SetGlobalMatrix,
        SetGlobalTexture,
        EnableKeyword,
        DisableKeyword,
        GetTemporaryRT,
        ReleaseTemporaryRT,
        SetViewProjectionMatrices,
    };

    Type type = Type::SetRenderTarget;
    // Read from by Blit; SetGlobalTexture also puts a target identifier here.
    RenderTargetIdentifier source;
    RenderTargetIdentifier target;
    MaterialPtr material;
    int pass = -1;  // -1: every pass of the material
    MeshPtr mesh;
    // Not owned.
    Renderer* renderer = nullptr;
    int submesh = 0;
    // The object's matrix for DrawMesh, the value for SetGlobalMatrix, the view for
    // SetViewProjectionMatrices.
    Matrix4x4 matrix = Matrix4x4::identity();
    // Used only for the projection of SetViewProjectionMatrices.
    Matrix4x4 matrix2 = Matrix4x4::identity();
    // Id of a global value, keyword or temporary texture; -1 when the command names none.
    int nameId = -1;
    float floatValue = 0.0f;
    Vector4 vectorValue;
    TexturePtr texture;
    RenderTextureDescriptor descriptor;
    bool clearDepth = false;
    bool clearColor = false;
    // The clear colour only; a global colour travels in `vectorValue`.
    Color color;
};

class CommandBuffer {
public:
    explicit CommandBuffer(std::string bufferName = "Unnamed") : name(std::move(bufferName)) {}

    // A label for the buffer. Several methods have a parameter of the same name, which hides it
    // and means the shader property.
    std::string name;

    void SetRenderTarget(const RenderTargetIdentifier& target);
    void ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor);
    void Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination);
    void Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination,
              MaterialPtr material, int pass = -1);
    void DrawMesh(MeshPtr mesh, const Matrix4x4& matrix, MaterialPtr material, int submesh = 0,
                  int pass = -1);
    void DrawRenderer(Renderer* renderer, MaterialPtr material, int submesh = 0, int pass = -1);
    void SetGlobalFloat(ShaderProperty name, float value);
    void SetGlobalVector(ShaderProperty name, Vector4 value);
    // Recorded as a SetGlobalVector command with r, g, b, a in x, y, z, w, unconverted.
    void SetGlobalColor(ShaderProperty name, Color value) {
        SetGlobalVector(name, {value.r, value.g, value.b, value.a});
    }
    void SetGlobalMatrix(ShaderProperty name, const Matrix4x4& value);
    void SetGlobalTexture(ShaderProperty name, TexturePtr texture);
    // A temporary target's texture as a global value (resolved when executed).
    void SetGlobalTexture(ShaderProperty name, const RenderTargetIdentifier& target);
    void EnableShaderKeyword(ShaderProperty keyword);
    void DisableShaderKeyword(ShaderProperty keyword);
    // Takes a temporary texture from the pool under `name` until ReleaseTemporaryRT (or the end of
    // the camera, when a pass forgets to).
    void GetTemporaryRT(ShaderProperty name, int width, int height, int depthBufferBits = 0,
                        FilterMode filter = FilterMode::Point,
                        RenderTextureFormat format = RenderTextureFormat::Default);
    void GetTemporaryRT(ShaderProperty name, const RenderTextureDescriptor& descriptor);
    void ReleaseTemporaryRT(ShaderProperty name);
    void SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection);

    // Drops the commands and the handles they hold, but keeps the name.
    void Clear() { commands_.clear(); }
    // Recording or clearing invalidates references to the elements, so do neither while walking
    // the list.
    const std::vector<RenderCommand>& commands() const { return commands_; }
    int sizeInCommands() const { return static_cast<int>(commands_.size()); }

private:
    // The returned reference is good only until the next Add, which may reallocate the vector.
    RenderCommand& Add(RenderCommand::Type type) {
        commands_.emplace_back();
        commands_.back().type = type;
        return commands_.back();
    }
    std::vector<RenderCommand> commands_;
};

}  // namespace Engine
