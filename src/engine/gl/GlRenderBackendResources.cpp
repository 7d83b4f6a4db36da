// The back end's GPU copies: textures (render textures' colour, uploaded images) and meshes,
// made when first drawn, updated when their version changes and freed when unused for a while.
#include "engine/gl/GlRenderBackend.h"

#include <cstdint>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/gl/Gl.h"
#include "engine/gl/GlRenderBackendParts.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace Engine {

namespace {

// GPU copies unused for this many frames are freed.
constexpr std::uint64_t kKeepFrames = 600;

// Sets the state of the texture bound on the active unit, so the caller binds first. MirrorOnce is
// drawn as a repeating mirror.
void SetSampling(const Texture& t) {
    const GLint filter = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = GL_REPEAT;
    if (t.wrapMode == TextureWrapMode::Clamp) wrap = GL_CLAMP_TO_EDGE;
    if (t.wrapMode == TextureWrapMode::Mirror || t.wrapMode == TextureWrapMode::MirrorOnce)
        wrap = GL_MIRRORED_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

// Leaves the texture bound on the active unit, which SetMaterialUniforms relies on. For null or a
// kind that is neither a render texture nor a Texture2D it returns 0 and binds nothing, so the
// caller has to supply a fallback.
unsigned GlRenderBackend::TextureId(const Texture* texture) {
    if (!texture) return 0;
    if (texture->IsRenderTexture()) {
        Target& t = TargetFor(RenderTargetIdentifier(const_cast<Texture*>(texture)));
        glBindTexture(GL_TEXTURE_2D, t.color);
        SetSampling(*texture);
        return t.color;
    }
    const auto* t2d = dynamic_cast<const Texture2D*>(texture);
    if (!t2d) return 0;
    // The lookup creates an empty entry on first use, and the frame stamp keeps Prune from freeing
    // it while it is being drawn.
    GpuTexture& g = textures_[texture->GetInstanceID()];
    g.lastUsed = frame_;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Pixels are sent again only when the content version differs: a copy at version 3 is
    // refreshed once the texture reports 4. The version is stored even if the upload is skipped,
    // so a texture without pixels is not examined again on the next draw.
    if (g.version != texture->contentVersion()) {
        // An image that dropped its pixels keeps what was uploaded before.
        if (t2d->hasPixels() || g.version == ~0u) {
            const std::vector<Color32> pixels = t2d->GetPixels32();
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2d->width(), t2d->height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, pixels.data());
            // The smaller levels are derived from level 0, so they have to be rebuilt after each
            // upload.
            if (t2d->mipChain()) glGenerateMipmap(GL_TEXTURE_2D);
        }
        g.version = texture->contentVersion();
    }
    SetSampling(*texture);
    // Must follow SetSampling, which sets a minifying filter without mipmaps. Textures without a
    // mip chain keep that filter, because a mipmapped one would make them incomplete.
    if (t2d->mipChain() && texture->filterMode != FilterMode::Point)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    return g.id;
}

// Returns the mesh's GPU copy, creating its objects on first use and refilling them when the mesh
// version changes. The vertex array is not necessarily bound on return, since an up-to-date mesh
// touches no GL state.
GlRenderBackend::GpuMesh& GlRenderBackend::MeshBuffers(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.GetInstanceID()];
    g.lastUsed = frame_;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        // The vertex array remembers the element buffer and the attribute layout, so this setup is
        // needed once and later uploads only replace the buffers' contents.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        SetupVertexLayout();
    }
    if (g.version != mesh.version()) {
        std::vector<GlVertex> v(mesh.vertices.size());
        for (size_t i = 0; i < v.size(); ++i) {
            const Vector3 p = mesh.vertices[i];
            // Normals and uv may be shorter than the vertices: with 4 vertices and 2 normals,
            // vertices 2 and 3 point up.
            const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
            const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
            // Mesh vertices are white, so a shader that multiplies by the vertex colour leaves the
            // material's colour unchanged.
            v[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {1, 1, 1, 1}};
        }
        std::vector<std::uint32_t> idx;
        idx.reserve(mesh.triangles.size());
        // An index past the last vertex becomes 0 instead of being dropped, which keeps the
        // triples aligned: with 3 vertices, 0 1 7 turns into 0 1 0, a triangle with no area.
        for (std::uint32_t i : mesh.triangles) idx.push_back(i < v.size() ? i : 0);
        g.chunks = BuildMeshChunks(mesh.vertices, idx);
        // Binding the vertex array also brings back its element buffer, which is why only the
        // vertex buffer is bound by hand before both uploads.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(GlVertex)), v.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                     idx.data(), GL_STATIC_DRAW);
        g.indexCount = static_cast<int>(idx.size());
        g.version = mesh.version();
    }
    return g;
}

// Frees what is held under the texture's instance id in either map; a texture that was never drawn
// has no entry and nothing happens.
void GlRenderBackend::ReleaseTexture(const Texture& texture) {
    if (auto it = targets_.find(texture.GetInstanceID()); it != targets_.end()) {
        glDeleteFramebuffers(1, &it->second.framebuffer);
        glDeleteTextures(1, &it->second.color);
        if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
        targets_.erase(it);
        // Cleared because it could point into the entry just erased.
        boundTarget_ = nullptr;
    }
    if (auto it = textures_.find(texture.GetInstanceID()); it != textures_.end()) {
        glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
    }
}

void GlRenderBackend::Prune() {
    // At frame 1000 the limit is 400, so a copy last used in frame 399 goes and one from 400
    // stays. The test avoids unsigned wrap-around in the first 600 frames, when nothing is old
    // enough to free.
    const std::uint64_t old = frame_ > kKeepFrames ? frame_ - kKeepFrames : 0;
    for (auto it = textures_.begin(); it != textures_.end();)
        if (it->second.lastUsed < old) {
            glDeleteTextures(1, &it->second.id);
            // Erasing invalidates the iterator, so the loop continues from the one erase returns.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    for (auto it = meshes_.begin(); it != meshes_.end();)
        if (it->second.lastUsed < old) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
}
}  // namespace Engine
