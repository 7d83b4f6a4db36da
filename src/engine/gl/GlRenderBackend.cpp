// The back end's targets (framebuffers of render textures and the screen), the frame and the
// camera (view, light, fog), clearing with the sky, and reading pictures back.
#include "engine/gl/GlRenderBackend.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/gl/Gl.h"
#include "engine/gl/GlRenderBackendParts.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

// Needs a current GL context, as objects are created straight away.
GlRenderBackend::GlRenderBackend() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const unsigned char px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // The default minifying filter expects mipmaps, and without them this one-level texture would
    // be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The core profile refuses draws without a vertex array bound, even those that read no vertex
    // data.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &dynamic_.vao);
    glGenBuffers(1, &dynamic_.vbo);
    glGenBuffers(1, &dynamic_.ibo);
    glBindVertexArray(dynamic_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamic_.vbo);
    // The index buffer binding is stored in the vertex array, so it is made while that is bound;
    // DrawGeometry relies on it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamic_.ibo);
    SetupVertexLayout();
    glBindVertexArray(0);
    const RenderSystem* rs = RenderSystem::Find();
    Resize(screen_, rs ? rs->screenWidth() : 540, rs ? rs->screenHeight() : 960, true);
}

// The context must still be current here. Buffers and arrays that were never created have the name
// 0, which the delete calls ignore.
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
    // GL cannot attach an image of size zero, so a side of 0 becomes 1.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // An unchanged target returns at once and keeps its picture, which lets TargetFor and
    // BeginFrame call this freely. Any change of size or depth discards the contents.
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
    // If the bound target itself was resized, the pointer is now null, which marks its viewport
    // and scissor box as out of date.
    glBindFramebuffer(GL_FRAMEBUFFER, boundTarget_ ? boundTarget_->framebuffer : screen_.framebuffer);
}

// Anything that is not a render texture resolves to the screen. The map keeps its elements in
// place when others are added, so boundTarget_ and references returned earlier survive a new
// entry.
GlRenderBackend::Target& GlRenderBackend::TargetFor(const RenderTargetIdentifier& id) {
    const auto* rt = dynamic_cast<const RenderTexture*>(id.texture);
    if (id.kind != RenderTargetIdentifier::Kind::Texture || !rt) return screen_;
    Target& t = targets_[rt->GetInstanceID()];
    Resize(t, rt->width(), rt->height(), rt->depth() > 0);
    t.lastUsed = frame_;
    return t;
}

// The pending sky goes first, because it belongs to the target being left. FlushSky may call back
// into this method, but it has cleared its flag by then.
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
    // Clearing ignores the viewport but obeys the scissor box, so a camera covering part of a
    // target wipes only its own part.
    glScissor(x, y, w, h);
}

void GlRenderBackend::SetRenderTarget(const RenderTargetIdentifier& target) {
    Bind(target);
}

// ---- frames ----

void GlRenderBackend::BeginFrame(std::uint64_t frame) {
    // Set before any lookup, since TargetFor stamps targets with this number.
    frame_ = frame;
    if (const RenderSystem* rs = RenderSystem::Find())
        Resize(screen_, rs->screenWidth(), rs->screenHeight(), true);
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    // The sky is drawn at the far plane, where its depth equals the cleared value of 1; a strict
    // less-than test would reject it.
    glDepthFunc(GL_LEQUAL);
    // A frame without a camera (a menu with only canvases) starts empty, not from the last frame.
    BindScreen();
    glClearColor(0, 0, 0, 0);
    // glClear obeys the depth mask, which the last frame's transparent draws, sky or blits may
    // have left off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderBackend::EndFrame() {
    // The sky has to be in place before the canvases are drawn over it.
    FlushSky();
    DrawCanvases();
    if (frame_ % 120 == 0) Prune();
}

// Unlike Bind, this takes the whole screen even inside a camera and does not draw a pending sky.
void GlRenderBackend::BindScreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer);
    bound_ = RenderTargetIdentifier();
    boundTarget_ = &screen_;
    glViewport(0, 0, screen_.width, screen_.height);
    glScissor(0, 0, screen_.width, screen_.height);
}

// ---- cameras and clearing ----

