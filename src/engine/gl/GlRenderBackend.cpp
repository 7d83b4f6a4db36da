#include "engine/gl/GlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Transform.h"
#include "engine/gl/Gl.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"
#include "engine/text/FontLibrary.h"

namespace Engine {

namespace {

// GPU copies unused for this many frames are freed.
constexpr std::uint64_t kKeepFrames = 600;

bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Values a shader sees when neither the material nor the globals set them.
Vector4 DefaultVector(const std::string& name) {
    if (name == "_Color" || name == "_TintColor") return {1, 1, 1, 1};
    if (name == "_SkyTint") return {0.30f, 0.50f, 0.85f, 1};
    if (name == "_HorizonColor") return {0.78f, 0.85f, 0.92f, 1};
    if (name == "_GroundColor") return {0.42f, 0.40f, 0.37f, 1};
    if (EndsWith(name, "_ST")) return {1, 1, 0, 0};
    return {};
}

float DefaultFloat(const std::string& name) {
    if (name == "_Exposure") return 1.0f;
    return 0.0f;
}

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

void SetupVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(GlVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, color)));
}

// What a draw's fragment stage needs to know when it is compiled: whether a main texture is
// bound, the fog's formula (0 none) and whether a light map is read. On a software rasterizer a
// branch on a uniform costs both of its sides, so these are program variants, not uniforms.
struct Variant {
    bool mainTexture = false;
    int fogMode = 0;
    bool lightmap = false;
};

// The material's and the global keywords, then the variant's own defines.
std::vector<std::string> Keywords(const Material* m, const Variant& variant = {}) {
    std::vector<std::string> k = m ? m->shaderKeywords() : std::vector<std::string>{};
    if (RenderSystem* rs = RenderSystem::Find())
        for (const std::string& g : rs->globals().keywords())
            if (std::find(k.begin(), k.end(), g) == k.end()) k.push_back(g);
    if (variant.mainTexture) k.push_back("QV_MAIN_TEX");
    if (variant.fogMode >= 1 && variant.fogMode <= 3)
        k.push_back("QV_FOG_" + std::to_string(variant.fogMode));
    if (variant.lightmap) k.push_back("QV_LIGHTMAP");
    std::sort(k.begin(), k.end());
    return k;
}

// The texture a draw binds for a property: the override, else the material's, else the globals'.
const Texture* DrawTexture(const Material* m, const PropertySheet* globals, const ShaderProperty& prop,
                           const Texture* override) {
    if (override) return override;
    if (m && m->GetTexture(prop)) return m->GetTexture(prop).get();
    return globals && globals->GetTexture(prop) ? globals->GetTexture(prop).get() : nullptr;
}

// Whether SetMaterialUniforms binds a main texture: any 2-D or render texture uploads.
bool HasMainTexture(const Material* m, const Texture* mainOverride) {
    static const ShaderProperty mainTex("_MainTex");
    RenderSystem* rs = RenderSystem::Find();
    const Texture* t = DrawTexture(m, rs ? &rs->globals() : nullptr, mainTex, mainOverride);
    return t && (t->IsRenderTexture() || dynamic_cast<const Texture2D*>(t));
}

}  // namespace

GlRenderBackend::GlRenderBackend() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const unsigned char px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &dynamic_.vao);
    glGenBuffers(1, &dynamic_.vbo);
    glGenBuffers(1, &dynamic_.ibo);
    glBindVertexArray(dynamic_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamic_.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamic_.ibo);
    SetupVertexLayout();
    glBindVertexArray(0);
    const RenderSystem* rs = RenderSystem::Find();
    Resize(screen_, rs ? rs->screenWidth() : 540, rs ? rs->screenHeight() : 960, true);
}

