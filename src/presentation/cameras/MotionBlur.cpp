/*
 * Draws a speed-dependent blur over a camera's image in two blits. For each eligible camera the
 * feature hands its settings to the pass and queues it. OnCameraSetup then works out the
 * visibility and fills the material, Execute draws with those values, and FrameCleanup returns the
 * temporary texture. The pass is a single object shared by the cameras, so only the
 * view-projection history is kept per camera.
 */
#include "presentation/cameras/MotionBlur.h"

#include <algorithm>

#include "core/variables/FloatVariable.h"
#include "engine/io/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"

namespace Pellucor::Quarnvane::Rendering {

using Engine::Matrix4x4;

CustomMotionBlurRenderPass::CustomMotionBlurRenderPass() : Engine::RenderPass("CustomMotionBlurRenderPass") {}

void CustomMotionBlurRenderPass::Setup(const CustomMotionBlurSettings& settings) {
    // Keeps a pointer, not a copy, so the settings must outlive the pass's use of them; the
    // feature owns both.
    settings_ = &settings;
    renderPassEvent = settings.renderPassEvent;
}

float CustomMotionBlurRenderPass::Visibility(float speed, float minSpeed, float maxSpeed) {
    // Equal limits would divide by zero below, so they mean no blur.
    if (minSpeed == maxSpeed) return 0.0f;
    // With the limits 0 and 25, speed 10 gives 10 / 25 = 0.4 and speed 50 is clamped to 1.
    return std::clamp((speed - maxSpeed) / (minSpeed - maxSpeed), 0.0f, 1.0f);
}

Matrix4x4 CustomMotionBlurRenderPass::previousViewProjection(const Engine::Camera* camera) const {
    auto it = previousViewProjection_.find(camera);
    return it == previousViewProjection_.end() ? Matrix4x4::identity() : it->second;
}

void CustomMotionBlurRenderPass::OnCameraSetup(Engine::CommandBuffer&, const Engine::RenderingData& data) {
    if (!settings_ || !settings_->material) return;
    const CustomMotionBlurSettings& s = *settings_;
    source_ = data.cameraColorTarget;
    const float speed = s.TargetSpeed ? s.TargetSpeed->value : 0.0f;
    visibility_ = Visibility(speed, s.minSpeed, s.maxSpeed);
    Engine::Material& m = *s.material;
    m.SetFloat(visibilityId_, visibility_);
    m.SetFloat(distance_, s.blurDist * visibility_);
    m.SetVector(maskOffset_, {s.maskOffset.x, s.maskOffset.y, 0.0f, 0.0f});
    if (s.useCameraMotion && data.camera) {
        const Matrix4x4 current = data.camera->projectionMatrix() * data.camera->worldToCameraMatrix();
        // Inserts the identity only for a camera not seen before; otherwise the stored matrix is
        // returned. The reference points into the map, so assigning to it saves the history.
        Matrix4x4& previous =
            previousViewProjection_.try_emplace(data.camera, Matrix4x4::identity()).first->second;
        // Maps a clip position of this frame back to the world and on into the previous frame's
        // clip space. It has to be computed before the history is overwritten, or the motion would
        // cancel out.
        m.SetMatrix(motionMatrix_, previous * current.inverse());
        previous = current;
    }
}

void CustomMotionBlurRenderPass::Execute(Engine::RenderContext& context, const Engine::RenderingData& data) {
    if (!settings_ || !settings_->material) return;
    const CustomMotionBlurSettings& s = *settings_;
    // An invisible blur costs no blits, but the mask view must show even at standstill.
    if (visibility_ <= 0.0f && !s.maskDebug) return;
    Engine::CommandBuffer cmd("CustomMotionBlur");
    cmd.GetTemporaryRT(blurTex_, data.targetWidth / 2, data.targetHeight / 2, 0,
                       Engine::FilterMode::Bilinear);
    tookTexture_ = true;
    const Engine::RenderTargetIdentifier blur(blurTex_);
    // The blur goes through a second texture because a target cannot be read and written in the
    // same blit.
    cmd.Blit(source_, blur, s.material, s.useCameraMotion ? BLUR_CAMERA_MOTION : BLUR_FIX_DIR);
    cmd.Blit(blur, source_, s.material, s.maskDebug ? MASK_DEBUG : RENDER_TO_SCREEN);
    context.ExecuteCommandBuffer(cmd);
    ++drawnFrames_;
}

void CustomMotionBlurRenderPass::FrameCleanup(Engine::CommandBuffer& cmd) {
    // Execute can return before taking the texture, and then there is nothing to release.
    if (!tookTexture_) return;
    cmd.ReleaseTemporaryRT(blurTex_);
    tookTexture_ = false;
}

void CustomMotionBlurFeature::Create() {
    renderPass_ = std::make_unique<CustomMotionBlurRenderPass>();
}

void CustomMotionBlurFeature::AddRenderPasses(Engine::PassQueue& queue, const Engine::RenderingData& data) {
    if (!settings.material) {
        Engine::Debug::LogWarning("Missing material, motion blur will not work");
        return;
    }
    // The blur is for the view on the screen: the menu draws over it unblurred, and cameras that
    // draw into a texture (the menu's currency, the minimap) keep their pictures sharp.
    if (data.isOverlay || (data.baseCamera && data.baseCamera->targetTexture)) return;
    // Needs Create to have run. Repeating it per camera lets edited settings reach the pass before
    // it is queued.
    renderPass_->Setup(settings);
    queue.EnqueuePass(*renderPass_);
}

Engine::MaterialPtr CustomMotionBlurFeature::DefaultMaterial() {
    return std::make_shared<Engine::Material>("Quarnvane/MotionBlur", "MotionBlur");
}

}  // namespace Pellucor::Quarnvane::Rendering