void GlRenderBackend::BeginCamera(const CameraView& view) {
    // No target is bound here; the camera's pixelRect takes effect when Bind is next called for
    // its target.
    inCamera_ = true;
    camera_ = view;
    // Transparent draws advance through the collected canvases during the camera, so each camera
    // starts again from the first.
    nextWorldCanvas_ = 0;
    if (view.camera) {
        const Transform* eye = view.camera->transform();
        canvas_.CollectWorld(FontLibrary::Default(), frame_, view.camera->cullingMask,
                             eye ? eye->position() : Vector3::zero());
    }
    SetViewProjection(view.view, view.projection);
    // Sun and fog are reset so that a scene without them does not inherit the previous camera's
    // values. Without a sun the light colour stays zero.
    state_.lightColor = Vector3::zero();
    state_.lightDir = Vector3::up();
    state_.fogMode = 0;
    if (const RenderSystem* rs = RenderSystem::Find()) {
        if (const Light* sun = rs->sun()) {
            const Transform* t = sun->transform();
            // The sign turns the light's forward direction round, so lightDir points back towards
            // the light.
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
    // The sky comes before the remaining world canvases, which would otherwise be drawn without it
    // behind them. inCamera_ is still true at this point because Bind needs it to choose the
    // camera's viewport.
    FlushSky();
    DrawWorldCanvases(nullptr);
    inCamera_ = false;
}

void GlRenderBackend::SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection) {
    state_.view = view;
    state_.projection = projection;
    // The inverse view matrix maps camera space to world space, so its last column is where the
    // camera's origin lies: the eye.
    const Matrix4x4 inv = view.inverse();
    state_.eye = {inv(0, 3), inv(1, 3), inv(2, 3)};
}

void GlRenderBackend::Clear(const RenderTargetIdentifier& target, bool depth, bool color, Color c) {
    // If the depth were cleared with a sky still waiting, every pixel would look empty and the sky
    // would cover the objects already drawn.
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
            // A copy, because the view, projection or lighting may change before the sky is drawn.
            skyState_ = state_;
        } else if (const RenderSystem* rs = RenderSystem::Find()) {
            if (const auto& sky = const_cast<RenderSystem*>(rs)->renderSettings().skybox) DrawSky(*sky);
        }
    }
}

void GlRenderBackend::FlushSky() {
    if (!skyPending_) return;
    // Cleared before Bind is called below, since Bind calls this method and would otherwise
    // recurse without end.
    skyPending_ = false;
    const RenderSystem* rs = RenderSystem::Find();
    const auto* sky = rs ? const_cast<RenderSystem*>(rs)->renderSettings().skybox.get() : nullptr;
    if (!sky) return;
    // Whatever was bound since stays bound afterwards.
    const bool rebind = !boundTarget_ || !(bound_ == skyTarget_);
    // Kept apart from bound_, because a default identifier names the screen and cannot express
    // that nothing was bound.
    const bool hadTarget = boundTarget_ != nullptr;
    const RenderTargetIdentifier previous = bound_;
    if (rebind) Bind(skyTarget_);
    // The sky is drawn with the view it was asked for, then the current one is put back.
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

// ---- reading ----

std::vector<Color32> GlRenderBackend::ReadPixels(const RenderTargetIdentifier& source, int x, int y,
                                                 int width, int height) {
    // The picture must include a sky that is still waiting.
    FlushSky();
    if (width <= 0 || height <= 0) return {};
    Target& t = TargetFor(source);
    std::vector<Color32> out(static_cast<size_t>(width) * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // Only the read binding was changed, so drawing continues into the bound target with its
    // viewport intact.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, boundTarget_ ? boundTarget_->framebuffer : screen_.framebuffer);
    return out;
}

std::vector<Color32> GlRenderBackend::ReadScreen() {
    return ReadPixels(RenderTargetIdentifier(), 0, 0, screen_.width, screen_.height);
}

void GlRenderBackend::Present(unsigned framebuffer, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // The scissor box also crops a blit, and it still holds the last target's rectangle.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, screen_.width, screen_.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glEnable(GL_SCISSOR_TEST);
    // The draw binding is now the caller's framebuffer, so the next draw has to bind a target
    // again.
    boundTarget_ = nullptr;
}

}  // namespace Engine