GlRenderBackend::~GlRenderBackend() {
    auto freeTarget = [](Target& t) {
        if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
        if (t.color) glDeleteTextures(1, &t.color);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    };
    freeTarget(screen_);
    freeTarget(blitCopy_);
    for (auto& [id, t] : targets_) freeTarget(t);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    auto freeMesh = [](GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    };
    for (auto& [id, m] : meshes_) freeMesh(m);
    freeMesh(dynamic_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteTextures(1, &white_);
    if (glyphs_) glDeleteTextures(1, &glyphs_);
}

// ---- targets ----

void GlRenderBackend::Resize(Target& t, int width, int height, bool depth) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (t.framebuffer && t.width == width && t.height == height && t.hasDepth == depth) return;
    if (!t.framebuffer) glGenFramebuffers(1, &t.framebuffer);
    if (!t.color) glGenTextures(1, &t.color);
    t.width = width;
    t.height = height;
    t.hasDepth = depth;
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (depth) {
        if (!t.depth) glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    } else if (t.depth) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        glDeleteRenderbuffers(1, &t.depth);
        t.depth = 0;
    }
    // Drawing goes on into whatever was bound before.
    if (boundTarget_ == &t) boundTarget_ = nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, boundTarget_ ? boundTarget_->framebuffer : screen_.framebuffer);
}

GlRenderBackend::Target& GlRenderBackend::TargetFor(const RenderTargetIdentifier& id) {
    const auto* rt = dynamic_cast<const RenderTexture*>(id.texture);
    if (id.kind != RenderTargetIdentifier::Kind::Texture || !rt) return screen_;
    Target& t = targets_[rt->GetInstanceID()];
    Resize(t, rt->width(), rt->height(), rt->depth() > 0);
    t.lastUsed = frame_;
    return t;
}

void GlRenderBackend::Bind(const RenderTargetIdentifier& id) {
    FlushSky();
    Target& t = TargetFor(id);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    bound_ = id;
    boundTarget_ = &t;
    // The camera's own target is drawn in the camera's viewport; other targets whole.
    Rect r(0, 0, static_cast<float>(t.width), static_cast<float>(t.height));
    if (inCamera_ && &t == &TargetFor(camera_.target)) r = camera_.pixelRect;
    const int x = Mathf::RoundToInt(r.x), y = Mathf::RoundToInt(r.y);
    const int w = std::max(Mathf::RoundToInt(r.width), 1), h = std::max(Mathf::RoundToInt(r.height), 1);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
}

void GlRenderBackend::SetRenderTarget(const RenderTargetIdentifier& target) {
    Bind(target);
}

// ---- frame and camera ----

void GlRenderBackend::BeginFrame(std::uint64_t frame) {
    frame_ = frame;
    if (const RenderSystem* rs = RenderSystem::Find())
        Resize(screen_, rs->screenWidth(), rs->screenHeight(), true);
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    // A frame without a camera (a menu with only canvases) starts empty, not from the last frame.
    BindScreen();
    glClearColor(0, 0, 0, 0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderBackend::EndFrame() {
    FlushSky();
    DrawCanvases();
    if (frame_ % 120 == 0) Prune();
}

void GlRenderBackend::BindScreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer);
    bound_ = RenderTargetIdentifier();
    boundTarget_ = &screen_;
    glViewport(0, 0, screen_.width, screen_.height);
    glScissor(0, 0, screen_.width, screen_.height);
}

// ---- the UI ----

unsigned GlRenderBackend::GlyphTexture() {
    const GlyphAtlas& atlas = FontLibrary::Default().atlas();
    if (!glyphs_) {
        glGenTextures(1, &glyphs_);
        glyphsVersion_ = 0;
    }
    glBindTexture(GL_TEXTURE_2D, glyphs_);
    if (glyphsVersion_ != atlas.version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glyphsVersion_ = atlas.version();
    }
    return glyphs_;
}

void GlRenderBackend::DrawCanvases() {
    const size_t count = canvas_.Collect(FontLibrary::Default(), frame_);
    if (count == 0) return;
    BindScreen();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const FrameState saved = state_;
    const auto w = static_cast<float>(screen_.width), h = static_cast<float>(screen_.height);
    SetViewProjection(Matrix4x4::identity(), Matrix4x4::Ortho(0, w, 0, h, -10000, 10000));
    DrawUiBatches(0, count, true);
    glScissor(0, 0, screen_.width, screen_.height);
    glDisable(GL_BLEND);
    state_ = saved;
}

