#pragma once
// The OpenGL 3.3 core back end. It needs a current context (EglContext offscreen, or a window's).
// The screen is a framebuffer object of the screen's size, so pictures are the same offscreen and
// in a window; Present copies it to a window. The frame ends with the UI canvases drawn over the
// cameras (GlCanvas.h) and a hook for the developer GUI. Render textures get framebuffers of their own, 2-D
// textures are uploaded when their content changes, meshes when their version changes; objects
// unused for a while are freed. The class spans one source per concern (GlRenderBackendParts.h
// names them).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/GlCanvas.h"
#include "engine/gl/GlGeometry.h"
#include "engine/gl/GlMeshChunks.h"
#include "engine/gl/GlShaderLibrary.h"
#include "engine/render/RenderBackend.h"

namespace Engine {

class PropertySheet;
class RenderSystem;

class GlRenderBackend : public RenderBackend {
public:
    GlRenderBackend();
    ~GlRenderBackend() override;
    const char* name() const override { return "opengl"; }

    GlShaderLibrary& shaders() { return shaders_; }
    // The screen's picture, bottom row first (empty before the first frame).
    std::vector<Color32> ReadScreen();
    int screenWidth() const { return screen_.width; }
    int screenHeight() const { return screen_.height; }
    // Copies the screen into framebuffer `framebuffer` (0: the window's), scaled to its size.
    void Present(unsigned framebuffer, int width, int height);

    void BeginFrame(std::uint64_t frame) override;
    void EndFrame() override;
    void BeginCamera(const CameraView& view) override;
    void EndCamera(const CameraView& view) override;
    void SetRenderTarget(const RenderTargetIdentifier& target) override;
    void Clear(const RenderTargetIdentifier& target, bool depth, bool color, Color c) override;
    void SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection) override;
    void Draw(const DrawCall& call) override;
    void Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination,
              const Material* material, int pass) override;
    void ReleaseTexture(const Texture& texture) override;
    // The GPU texture of an engine texture, uploaded if needed (0 for none); for the GUI's images.
    unsigned TextureName(const Texture* texture) { return TextureId(texture); }
    // Binds the screen for drawing over it whole (the developer GUI after the frame).
    void BindScreen();
    std::vector<Color32> ReadPixels(const RenderTargetIdentifier& source, int x, int y, int width,
                                    int height) override;

private:
    struct Target {
        unsigned framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        bool hasDepth = false;
        std::uint64_t lastUsed = 0;
    };
    struct GpuTexture {
        unsigned id = 0;
        unsigned version = ~0u;
        std::uint64_t lastUsed = 0;
    };
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        unsigned version = ~0u;
        int indexCount = 0;
        std::uint64_t lastUsed = 0;
        std::vector<GlMeshChunk> chunks;  // none: drawn whole
    };
    struct Uniform {
        std::string name;
        unsigned type = 0;
        int location = -1;
    };
    struct ProgramInfo {
        std::map<std::string, int> locations;
        std::vector<Uniform> values;  // every uniform a material or the globals may set
    };
    struct FrameState {
        Matrix4x4 view = Matrix4x4::identity(), projection = Matrix4x4::identity();
        Vector3 eye;
        Vector3 lightDir{0, 1, 0};
        Vector3 lightColor;
        Vector3 ambient{0.2f, 0.2f, 0.2f};
        int fogMode = 0;
        Color fogColor;
        Vector3 fogParams;
    };

    Target& TargetFor(const RenderTargetIdentifier& id);
    void Resize(Target& t, int width, int height, bool depth);
    void Bind(const RenderTargetIdentifier& id);
    unsigned TextureId(const Texture* texture);
    GpuMesh& MeshBuffers(const Mesh& mesh);
    // Draws a mesh's triangles: the chunks in view of a chunked mesh, else all of them.
    void DrawMesh(const GpuMesh& mesh, const Matrix4x4& model);
    ProgramInfo& Info(unsigned program);
    void SetFrameUniforms(unsigned program);
    // Material values over the globals over the shader's defaults; textures from unit `unit` on.
    void SetMaterialUniforms(unsigned program, const Material* material, const Texture* mainOverride);
    void DrawGeometry(const GlGeometry& geometry);
    void DrawSky(const Material& sky);
    // Draws the sky a camera's clear left pending, into that camera's target.
    void FlushSky();
    void DrawCanvases();
    // World-space canvases of the current camera still to draw that sort before `next` (null: all).
    void DrawWorldCanvases(const TransparentSortKey* next);
    void DrawUiBatches(size_t begin, size_t end, bool screenSpace);
    unsigned GlyphTexture();
    void Prune();

    GlShaderLibrary shaders_;
    Target screen_;
    std::map<std::uint64_t, Target> targets_;
    std::map<std::uint64_t, GpuTexture> textures_;
    std::map<std::uint64_t, GpuMesh> meshes_;
    std::map<unsigned, ProgramInfo> programs_;
    unsigned white_ = 0;
    unsigned emptyVao_ = 0;
    GpuMesh dynamic_;
    GlGeometry scratch_;
    GlChunkRuns runs_;
    Target blitCopy_;
    GlCanvas canvas_;
    unsigned glyphs_ = 0;
    std::uint64_t glyphsVersion_ = 0;

    std::uint64_t frame_ = 0;
    bool inCamera_ = false;
    CameraView camera_;
    size_t nextWorldCanvas_ = 0;  // into the canvas collector's world ranges of this camera
    FrameState state_;
    RenderTargetIdentifier bound_;
    Target* boundTarget_ = nullptr;  // null: bind again before drawing
    // The sky of the camera being drawn, due after its opaque objects.
    bool skyPending_ = false;
    RenderTargetIdentifier skyTarget_;
    FrameState skyState_;
};

}  // namespace Engine
