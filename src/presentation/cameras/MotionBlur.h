#pragma once
// A screen-space motion blur that grows with the car's speed: a render feature that queues one
// pass on every base camera that draws to the screen. The pass blurs the camera's image into a
// half-size texture (away from the screen centre, or along the camera's motion since that camera's
// last frame) and lays it back over the image, stronger towards the edges. Overlay cameras (the
// menu) and cameras drawing into a texture are never blurred, and each camera keeps its own last
// view-projection so that cameras never mix their motion.
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFeature.h"
#include "engine/render/RenderPass.h"
#include "engine/render/ShaderProperty.h"

namespace Engine {
class Camera;
}

namespace Pellucor::Quarnvane {
class FloatVariable;

namespace Rendering {

struct CustomMotionBlurSettings {
    Engine::RenderPassEvent renderPassEvent = Engine::RenderPassEvent::AfterRenderingOpaques;
    Engine::MaterialPtr material;
    float maxSpeed = 0.0f;   // speed at which the blur is invisible
    float minSpeed = 25.0f;  // speed at which it is fully visible
    FloatVariable* TargetSpeed = nullptr;
    float blurDist = 0.02f;  // blur length at full visibility, in screen fractions
    bool maskDebug = false;
    bool useCameraMotion = false;
    Engine::Vector2 maskOffset{};
};

class CustomMotionBlurRenderPass : public Engine::RenderPass {
public:
    enum RenderPasses { BLUR_FIX_DIR = 0, RENDER_TO_SCREEN = 1, MASK_DEBUG = 2, BLUR_CAMERA_MOTION = 3 };

    CustomMotionBlurRenderPass();
    void Setup(const CustomMotionBlurSettings& settings);

    float visibility() const { return visibility_; }
    // The camera's view-projection of its last blurred frame; identity before the first.
    Engine::Matrix4x4 previousViewProjection(const Engine::Camera* camera) const;
    int drawnFrames() const { return drawnFrames_; }

    void OnCameraSetup(Engine::CommandBuffer& cmd, const Engine::RenderingData& data) override;
    void Execute(Engine::RenderContext& context, const Engine::RenderingData& data) override;
    void FrameCleanup(Engine::CommandBuffer& cmd) override;

    static float Visibility(float speed, float minSpeed, float maxSpeed);

private:
    const CustomMotionBlurSettings* settings_ = nullptr;
    Engine::RenderTargetIdentifier source_;
    std::map<const Engine::Camera*, Engine::Matrix4x4> previousViewProjection_;
    float visibility_ = 0.0f;
    int drawnFrames_ = 0;
    bool tookTexture_ = false;
    Engine::ShaderProperty motionMatrix_{"_motionMatrix"}, distance_{"_distance"}, blurTex_{"_BlurTex"},
        visibilityId_{"_visibility"}, maskOffset_{"_maskOffset"};
};

class CustomMotionBlurFeature : public Engine::RenderFeature {
public:
    CustomMotionBlurFeature() : Engine::RenderFeature("CustomMotionBlurFeature") {}

    CustomMotionBlurSettings settings;
    CustomMotionBlurRenderPass* renderPass() const { return renderPass_.get(); }

    void Create() override;
    void AddRenderPasses(Engine::PassQueue& queue, const Engine::RenderingData& data) override;

    // The blur material of our shaders.
    static Engine::MaterialPtr DefaultMaterial();

private:
    std::unique_ptr<CustomMotionBlurRenderPass> renderPass_;
};

}  // namespace Rendering
}  // namespace Pellucor::Quarnvane