// World-space canvases the camera sees are merged into its transparent queue: each transparent
// draw first draws the canvases that sort before it, the end of the camera the rest. They are
// tested against the scene's depth without writing it, and blended.
void GlRenderBackend::DrawWorldCanvases(const TransparentSortKey* next) {
    const auto& ranges = canvas_.worldRanges();
    auto before = [&](size_t i) { return !next || ranges[i].key.DrawsBefore(*next); };
    if (!inCamera_ || nextWorldCanvas_ >= ranges.size() || !before(nextWorldCanvas_)) return;
    if (boundTarget_ && boundTarget_->hasDepth)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const FrameState saved = state_;
    SetViewProjection(camera_.view, camera_.projection);
    for (; nextWorldCanvas_ < ranges.size() && before(nextWorldCanvas_); ++nextWorldCanvas_)
        DrawUiBatches(ranges[nextWorldCanvas_].begin, ranges[nextWorldCanvas_].end, false);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    state_ = saved;
}

void GlRenderBackend::DrawUiBatches(size_t begin, size_t end, bool screenSpace) {
    const Matrix4x4 identity = Matrix4x4::identity();
    for (size_t i = begin; i < end; ++i) {
        const UiBatch& b = canvas_.batches()[i];
        if (b.geometry.indices.empty()) continue;
        const Material* m = b.material;
        const std::string shader = shaders_.Resolve(m ? m->shaderName() : "UI/Default");
        const Variant variant{b.glyphs || HasMainTexture(m, b.texture), inCamera_ ? state_.fogMode : 0,
                              false};
        const unsigned program = shaders_.Program(shader, 0, Keywords(m, variant), false);
        glUseProgram(program);
        SetFrameUniforms(program);
        SetMaterialUniforms(program, m, b.texture);
        ProgramInfo& info = Info(program);
        auto loc = [&](const char* n) {
            auto it = info.locations.find(n);
            return it == info.locations.end() ? -1 : it->second;
        };
        if (b.glyphs) {
            glActiveTexture(GL_TEXTURE0);
            GlyphTexture();
            glUniform1i(loc("_MainTex"), 0);
            glUniform1i(loc("u_HasMainTex"), 1);
        }
        glUniform1i(loc("u_AlphaTexture"), b.glyphs ? 1 : 0);
        glUniformMatrix4fv(loc("u_Model"), 1, GL_FALSE, identity.m.data());
        if (!screenSpace) {
            // World-space canvases are not clipped: the camera's own scissor stays.
        } else if (b.clipped) {
            const int x0 = std::max(0, Mathf::RoundToInt(b.clip.xMin()));
            const int y0 = std::max(0, Mathf::RoundToInt(b.clip.yMin()));
            const int x1 = std::min(screen_.width, Mathf::RoundToInt(b.clip.xMax()));
            const int y1 = std::min(screen_.height, Mathf::RoundToInt(b.clip.yMax()));
            if (x1 <= x0 || y1 <= y0) continue;
            glScissor(x0, y0, x1 - x0, y1 - y0);
        } else {
            glScissor(0, 0, screen_.width, screen_.height);
        }
        DrawGeometry(b.geometry);
    }
    glBindVertexArray(0);
}

void GlRenderBackend::BeginCamera(const CameraView& view) {
    inCamera_ = true;
    camera_ = view;
    nextWorldCanvas_ = 0;
    if (view.camera) {
        const Transform* eye = view.camera->transform();
        canvas_.CollectWorld(FontLibrary::Default(), frame_, view.camera->cullingMask,
                             eye ? eye->position() : Vector3::zero());
    }
    SetViewProjection(view.view, view.projection);
    state_.lightColor = Vector3::zero();
    state_.lightDir = Vector3::up();
    state_.fogMode = 0;
    if (const RenderSystem* rs = RenderSystem::Find()) {
        if (const Light* sun = rs->sun()) {
            const Transform* t = sun->transform();
            state_.lightDir = t ? -t->forward() : Vector3::up();
            const float i = sun->intensity;
            state_.lightColor = {sun->color.r * i, sun->color.g * i, sun->color.b * i};
        }
        const RenderSettings& s = const_cast<RenderSystem*>(rs)->renderSettings();
        state_.ambient = {s.ambientLight.r * s.ambientIntensity, s.ambientLight.g * s.ambientIntensity,
                          s.ambientLight.b * s.ambientIntensity};
        if (s.fog) {
            state_.fogMode = static_cast<int>(s.fogMode);
            state_.fogColor = s.fogColor;
            state_.fogParams = {s.fogDensity, s.fogStartDistance, s.fogEndDistance};
        }
    }
}

