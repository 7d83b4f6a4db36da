/*
 * Runs the drawing of a frame and turns it into calls on a back end. OnRender advances particles,
 * prepares renderers and renders base cameras by depth, each followed by its overlays.
 * RenderCamera culls and sorts the renderers, then interleaves the queued passes with the opaque
 * and transparent drawing. Command buffers and immediate calls share the notion of an active
 * target: while current_ is set they work on that camera's state, otherwise on immediate_.
 * EnsureFrame opens the back end's frame on first use and OnRender closes it.
 */
#include "engine/render/RenderSystem.h"

#include "engine/input/Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/PointerList.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/io/Debug.h"
#include "engine/math/Frustum.h"
#include "engine/render/Camera.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Light.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"

namespace Engine {

namespace {

// The camera draws its opaque objects here in the pass order (between BeforeRenderingOpaques and
// AfterRenderingOpaques) and its transparent ones here (between the two transparent events).
constexpr int kOpaqueStage = 275;
// At 475 a pass with event 450 still runs before the transparent objects, and one with event 500
// finds them drawn.
constexpr int kTransparentStage = 475;

// The whole renderer is sorted by the one material sharedMaterial returns, even when DrawList
// draws several. Without a material it counts as geometry.
int QueueOf(const Renderer& r) {
    MaterialPtr m = r.sharedMaterial();
    return m ? m->renderQueue() : Shader::kGeometryQueue;
}

std::string NameOf(const Renderer& r) {
    return r.gameObject() ? r.gameObject()->name : r.name;
}

}  // namespace

RenderSystem::RenderSystem()
    : backend_(std::make_unique<NullRenderBackend>()), pipeline_(std::make_shared<RenderPipelineAsset>()) {
    // The constructor has just created this type, so a static cast is enough; SetBackend has to
    // test the type instead.
    null_ = static_cast<NullRenderBackend*>(backend_.get());
}

RenderSystem::~RenderSystem() {
    // Members are destroyed after this body, so the pool is emptied while the back end still
    // exists.
    pool_.Clear();
}

RenderSystem& RenderSystem::Get() {
    return Runtime::Get().GetSystem<RenderSystem>();
}

RenderSystem* RenderSystem::Find() {
    // Unlike Get, this gives null when there is no runtime or it has no render system, so callers
    // must check the result.
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindSystem<RenderSystem>() : nullptr;
}

int RenderSystem::screenWidth() const {
    return Screen::width();
}
int RenderSystem::screenHeight() const {
    return Screen::height();
}

void RenderSystem::SetScreenSize(int width, int height) {
    Screen::SetResolution(Texture::ClampSize(width), Texture::ClampSize(height));
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    // A frame begun on the old back end is also ended on it. With frameOpen_ cleared, the next
    // EnsureFrame begins one on the new back end.
    if (frameOpen_) backend_->EndFrame();
    frameOpen_ = false;
    // A null argument selects the null back end, so backend_ can be used without a check.
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
    // null_ becomes null for any back end that isn't a NullRenderBackend; drawsCameras depends on
    // this.
    null_ = dynamic_cast<NullRenderBackend*>(backend_.get());
}

NullRenderBackend* RenderSystem::nullBackend() const {
    return null_;
}

bool RenderSystem::drawsCameras() const {
    const NullRenderBackend* null = nullBackend();
    // The null back end needs camera work only while it is recording its log.
    return !null || null->recording;
}

void RenderSystem::SetPipeline(std::shared_ptr<RenderPipelineAsset> pipeline) {
    pipeline_ = pipeline ? std::move(pipeline) : std::make_shared<RenderPipelineAsset>();
}

// The lists hold plain pointers and do not own the objects, so each object must be unregistered
// before it is destroyed. Registering twice leaves one entry.
void RenderSystem::Register(Camera* c) {
    AddUnique(cameras_, c);
}
void RenderSystem::Unregister(Camera* c) {
    RemoveAll(cameras_, c);
}
void RenderSystem::Register(Renderer* r) {
    AddUnique(renderers_, r);
}
void RenderSystem::Unregister(Renderer* r) {
    RemoveAll(renderers_, r);
    // OnRender resets the flag just for registered renderers, so a renderer leaving the list would
    // otherwise keep its last value.
    if (r) r->visible_ = false;
}
void RenderSystem::Register(ParticleSystem* p) {
    AddUnique(particleSystems_, p);
}
void RenderSystem::Unregister(ParticleSystem* p) {
    RemoveAll(particleSystems_, p);
}
void RenderSystem::Register(Light* l) {
    AddUnique(lights_, l);
}
void RenderSystem::Unregister(Light* l) {
    RemoveAll(lights_, l);
}

Light* RenderSystem::sun() const {
    // With several active directional lights, the first in list order is the sun.
    for (Light* l : lights_)
        if (l->type == LightType::Directional && l->isActiveAndEnabled()) return l;
    return nullptr;
}

// Runs a callback and keeps its exceptions from leaving, so one failing handler, pass or renderer
// doesn't end the frame or skip the clean-up after it. The exception goes to the runtime, or to
// the log when there is none; `where` tells which callback failed.
template <class F>
void RenderSystem::Guarded(const char* where, F&& f) {
    try {
        f();
    } catch (...) {
        if (Runtime* rt = Runtime::Current())
            rt->ReportException(std::current_exception(), where);
        else
            Debug::LogError(std::string("Exception in ") + where);
    }
}

void RenderSystem::EnsureFrame() {
    if (frameOpen_) return;
    // Set before BeginFrame is called, so a nested call returns at once. Immediate drawing may
    // open the frame before OnRender does, and OnRender then continues in it.
    frameOpen_ = true;
    Runtime* rt = Runtime::Current();
    backend_->BeginFrame(rt ? rt->time().frameCount : 0);
}

// ---- the frame ----

void RenderSystem::OnRender() {
    EnsureFrame();
    Runtime& rt = Runtime::Get();
    const float dt = rt.time().frameDeltaTime, udt = rt.time().unscaledDeltaTime;

    // Where nothing is drawn, systems that only feed the picture rest (see ParticleSystem::visualOnly).
    const bool draws = drawsCameras();
    // Work from a separate list of handles, since Advance may run code that changes
    // particleSystems_ or destroys a system; the null test in the loop skips those that have gone.
    advancing_.clear();
    for (ParticleSystem* ps : particleSystems_)
        if (draws || !ps->visualOnly) advancing_.emplace_back(ps);
    for (auto& ps : advancing_)
        if (ps && ps->gameObject()->activeInHierarchy())
            Guarded("ParticleSystem", [&] { ps->Advance(dt, udt); });
    advancing_.clear();
    // Nothing to draw into and nothing written down: the cameras have nothing to do, and the
    // renderers' per-frame geometry (trails) would be thrown away.
    if (!draws) {
        // The frame was opened above, so it must be closed on this early path too, and it still
        // counts as rendered.
        backend_->EndFrame();
        frameOpen_ = false;
        ++framesRendered_;
        return;
    }

    // PrepareFrame may alter the renderer list, so the loop runs over a copy and skips handles
    // that have become null.
    std::vector<Ref<Renderer>> rs(renderers_.begin(), renderers_.end());
    for (auto& r : rs) {
        if (!r) continue;
        // Cleared once per frame and before any camera draws, so afterwards the flag means that at
        // least one camera drew the renderer.
        r->visible_ = false;
        if (r->isActiveAndEnabled()) Guarded("Renderer", [&] { r->PrepareFrame(dt, udt); });
    }

    // Base cameras by depth; overlays only render inside a stack.
    std::vector<Camera*> bases;
    for (Camera* c : cameras_)
        if (c->renderType == CameraRenderType::Base && c->isActiveAndEnabled()) bases.push_back(c);
    // Lower depths render first, so later cameras draw over them. The stable sort keeps cameras of
    // equal depth in list order: depths 0, -1, 0 give the second, the first, then the third.
    std::stable_sort(bases.begin(), bases.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

    Guarded("beginFrameRendering", [&] { beginFrameRendering.Invoke(bases); });
    std::vector<Ref<Camera>> order(bases.begin(), bases.end());
    for (auto& base : order) {
        // Tested again at its turn, because callbacks of an earlier camera may have disabled or
        // destroyed this one.
        if (!base || !base->isActiveAndEnabled()) continue;
        RenderCamera(*base, *base, false);
        // A copy, so changes made to the stack while an overlay renders don't disturb the loop.
        std::vector<Ref<Camera>> stack = base->cameraStack;
        for (auto& overlay : stack)
            if (overlay && overlay->renderType == CameraRenderType::Overlay && overlay->isActiveAndEnabled())
                RenderCamera(*overlay, *base, true);
    }
    Guarded("endFrameRendering", [&] { endFrameRendering.Invoke(bases); });

    // Temporaries requested outside any camera have no camera end to release them, so they go back
    // to the pool here.
    ReleaseTemporaries(immediate_.temporaries);
    backend_->EndFrame();
    frameOpen_ = false;
    ++framesRendered_;
}

void RenderSystem::OnFrameEnd() {
    Runtime* rt = Runtime::Current();
    pool_.EndFrame(rt ? rt->time().frameCount : 0);
}

void RenderSystem::RenderCameraNow(Camera& camera) {
    EnsureFrame();
    // Renders one camera on its own, as its own base and without its stack. The frame stays open,
    // so the result belongs to the frame that the next OnRender closes.
    if (current_) {
        Debug::LogWarning("Camera.Render called while a camera is rendering; ignored");
        return;
    }
    RenderCamera(camera, camera, false);
}

// Renders one camera from its clear to its clean-up. For an overlay, `base` is the camera whose
// stack it belongs to; otherwise both are the same camera. Target and target size come from the
// base, so an overlay draws onto the base's picture.
void RenderSystem::RenderCamera(Camera& camera, Camera& base, bool overlay) {
    CameraState state;
    state.camera = &camera;
    state.target = base.targetTexture ? RenderTargetIdentifier(base.targetTexture) : RenderTargetIdentifier();
    state.active = state.target;
    CameraState* saved = current_;
    // From here until the restore at the end, commands and immediate calls use this camera's
    // target and temporaries. The state is a local variable, so current_ must not keep pointing to
    // it after the return.
    current_ = &state;

    Guarded("beginCameraRendering", [&] { beginCameraRendering.Invoke(camera); });

    RenderingData data;
    data.camera = &camera;
    data.baseCamera = &base;
    data.isOverlay = overlay;
    data.cameraColorTarget = state.target;
    data.targetWidth = base.targetTexture ? base.targetTexture->width() : screenWidth();
    data.targetHeight = base.targetTexture ? base.targetTexture->height() : screenHeight();
    data.frame = Runtime::Current() ? Runtime::Current()->time().frameCount : 0;

    CameraView view;
    view.camera = &camera;
    view.name = camera.gameObject() ? camera.gameObject()->name : camera.name;
    view.isOverlay = overlay;
    view.baseName = overlay && base.gameObject() ? base.gameObject()->name : std::string();
    view.target = state.target;
    {
        const Rect& r = camera.rect;
        float tw = static_cast<float>(data.targetWidth), th = static_cast<float>(data.targetHeight);
        // Sorting the edges copes with negative widths, and clamping keeps the area inside the
        // target: x from -0.25 to 0.5 on a target 800 wide becomes pixels 0 to 400.
        float x0 = Mathf::Clamp01(std::min(r.xMin(), r.xMax())),
              x1 = Mathf::Clamp01(std::max(r.xMin(), r.xMax()));
        float y0 = Mathf::Clamp01(std::min(r.yMin(), r.yMax())),
              y1 = Mathf::Clamp01(std::max(r.yMin(), r.yMax()));
        view.pixelRect = Rect(x0 * tw, y0 * th, (x1 - x0) * tw, (y1 - y0) * th);
    }
    view.view = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();

    backend_->BeginCamera(view);
    backend_->SetRenderTarget(state.target);
    if (overlay) {
        // An overlay clears depth but not colour: the base's picture stays, and its depths can't
        // hide the overlay's objects.
        backend_->Clear(state.target, true, false, camera.backgroundColor);
    } else {
        switch (camera.clearFlags) {
            case CameraClearFlags::Skybox:
            case CameraClearFlags::SolidColor:
                backend_->Clear(state.target, true, true, camera.backgroundColor);
                break;
            case CameraClearFlags::Depth:
                backend_->Clear(state.target, true, false, camera.backgroundColor);
                break;
            case CameraClearFlags::Nothing:
                break;
        }
    }
    backend_->SetViewProjection(view.view, view.projection);

    std::vector<Renderer*> visible = Cull(camera, view.projection * view.view);
    std::vector<Renderer*> opaque, transparent;
    // Cull has already sorted the list and the split keeps that order. A queue of exactly 2500 is
    // still opaque; Cull uses the same limit for its distances, so the two must change together.
    for (Renderer* r : visible) (QueueOf(*r) > 2500 ? transparent : opaque).push_back(r);
    data.visibleRenderers = opaque;
    data.visibleRenderers.insert(data.visibleRenderers.end(), transparent.begin(), transparent.end());

    // The queue stores plain pointers, so a feature must keep its passes alive until their
    // FrameCleanup has run.
    PassQueue queue;
    for (auto& feature : pipeline_->features())
        if (feature->isActive()) Guarded("AddRenderPasses", [&] { feature->AddRenderPasses(queue, data); });
    std::vector<RenderPass*> passes = queue.passes();
    std::stable_sort(passes.begin(), passes.end(), [](RenderPass* a, RenderPass* b) {
        return static_cast<int>(a->renderPassEvent) < static_cast<int>(b->renderPassEvent);
    });

    // Setup finishes for all passes before anything is drawn, so a temporary target requested by
    // one pass is there for the others. Commands recorded before an exception still run.
    for (RenderPass* pass : passes) {
        CommandBuffer cmd(pass->name + " setup");
        Guarded("OnCameraSetup", [&] { pass->OnCameraSetup(cmd, data); });
        Execute(cmd);
    }

    RenderContext context(*this);
    bool opaqueDone = false, transparentDone = false;
    // Draws the stages due before a given event, each at most once. With passes at 300 and 550,
    // the first call draws the opaque objects (300 is past 275 but short of 475) and the second
    // draws the transparent ones.
    auto drawStagesBefore = [&](int event) {
        if (!opaqueDone && event >= kOpaqueStage) {
            DrawList(opaque);
            opaqueDone = true;
        }
        if (!transparentDone && event >= kTransparentStage) {
            DrawList(transparent);
            transparentDone = true;
        }
    };
    for (RenderPass* pass : passes) {
        // A target set by a pass stays active for what follows, including the next drawing stage.
        drawStagesBefore(static_cast<int>(pass->renderPassEvent));
        backend_->BeginPass(pass->name, pass->renderPassEvent);
        Guarded("RenderPass.Execute", [&] { pass->Execute(context, data); });
        backend_->EndPass(pass->name);
    }
    // Draws whatever no pass was late enough to trigger; 475 satisfies both tests, so a camera
    // without passes draws everything here.
    drawStagesBefore(kTransparentStage);

    // Clean-up comes before the temporaries are released, so its commands can still refer to them
    // by name.
    for (RenderPass* pass : passes) {
        CommandBuffer cmd(pass->name + " cleanup");
        Guarded("FrameCleanup", [&] { pass->FrameCleanup(cmd); });
        Execute(cmd);
    }
    // Takes back the temporaries that the passes didn't release themselves.
    ReleaseTemporaries(state.temporaries);
    if (base.targetTexture) base.targetTexture->MarkContentChanged();
    backend_->EndCamera(view);

    // current_ is still set here, so a handler that calls RenderCameraNow is refused.
    Guarded("endCameraRendering", [&] { endCameraRendering.Invoke(camera); });
    current_ = saved;
}

// Picks the renderers this camera draws and returns them in draw order. Tests on flags and layers
// come first, so bounds are computed only for renderers that pass them.
std::vector<Renderer*> RenderSystem::Cull(const Camera& camera, const Matrix4x4& viewProjection) {
    struct Item {
        Renderer* r;
        int queue;
        float distance;
        size_t index;
    };
    std::vector<Item> items;
    Vector3 eye = camera.transform() ? camera.transform()->position() : Vector3::zero();
    std::vector<const Renderer*> hidden;
    LODGroup::HiddenFor(camera, hidden);
    for (size_t i = 0; i < renderers_.size(); ++i) {
        Renderer* r = renderers_[i];
        if (!r->isActiveAndEnabled() || r->forceRenderingOff) continue;
        // The binary search needs `hidden` sorted by pointer, as HiddenFor must deliver it.
        if (!hidden.empty() && std::binary_search(hidden.begin(), hidden.end(), r)) continue;
        if (r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
        if (!camera.cullingMask.Contains(r->gameObject()->layer())) continue;
        if (!r->HasGeometry()) continue;
        Bounds b = r->bounds();
        if (frustumCulling && !BoxInFrustum(viewProjection, b.min(), b.max())) continue;
        const int queue = QueueOf(*r);
        // Opaque objects go by the far side of their bounds: a big one (the ground, a long wall)
        // comes after the smaller ones standing on it or in front of it, so the depth test spares
        // its pixels under them instead of shading them first.
        float distance = Vector3::Distance(eye, b.center);
        // For example, a ground centred 5 away with extents of length 50 counts as 55, and a crate
        // 10 away with extents of length 1 as 11, so the crate is drawn first.
        if (queue <= 2500) distance += b.extents.magnitude();
        items.push_back({r, queue, distance, i});
    }
    // By queue, then sorting layer and order; opaque near to far, transparent far to near.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.r->sortingLayerID != b.r->sortingLayerID) return a.r->sortingLayerID < b.r->sortingLayerID;
        if (a.r->sortingOrder != b.r->sortingOrder) return a.r->sortingOrder < b.r->sortingOrder;
        // Transparent objects at distances 3 and 8 are drawn 8 first, so the nearer one blends
        // over the farther.
        if (a.distance != b.distance)
            return a.queue > 2500 ? a.distance > b.distance : a.distance < b.distance;
        // Complete ties go by position in renderers_, which keeps their order the same from frame
        // to frame while the list is unchanged.
        return a.index < b.index;
    });
    std::vector<Renderer*> out;
    out.reserve(items.size());
    for (auto& it : items) out.push_back(it.r);
    return out;
}

void RenderSystem::DrawList(const std::vector<Renderer*>& list) {
    for (Renderer* r : list) {
        DrawCall call;
        call.renderer = r;
        call.name = NameOf(*r);
        call.mesh = r->meshForDraw();
        // Static batch members are drawn with the identity matrix, so their own transform isn't
        // applied again to the mesh.
        call.matrix = r->isPartOfStaticBatch ? Matrix4x4::identity() : r->transform()->localToWorldMatrix();
        const auto& mats = r->sharedMaterials();
        if (mats.empty()) {
            // Without materials there is still one draw, with a null material and submesh 0.
            backend_->Draw(call);
        } else {
            // Material i draws submesh i, so three materials give three draws of the same mesh
            // with submeshes 0, 1 and 2.
            for (size_t i = 0; i < mats.size(); ++i) {
                call.material = mats[i].get();
                call.submesh = static_cast<int>(i);
                backend_->Draw(call);
            }
        }
        r->visible_ = true;
    }
}

// ---- command buffers ----

std::map<int, RenderTexturePtr>& RenderSystem::temporaries() {
    // Temporaries belong to the camera being rendered, so the same name in another camera or
    // outside any camera refers to a separate entry.
    return current_ ? current_->temporaries : immediate_.temporaries;
}

RenderTargetIdentifier& RenderSystem::activeTargetRef() {
    return current_ ? current_->active : immediate_.active;
}

// Returns the textures to the pool and forgets their names; later commands can't resolve them.
void RenderSystem::ReleaseTemporaries(std::map<int, RenderTexturePtr>& temps) {
    for (auto& [id, tex] : temps) pool_.Release(tex);
    temps.clear();
}

// Turns symbolic targets into what the back end expects: CameraTarget becomes the current camera's
// target or the screen, and a temporary's name becomes its texture. An unknown temporary is logged
// and returned unresolved; other kinds pass through unchanged.
RenderTargetIdentifier RenderSystem::Resolve(const RenderTargetIdentifier& id) const {
    if (id.kind == RenderTargetIdentifier::Kind::CameraTarget)
        return current_ ? current_->target : RenderTargetIdentifier();
    if (id.kind == RenderTargetIdentifier::Kind::Temporary) {
        const auto& temps = current_ ? current_->temporaries : immediate_.temporaries;
        auto it = temps.find(id.nameId);
        if (it == temps.end()) {
            Debug::LogWarning("Unknown temporary render target " + id.Describe());
            return id;
        }
        RenderTargetIdentifier out(it->second);
        out.nameId = id.nameId;  // keep the name for logs
        return out;
    }
    return id;
}

void RenderSystem::Execute(const CommandBuffer& cmd) {
    // Buffers can be run outside a camera, where no frame may be open yet.
    EnsureFrame();
    for (const RenderCommand& c : cmd.commands()) RunCommand(c);
}

void RenderSystem::RunCommand(const RenderCommand& c) {
    using T = RenderCommand::Type;
    switch (c.type) {
        case T::SetRenderTarget: {
            RenderTargetIdentifier t = Resolve(c.target);
            // A refused target leaves the previous one active, so later draws and clears still go
            // there.
            if (t.kind == RenderTargetIdentifier::Kind::Texture && t.texture &&
                !t.texture->IsRenderTexture()) {
                Debug::LogWarning("Cannot draw into " + t.texture->name + ": not a render texture");
                return;
            }
            activeTargetRef() = t;
            backend_->SetRenderTarget(t);
            return;
        }
        case T::ClearRenderTarget:
            backend_->Clear(activeTargetRef(), c.clearDepth, c.clearColor, c.color);
            return;
        case T::Blit: {
            RenderTargetIdentifier src = Resolve(c.source), dst = Resolve(c.target);
            backend_->Blit(src, dst, c.material.get(), c.pass);
            if (dst.texture) dst.texture->MarkContentChanged();
            // A blit leaves its destination active, so a clear that follows it acts on the
            // destination.
            activeTargetRef() = dst;
            return;
        }
        case T::DrawMesh: {
            if (!c.mesh) return;
            DrawCall call;
            call.name = c.mesh->name;
            call.mesh = c.mesh.get();
            call.material = c.material.get();
            call.submesh = c.submesh;
            call.pass = c.pass;
            call.matrix = c.matrix;
            backend_->Draw(call);
            return;
        }
        case T::DrawRenderer: {
            // Draws one renderer with the command's material in place of its own. No culling takes
            // place, and visible_ stays as it was.
            if (!c.renderer) return;
            DrawCall call;
            call.renderer = c.renderer;
            call.name = NameOf(*c.renderer);
            call.mesh = c.renderer->meshForDraw();
            call.material = c.material.get();
            call.submesh = c.submesh;
            call.pass = c.pass;
            call.matrix = c.renderer->transform() ? c.renderer->transform()->localToWorldMatrix()
                                                  : Matrix4x4::identity();
            backend_->Draw(call);
            return;
        }
        // Globals change when the command runs and keep their value after the camera ends. The
        // sheet is addressed by property name, so the stored id is turned back into one.
        case T::SetGlobalFloat:
            globals_.SetFloat(ShaderPropertyName(c.nameId), c.floatValue);
            return;
        case T::SetGlobalVector:
            globals_.SetVector(ShaderPropertyName(c.nameId), c.vectorValue);
            return;
        case T::SetGlobalMatrix:
            globals_.SetMatrix(ShaderPropertyName(c.nameId), c.matrix);
            return;
        case T::SetGlobalTexture: {
            TexturePtr tex = c.texture;
            // A direct texture wins; otherwise the source is resolved, for example to a temporary.
            // With a CameraTarget source the texture stays null and null is stored.
            if (!tex && c.source.kind != RenderTargetIdentifier::Kind::CameraTarget)
                tex = Resolve(c.source).keepAlive;
            globals_.SetTexture(ShaderPropertyName(c.nameId), tex);
            return;
        }
        case T::EnableKeyword:
            globals_.EnableKeyword(ShaderPropertyName(c.nameId));
            return;
        case T::DisableKeyword:
            globals_.DisableKeyword(ShaderPropertyName(c.nameId));
            return;
        case T::GetTemporaryRT: {
            RenderTextureDescriptor d = c.descriptor;
            // Negative sizes divide the camera's target: -1 full size, -2 half, and so on.
            int tw = current_ && current_->target.texture ? current_->target.texture->width() : screenWidth();
            int th =
                current_ && current_->target.texture ? current_->target.texture->height() : screenHeight();
            // On a 1280 x 720 target, -2 gives 640 x 360 and -4 gives 320 x 180. The smallest int
            // can't be negated without overflow, so it becomes 1 directly.
            if (d.width < 0) d.width = d.width == std::numeric_limits<int>::min() ? 1 : tw / -d.width;
            if (d.height < 0) d.height = d.height == std::numeric_limits<int>::min() ? 1 : th / -d.height;
            auto& temps = temporaries();
            // Requesting a name again replaces its texture. The old one goes back first, so it
            // isn't lost when the entry is overwritten and the pool can hand it out again.
            if (auto it = temps.find(c.nameId); it != temps.end()) {
                pool_.Release(it->second);
                temps.erase(it);
            }
            temps[c.nameId] = pool_.Get(d);
            return;
        }
        case T::ReleaseTemporaryRT: {
            auto& temps = temporaries();
            // Releasing an unknown name does nothing, so a second release of the same name has no
            // effect.
            if (auto it = temps.find(c.nameId); it != temps.end()) {
                pool_.Release(it->second);
                temps.erase(it);
            }
            return;
        }
        case T::SetViewProjectionMatrices:
            backend_->SetViewProjection(c.matrix, c.matrix2);
            return;
    }
}

// ---- immediate drawing ----

void RenderSystem::SetActiveTarget(RenderTexture* target) {
    EnsureFrame();
    immediateTarget_ = target;
    RenderTargetIdentifier id(target);
    immediate_.active = id;
    // The target is stored for both states: the camera being rendered uses it at once, and it
    // remains the immediate target after that camera ends.
    if (current_) current_->active = id;
    backend_->SetRenderTarget(id);
}

void RenderSystem::ClearActiveTarget(bool depth, bool color, Color c) {
    EnsureFrame();
    backend_->Clear(activeTargetRef(), depth, color, c);
}

void RenderSystem::DrawMeshNow(const Mesh& mesh, const Matrix4x4& matrix, const Material* material, int pass,
                               int submesh) {
    // Draws at once, without culling, sorting or a renderer, into whatever target and with
    // whatever matrices are set at the time.
    EnsureFrame();
    DrawCall call;
    call.name = mesh.name;
    call.mesh = &mesh;
    call.material = material;
    call.pass = pass;
    call.submesh = submesh;
    call.matrix = matrix;
    backend_->Draw(call);
}

void RenderSystem::BlitNow(const RenderTargetIdentifier& source, RenderTexture* destination,
                           const Material* material, int pass) {
    EnsureFrame();
    RenderTargetIdentifier dst(destination);
    // The source may be symbolic, so it is resolved against the current camera; the destination is
    // already a concrete texture.
    backend_->Blit(Resolve(source), dst, material, pass);
    if (destination) destination->MarkContentChanged();
    immediateTarget_ = destination;
    // As with the Blit command, the destination becomes the active target for later clears and
    // reads.
    activeTargetRef() = dst;
}

void RenderSystem::SetViewProjectionNow(const Matrix4x4& view, const Matrix4x4& projection) {
    EnsureFrame();
    backend_->SetViewProjection(view, projection);
}

std::vector<Color32> RenderSystem::ReadActiveTarget(int x, int y, int width, int height) {
    // Reads the current camera's active target while one renders, otherwise the immediate one. The
    // result may be empty, so callers must check its size before indexing.
    return backend_->ReadPixels(activeTargetRef(), x, y, width, height);
}

}  // namespace Engine
