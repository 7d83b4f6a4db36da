#pragma once
// What the render system asks of a graphics back end. The render system culls, sorts and runs the
// passes; a back end only turns the resulting calls into pictures (or, for the null back end, into
// a log). Targets reach it resolved: CameraTarget means the screen, Texture a render texture.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderTargetIdentifier.h"

namespace Engine {

class Camera;
class Material;
class Mesh;
class Renderer;
class Texture;
enum class CameraClearFlags;

struct CameraView {
    const Camera* camera = nullptr;
    std::string name;
    bool isOverlay = false;
    std::string baseName;  // the base camera of an overlay's stack
    RenderTargetIdentifier target;
    Rect pixelRect;
    Matrix4x4 view = Matrix4x4::identity();
    Matrix4x4 projection = Matrix4x4::identity();
};

// One draw: a renderer with one of its materials (submesh), or a mesh drawn by a command.
struct DrawCall {
    const Renderer* renderer = nullptr;  // null for a mesh drawn by a command buffer or Graphics
    std::string name;                    // the renderer's object, or the mesh
    const Material* material = nullptr;
    const Mesh* mesh = nullptr;
    int submesh = 0;
    int pass = -1;
    Matrix4x4 matrix = Matrix4x4::identity();
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;

    virtual void BeginFrame(std::uint64_t /*frame*/) {}
    virtual void EndFrame() {}
    virtual void BeginCamera(const CameraView& /*view*/) {}
    virtual void EndCamera(const CameraView& /*view*/) {}
    virtual void BeginPass(const std::string& /*passName*/, RenderPassEvent /*event*/) {}
    virtual void EndPass(const std::string& /*passName*/) {}

    virtual void SetRenderTarget(const RenderTargetIdentifier& /*target*/) {}
    virtual void Clear(const RenderTargetIdentifier& /*target*/, bool /*depth*/, bool /*color*/,
                       Color /*color*/) {}
    virtual void SetViewProjection(const Matrix4x4& /*view*/, const Matrix4x4& /*projection*/) {}
    virtual void Draw(const DrawCall& /*call*/) {}
    virtual void Blit(const RenderTargetIdentifier& /*source*/, const RenderTargetIdentifier& /*destination*/,
                      const Material* /*material*/, int /*pass*/) {}

    // The texture's GPU copy may go.
    virtual void ReleaseTexture(const Texture& /*texture*/) {}
    // Pixels of a target, row by row from the bottom-left; empty when the back end cannot read.
    virtual std::vector<Color32> ReadPixels(const RenderTargetIdentifier& /*source*/, int /*x*/, int /*y*/,
                                            int /*width*/, int /*height*/) {
        return {};
    }
};

}  // namespace Engine