void GlRenderBackend::EndCamera(const CameraView&) {
    FlushSky();
    DrawWorldCanvases(nullptr);
    inCamera_ = false;
}

void GlRenderBackend::SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection) {
    state_.view = view;
    state_.projection = projection;
    const Matrix4x4 inv = view.inverse();
    state_.eye = {inv(0, 3), inv(1, 3), inv(2, 3)};
}

void GlRenderBackend::Clear(const RenderTargetIdentifier& target, bool depth, bool color, Color c) {
    FlushSky();
    if (!boundTarget_ || !(bound_ == target)) Bind(target);
    GLbitfield mask = 0;
    if (color) {
        glClearColor(c.r, c.g, c.b, c.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask) glClear(mask);
    // A base camera clearing to the sky gets it behind everything that follows. With a depth
    // buffer the sky waits for the opaque objects and fills only the pixels they left empty, so
    // its fragments are not shaded under the ground; without one it is drawn now.
    if (color && inCamera_ && !camera_.isOverlay && camera_.camera &&
        camera_.camera->clearFlags == CameraClearFlags::Skybox) {
        if (depth && boundTarget_->hasDepth) {
            skyPending_ = true;
            skyTarget_ = target;
            skyState_ = state_;
        } else if (const RenderSystem* rs = RenderSystem::Find()) {
            if (const auto& sky = const_cast<RenderSystem*>(rs)->renderSettings().skybox) DrawSky(*sky);
        }
    }
}

void GlRenderBackend::FlushSky() {
    if (!skyPending_) return;
    skyPending_ = false;
    const RenderSystem* rs = RenderSystem::Find();
    const auto* sky = rs ? const_cast<RenderSystem*>(rs)->renderSettings().skybox.get() : nullptr;
    if (!sky) return;
    // Whatever was bound since stays bound afterwards.
    const bool rebind = !boundTarget_ || !(bound_ == skyTarget_);
    const bool hadTarget = boundTarget_ != nullptr;
    const RenderTargetIdentifier previous = bound_;
    if (rebind) Bind(skyTarget_);
    const FrameState saved = state_;
    state_ = skyState_;
    DrawSky(*sky);
    state_ = saved;
    if (rebind) {
        if (hadTarget)
            Bind(previous);
        else
            boundTarget_ = nullptr;
    }
}

// ---- resources ----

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
    GpuTexture& g = textures_[texture->GetInstanceID()];
    g.lastUsed = frame_;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    if (g.version != texture->contentVersion()) {
        // An image that dropped its pixels keeps what was uploaded before.
        if (t2d->hasPixels() || g.version == ~0u) {
            const std::vector<Color32> pixels = t2d->GetPixels32();
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2d->width(), t2d->height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, pixels.data());
            if (t2d->mipChain()) glGenerateMipmap(GL_TEXTURE_2D);
        }
        g.version = texture->contentVersion();
    }
    SetSampling(*texture);
    if (t2d->mipChain() && texture->filterMode != FilterMode::Point)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    return g.id;
}

