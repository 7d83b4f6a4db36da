#pragma once
// The headless back end: draws nothing and writes down, frame by frame, what it was asked to do,
// so tests can check which cameras rendered, what they drew, which passes ran and which blits
// happened. Calls made between two frames (immediate drawing in Update, say) belong to the next
// frame's log.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace Engine {

struct RenderFrameLog {
    struct CameraRecord {
        std::string name;
        bool overlay = false;
        std::string base;    // the stack's base camera for an overlay
        std::string target;  // "CameraTarget" (the screen) or a texture name
    };
    struct DrawRecord {
        std::string camera;  // empty outside a camera
        std::string pass;    // the custom pass that drew it, empty for the camera's own drawing
        std::string name;
        std::string material;
        int submesh = 0;
        int shaderPass = -1;
    };
    struct PassRecord {
        std::string camera;
        std::string name;
        RenderPassEvent event = RenderPassEvent::AfterRenderingOpaques;
    };
    struct BlitRecord {
        std::string camera;
        std::string pass;
        std::string source;
        std::string destination;
        std::string material;
        int shaderPass = -1;
    };

    std::uint64_t frame = 0;
    std::vector<CameraRecord> cameras;
    std::vector<DrawRecord> draws;
    std::vector<PassRecord> passes;
    std::vector<BlitRecord> blits;
    std::vector<std::string> events;  // every call in order, one line each

    std::vector<std::string> CamerasRendered() const;
    // Renderers a camera drew, each once, in draw order.
    std::vector<std::string> RenderersDrawn(const std::string& camera) const;
    // Custom passes run, by every camera or by one.
    std::vector<std::string> PassesRun(const std::string& camera = {}) const;
    bool Drew(const std::string& camera, const std::string& renderer) const;
};

class NullRenderBackend : public RenderBackend {
public:
    const char* name() const override { return "null"; }

    // Finished frames, oldest first, at most historyLimit of them.
    const std::deque<RenderFrameLog>& frames() const { return frames_; }
    // The last finished frame (an empty log before the first).
    const RenderFrameLog& lastFrame() const;
    // What was recorded since the last frame finished.
    const RenderFrameLog& current() const { return current_; }
    size_t historyLimit = 16;
    // Off, frames are still counted but nothing is written down, and the render system skips the
    // cameras (there is nothing to see): long headless runs and benchmarks.
    bool recording = true;

    void BeginFrame(std::uint64_t frame) override;
    void EndFrame() override;
    void BeginCamera(const CameraView& view) override;
    void EndCamera(const CameraView& view) override;
    void BeginPass(const std::string& passName, RenderPassEvent event) override;
    void EndPass(const std::string& passName) override;
    void SetRenderTarget(const RenderTargetIdentifier& target) override;
    void Clear(const RenderTargetIdentifier& target, bool depth, bool color, Color c) override;
    void Draw(const DrawCall& call) override;
    void Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination,
              const Material* material, int pass) override;
    void ReleaseTexture(const Texture& texture) override;
    // Every pixel has the colour the target was last cleared to (transparent black if never).
    std::vector<Color32> ReadPixels(const RenderTargetIdentifier& source, int x, int y, int width,
                                    int height) override;

private:
    static const void* Key(const RenderTargetIdentifier& target) { return target.texture; }

    RenderFrameLog current_;
    std::deque<RenderFrameLog> frames_;
    std::string camera_;
    std::string pass_;
    std::map<const void*, Color> colors_;  // per target: its last clear colour
};

}  // namespace Engine
