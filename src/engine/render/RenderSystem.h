#pragma once
// The rendering engine system. Every frame, in the render phase (after LateUpdate):
//   1. particle systems step, trails and other renderers update;
//   2. for each enabled base camera by depth (ties in the order they were enabled), then the
//      overlay cameras of its stack: beginCameraRendering, clear, cull the enabled renderers by
//      the culling mask (and the view frustum), let the pipeline's active features queue passes,
//      set up every pass, draw opaque objects, transparent objects and the passes in event order,
//      clean up every pass, endCameraRendering;
//   3. the back end closes the frame.
// It also holds what is global to rendering: shader values and keywords, fog and ambient light,
// quality levels, the screen size and the temporary render texture pool.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderEvent.h"
#include "engine/render/RenderPipelineAsset.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexturePool.h"

namespace Engine {

class Camera;
class Light;
class Renderer;
class ParticleSystem;
class NullRenderBackend;

class RenderSystem : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    // The current runtime's render system, made on first use.
    static RenderSystem& Get();
    // The same, or null when there is no runtime or it has none yet.
    static RenderSystem* Find();

    RenderBackend& backend() { return *backend_; }
    // Null puts the null back end back.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    // The back end when it is the null one (the default), else null.
    NullRenderBackend* nullBackend() const;
    // False when the back end neither draws nor writes down cameras (headless runs and benchmarks):
    // whatever only moves cameras can rest.
    bool drawsCameras() const;

    RenderPipelineAsset& pipeline() { return *pipeline_; }
    const std::shared_ptr<RenderPipelineAsset>& pipelineAsset() const { return pipeline_; }
    // Null gives an empty pipeline.
    void SetPipeline(std::shared_ptr<RenderPipelineAsset> pipeline);

    PropertySheet& globals() { return globals_; }
    RenderSettings& renderSettings() { return renderSettings_; }
    RenderTexturePool& texturePool() { return pool_; }

    // Pixel size of the screen that cameras without a target texture draw to (540 x 960 until
    // set; sizes are clamped to 1..16384). The display's own Screen lives in the input module,
    // which this module does not link; whoever sets the resolution sets both.
    // The display size is the engine's one Screen (engine/input).
    int screenWidth() const;
    int screenHeight() const;
    void SetScreenSize(int width, int height);
    struct QualityState {
        std::vector<std::string> names{"Low", "Medium", "High"};
        int level = 2;
    };
    QualityState& quality() { return quality_; }

    RenderEvent<Camera&> beginCameraRendering;
    RenderEvent<Camera&> endCameraRendering;
    RenderEvent<const std::vector<Camera*>&> beginFrameRendering;
    RenderEvent<const std::vector<Camera*>&> endFrameRendering;

    // Skip renderers whose bounds lie outside a camera's view.
    bool frustumCulling = true;

    // Enabled components, in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
    const std::vector<Light*>& lights() const { return lights_; }
    // The first enabled directional light, or null: the one light the shaders use.
    Light* sun() const;
    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(Renderer* r);
    void Unregister(Renderer* r);
    void Register(ParticleSystem* p);
    void Unregister(ParticleSystem* p);
    void Register(Light* l);
    void Unregister(Light* l);

    // The camera being rendered, or null.
    Camera* currentCamera() const { return current_ ? current_->camera : nullptr; }
    // Renders one camera at once, outside the frame's camera loop.
    void RenderCameraNow(Camera& camera);
    std::uint64_t framesRendered() const { return framesRendered_; }

    // Runs a command buffer into the camera being rendered, or as immediate drawing.
    void Execute(const CommandBuffer& cmd);

    // ---- immediate drawing (Graphics) ----
    RenderTexture* activeTarget() const { return immediateTarget_.get(); }
    void SetActiveTarget(RenderTexture* target);
    void ClearActiveTarget(bool depth, bool color, Color c);
    void DrawMeshNow(const Mesh& mesh, const Matrix4x4& matrix, const Material* material, int pass,
                     int submesh);
    void BlitNow(const RenderTargetIdentifier& source, RenderTexture* destination, const Material* material,
                 int pass);
    void SetViewProjectionNow(const Matrix4x4& view, const Matrix4x4& projection);
    void SetCurrentPass(const Material* material, int pass) {
        passMaterial_ = material;
        passIndex_ = pass;
    }
    const Material* currentPassMaterial() const { return passMaterial_; }
    int currentPassIndex() const { return passIndex_; }
    std::vector<Color32> ReadActiveTarget(int x, int y, int width, int height);

    int order() const override { return 100; }
    void OnRender() override;
    void OnFrameEnd() override;

private:
    struct CameraState {
        Camera* camera = nullptr;
        RenderTargetIdentifier target;  // resolved colour target of the camera
        RenderTargetIdentifier active;  // the target commands draw into now
        std::map<int, RenderTexturePtr> temporaries;
    };

    void EnsureFrame();
    void RenderCamera(Camera& camera, Camera& base, bool overlay);
    std::vector<Renderer*> Cull(const Camera& camera, const Matrix4x4& viewProjection);
    void DrawList(const std::vector<Renderer*>& list);
    void RunCommand(const RenderCommand& c);
    RenderTargetIdentifier Resolve(const RenderTargetIdentifier& id) const;
    RenderTargetIdentifier& activeTargetRef();
    std::map<int, RenderTexturePtr>& temporaries();
    void ReleaseTemporaries(std::map<int, RenderTexturePtr>& temps);
    template <class F>
    void Guarded(const char* where, F&& f);

    std::unique_ptr<RenderBackend> backend_;
    NullRenderBackend* null_ = nullptr;  // backend_ when it is the null one (asked every frame)
    std::shared_ptr<RenderPipelineAsset> pipeline_;
    PropertySheet globals_;
    RenderSettings renderSettings_;
    RenderTexturePool pool_;
    QualityState quality_;

    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<ParticleSystem*> particleSystems_;
    // The systems advanced this frame, held weakly: a stop action may disable or destroy others.
    std::vector<Ref<ParticleSystem>> advancing_;
    std::vector<Light*> lights_;

    CameraState* current_ = nullptr;
    CameraState immediate_;  // immediate drawing: no camera, targets of Graphics
    Ref<RenderTexture> immediateTarget_;
    const Material* passMaterial_ = nullptr;
    int passIndex_ = -1;
    bool frameOpen_ = false;
    std::uint64_t framesRendered_ = 0;
};

}  // namespace Engine