GlRenderBackend::GpuMesh& GlRenderBackend::MeshBuffers(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.GetInstanceID()];
    g.lastUsed = frame_;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        SetupVertexLayout();
    }
    if (g.version != mesh.version()) {
        std::vector<GlVertex> v(mesh.vertices.size());
        for (size_t i = 0; i < v.size(); ++i) {
            const Vector3 p = mesh.vertices[i];
            const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
            const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
            v[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {1, 1, 1, 1}};
        }
        std::vector<std::uint32_t> idx;
        idx.reserve(mesh.triangles.size());
        for (std::uint32_t i : mesh.triangles) idx.push_back(i < v.size() ? i : 0);
        g.chunks = BuildMeshChunks(mesh.vertices, idx);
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

void GlRenderBackend::DrawMesh(const GpuMesh& mesh, const Matrix4x4& model) {
    if (mesh.chunks.empty()) {
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        return;
    }
    const Vector3 eye = model.inverse().MultiplyPoint3x4(state_.eye);
    VisibleChunkRuns(mesh.chunks, state_.projection * state_.view * model, eye, runs_);
    if (runs_.counts.empty()) return;
    glMultiDrawElements(GL_TRIANGLES, runs_.counts.data(), GL_UNSIGNED_INT, runs_.offsets.data(),
                        static_cast<GLsizei>(runs_.counts.size()));
}

void GlRenderBackend::ReleaseTexture(const Texture& texture) {
    if (auto it = targets_.find(texture.GetInstanceID()); it != targets_.end()) {
        glDeleteFramebuffers(1, &it->second.framebuffer);
        glDeleteTextures(1, &it->second.color);
        if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
        targets_.erase(it);
        boundTarget_ = nullptr;
    }
    if (auto it = textures_.find(texture.GetInstanceID()); it != textures_.end()) {
        glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
    }
}

void GlRenderBackend::Prune() {
    const std::uint64_t old = frame_ > kKeepFrames ? frame_ - kKeepFrames : 0;
    for (auto it = textures_.begin(); it != textures_.end();)
        if (it->second.lastUsed < old) {
            glDeleteTextures(1, &it->second.id);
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

// ---- uniforms ----

GlRenderBackend::ProgramInfo& GlRenderBackend::Info(unsigned program) {
    auto [it, inserted] = programs_.try_emplace(program);
    if (inserted) {
        GLint count = 0;
        glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i) {
            char name[128];
            GLsizei length = 0;
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
            const std::string n(name, static_cast<size_t>(length));
            const GLint location = glGetUniformLocation(program, name);
            it->second.locations[n] = location;
            if (n.rfind("u_", 0) != 0) it->second.values.push_back({n, type, location});
        }
    }
    return it->second;
}

void GlRenderBackend::SetFrameUniforms(unsigned program) {
    ProgramInfo& info = Info(program);
    auto loc = [&](const char* n) {
        auto it = info.locations.find(n);
        return it == info.locations.end() ? -1 : it->second;
    };
    glUniformMatrix4fv(loc("u_View"), 1, GL_FALSE, state_.view.m.data());
    glUniformMatrix4fv(loc("u_Proj"), 1, GL_FALSE, state_.projection.m.data());
    const Matrix4x4 invViewProj = (state_.projection * state_.view).inverse();
    glUniformMatrix4fv(loc("u_InvViewProj"), 1, GL_FALSE, invViewProj.m.data());
    glUniform3f(loc("u_CameraPos"), state_.eye.x, state_.eye.y, state_.eye.z);
    glUniform3f(loc("u_LightDir"), state_.lightDir.x, state_.lightDir.y, state_.lightDir.z);
    glUniform3f(loc("u_LightColor"), state_.lightColor.x, state_.lightColor.y, state_.lightColor.z);
    glUniform3f(loc("u_Ambient"), state_.ambient.x, state_.ambient.y, state_.ambient.z);
    glUniform1i(loc("u_FogMode"), inCamera_ ? state_.fogMode : 0);
    glUniform4f(loc("u_FogColor"), state_.fogColor.r, state_.fogColor.g, state_.fogColor.b,
                state_.fogColor.a);
    glUniform3f(loc("u_FogParams"), state_.fogParams.x, state_.fogParams.y, state_.fogParams.z);
    glUniform1i(loc("u_HasLightmap"), 0);
}

void GlRenderBackend::SetMaterialUniforms(unsigned program, const Material* material,
                                          const Texture* mainOverride) {
    ProgramInfo& info = Info(program);
    RenderSystem* rs = RenderSystem::Find();
    const PropertySheet* globals = rs ? &rs->globals() : nullptr;
    int unit = 2;  // 0: _MainTex, 1: _LightMap
    bool hasMain = false;
    for (const Uniform& u : info.values) {
        const ShaderProperty prop(u.name);
        switch (u.type) {
            case GL_FLOAT:
            case GL_INT: {
                float v = DefaultFloat(u.name);
                if (material && (material->values().HasFloat(prop) || material->shader()->Declares(prop)))
                    v = material->GetFloat(prop);
                else if (globals && globals->HasFloat(prop))
                    v = globals->GetFloat(prop);
                u.type == GL_INT ? glUniform1i(u.location, static_cast<int>(v)) : glUniform1f(u.location, v);
                break;
            }
            case GL_FLOAT_VEC4:
            case GL_FLOAT_VEC3: {
                Vector4 v = DefaultVector(u.name);
                if (EndsWith(u.name, "_ST")) {
                    const std::string tex = u.name.substr(0, u.name.size() - 3);
                    const PropertySheet* sheet = material && material->values().HasTexture(tex)
                                                     ? &material->values()
                                                 : globals && globals->HasTexture(tex) ? globals
                                                                                       : nullptr;
                    if (sheet && !mainOverride) {
                        const Vector2 s = sheet->GetTextureScale(tex), o = sheet->GetTextureOffset(tex);
                        v = {s.x, s.y, o.x, o.y};
                    }
                } else if (material &&
                           (material->values().HasVector(prop) || material->shader()->Declares(prop))) {
                    v = material->GetVector(prop);
                } else if (globals && globals->HasVector(prop)) {
                    v = globals->GetVector(prop);
                }
                u.type == GL_FLOAT_VEC4 ? glUniform4f(u.location, v.x, v.y, v.z, v.w)
                                        : glUniform3f(u.location, v.x, v.y, v.z);
                break;
            }
            case GL_FLOAT_MAT4: {
                Matrix4x4 m = Matrix4x4::identity();
                if (material && material->values().HasMatrix(prop))
                    m = material->GetMatrix(prop);
                else if (globals && globals->HasMatrix(prop))
                    m = globals->GetMatrix(prop);
                glUniformMatrix4fv(u.location, 1, GL_FALSE, m.m.data());
                break;
            }
            case GL_SAMPLER_2D: {
                if (u.name == "_LightMap") {
                    glUniform1i(u.location, 1);
                    break;
                }
                const bool main = u.name == "_MainTex";
                const Texture* tex = DrawTexture(material, globals, prop, main ? mainOverride : nullptr);
                const int at = main ? 0 : unit++;
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(at));
                const unsigned id = TextureId(tex);
                if (!id) glBindTexture(GL_TEXTURE_2D, white_);
                if (main) hasMain = id != 0;
                glUniform1i(u.location, at);
                break;
            }
            default:
                break;
        }
    }
    if (auto it = info.locations.find("u_HasMainTex"); it != info.locations.end())
        glUniform1i(it->second, hasMain ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
}

// ---- drawing ----

void GlRenderBackend::DrawGeometry(const GlGeometry& geometry) {
    if (geometry.indices.empty()) return;
    glBindVertexArray(dynamic_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamic_.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(GlVertex)),
                 geometry.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint32_t)),
                 geometry.indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(geometry.indices.size()), GL_UNSIGNED_INT, nullptr);
}

void GlRenderBackend::Draw(const DrawCall& call) {
    const Renderer* r = call.renderer;
    const auto* line = dynamic_cast<const LineRenderer*>(r);
    const auto* trail = dynamic_cast<const TrailRenderer*>(r);
    const auto* particles = dynamic_cast<const ParticleSystemRenderer*>(r);
    const bool meshParticles = particles && particles->renderMode == ParticleSystemRenderMode::Mesh;
    if (!line && !trail && !(particles && !meshParticles) && (!call.mesh || call.mesh->triangles.empty()))
        return;

    const Material* m = call.material;
    const std::string shader = shaders_.Resolve(m ? m->shaderName() : "Hidden/Missing");
    const bool transparent = m && m->renderQueue() >= Shader::kTransparentQueue;
    // Anything but an opaque draw into the sky's target comes after the sky.
    if (skyPending_ && (transparent || !boundTarget_ || !(bound_ == skyTarget_))) FlushSky();
    if (!boundTarget_) Bind(RenderTargetIdentifier());
    if (transparent) {
        const Vector3 at = r ? r->bounds().center : call.matrix.MultiplyPoint(Vector3::zero());
        const TransparentSortKey key{m->renderQueue(), r ? r->sortingLayerID : 0, r ? r->sortingOrder : 0,
                                     Vector3::Distance(state_.eye, at)};
        DrawWorldCanvases(&key);
    }
    if (boundTarget_->hasDepth) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }

    // Geometry made on the CPU is in world space.
    scratch_.Clear();
    if (line) BuildLine(scratch_, *line, state_.eye);
    if (trail) BuildTrail(scratch_, *trail, state_.eye);
    if (particles && !meshParticles) {
        const Matrix4x4 inv = state_.view.inverse();
        BuildBillboards(scratch_, *particles, inv.MultiplyVector(Vector3::right()).normalized(),
                        inv.MultiplyVector(Vector3::up()).normalized());
    }

    const int passes = shaders_.PassCount(shader);
    const int first = call.pass >= 0 ? std::min(call.pass, passes - 1) : 0;
    const int last = call.pass >= 0 ? first : passes - 1;
    // A light-mapped renderer samples its map with its own scale and offset.
    const Texture* lightmap = nullptr;
    if (r && r->lightmapIndex >= 0 && RenderSystem::Find()) {
        const auto& maps = RenderSystem::Find()->renderSettings().lightmaps;
        if (static_cast<size_t>(r->lightmapIndex) < maps.size())
            lightmap = maps[static_cast<size_t>(r->lightmapIndex)].get();
    }
    const Variant variant{HasMainTexture(m, nullptr), inCamera_ ? state_.fogMode : 0, lightmap != nullptr};
    const std::vector<std::string> keywords = Keywords(m, variant);
    for (int pass = first; pass <= last; ++pass) {
        const unsigned program =
            m ? shaders_.Program(shader, pass, keywords, false) : shaders_.Placeholder(GlShaderKind::Surface);
        glUseProgram(program);
        SetFrameUniforms(program);
        SetMaterialUniforms(program, m, nullptr);
        ProgramInfo& info = Info(program);
        auto loc = [&](const char* n) {
            auto it = info.locations.find(n);
            return it == info.locations.end() ? -1 : it->second;
        };
        if (lightmap) {
            glActiveTexture(GL_TEXTURE1);
            if (TextureId(lightmap)) {
                glUniform1i(loc("u_HasLightmap"), 1);
                const Vector4 so = r->lightmapScaleOffset;
                glUniform4f(loc("u_LightmapST"), so.x, so.y, so.z, so.w);
            }
            glActiveTexture(GL_TEXTURE0);
        }
        if (!scratch_.indices.empty()) {
            const Matrix4x4 identity = Matrix4x4::identity();
            glUniformMatrix4fv(loc("u_Model"), 1, GL_FALSE, identity.m.data());
            DrawGeometry(scratch_);
        } else if (meshParticles) {
            const ParticleSystem* ps = particles->particleSystem();
            const auto& meshes = particles->meshes();
            if (!ps || meshes.empty()) continue;
            for (const auto& p : ps->particles()) {
                const Mesh* mesh = meshes[p.randomSeed % meshes.size()].get();
                if (!mesh) continue;
                const Matrix4x4 model = Matrix4x4::TRS(
                    ps->WorldPosition(p), Quaternion::Euler(0, 0, p.rotation), Vector3::one() * p.startSize);
                glUniformMatrix4fv(loc("u_Model"), 1, GL_FALSE, model.m.data());
                GpuMesh& g = MeshBuffers(*mesh);
                glBindVertexArray(g.vao);
                glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
            }
        } else {
            glUniformMatrix4fv(loc("u_Model"), 1, GL_FALSE, call.matrix.m.data());
            GpuMesh& g = MeshBuffers(*call.mesh);
            glBindVertexArray(g.vao);
            DrawMesh(g, call.matrix);
        }
    }
    glBindVertexArray(0);
}

void GlRenderBackend::DrawSky(const Material& sky) {
    const std::string shader = shaders_.Resolve(sky.shaderName());
    const unsigned program = shaders_.Program(shader, 0, Keywords(&sky), false);
    // The sky lies on the far plane: behind whatever is already drawn with depth.
    if (boundTarget_ && boundTarget_->hasDepth)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(program);
    SetFrameUniforms(program);
    SetMaterialUniforms(program, &sky, nullptr);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void GlRenderBackend::Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination,
                           const Material* material, int pass) {
    FlushSky();
    Target& dst = TargetFor(destination);
    // The source as a texture: a render texture's (or the screen's) colour, or an uploaded image.
    unsigned sourceId = 0;
    const Texture* sourceTexture =
        source.kind == RenderTargetIdentifier::Kind::Texture ? source.texture : nullptr;
    if (sourceTexture && !sourceTexture->IsRenderTexture())
        sourceId = TextureId(sourceTexture);
    else
        sourceId = TargetFor(source).color;
    if (sourceId == dst.color) {
        // Reading and writing one image: read a copy.
        Resize(blitCopy_, dst.width, dst.height, false);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, dst.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, blitCopy_.framebuffer);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, dst.width, dst.height, 0, 0, dst.width, dst.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glEnable(GL_SCISSOR_TEST);
        sourceId = blitCopy_.color;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, dst.framebuffer);
    bound_ = destination;
    boundTarget_ = &dst;
    glViewport(0, 0, dst.width, dst.height);
    glScissor(0, 0, dst.width, dst.height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);

    const std::string shader = shaders_.Resolve(material ? material->shaderName() : "Hidden/BlitCopy");
    const int passes = shaders_.PassCount(shader);
    const int first = pass >= 0 ? std::min(pass, passes - 1) : 0;
    const int last = pass >= 0 ? first : passes - 1;
    for (int p = first; p <= last; ++p) {
        const unsigned program = shaders_.Program(shader, p, Keywords(material, {true, 0, false}), true);
        glUseProgram(program);
        if (shaders_.BlendsPass(shader, p)) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        } else {
            glDisable(GL_BLEND);
        }
        SetFrameUniforms(program);
        // The source stands in for the material's main texture.
        SetMaterialUniforms(program, material, sourceTexture ? sourceTexture : nullptr);
        ProgramInfo& info = Info(program);
        if (auto it = info.locations.find("_MainTex"); it != info.locations.end()) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, sourceId);
            glUniform1i(it->second, 0);
        }
        if (auto it = info.locations.find("u_HasMainTex"); it != info.locations.end())
            glUniform1i(it->second, 1);
        if (auto it = info.locations.find("u_FogMode"); it != info.locations.end())
            glUniform1i(it->second, 0);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// ---- reading ----

std::vector<Color32> GlRenderBackend::ReadPixels(const RenderTargetIdentifier& source, int x, int y,
                                                 int width, int height) {
    FlushSky();
    if (width <= 0 || height <= 0) return {};
    Target& t = TargetFor(source);
    std::vector<Color32> out(static_cast<size_t>(width) * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, boundTarget_ ? boundTarget_->framebuffer : screen_.framebuffer);
    return out;
}

std::vector<Color32> GlRenderBackend::ReadScreen() {
    return ReadPixels(RenderTargetIdentifier(), 0, 0, screen_.width, screen_.height);
}

void GlRenderBackend::Present(unsigned framebuffer, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, screen_.width, screen_.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glEnable(GL_SCISSOR_TEST);
    boundTarget_ = nullptr;
}

}  // namespace Engine
