#pragma once
// A part of the render pipeline that adds custom passes to the cameras it renders. Create runs once
// when the feature joins a pipeline asset; AddRenderPasses runs for every camera every frame.
#include <string>
#include <vector>

#include "engine/render/RenderPass.h"

namespace Engine {

// The passes queued for one camera.
class PassQueue {
public:
    void EnqueuePass(RenderPass& pass) { passes_.push_back(&pass); }
    const std::vector<RenderPass*>& passes() const { return passes_; }
    void Clear() { passes_.clear(); }

private:
    std::vector<RenderPass*> passes_;
};

class RenderFeature {
public:
    explicit RenderFeature(std::string featureName = "RenderFeature") : name(std::move(featureName)) {}
    virtual ~RenderFeature() = default;

    std::string name;
    bool isActive() const { return active_; }
    void SetActive(bool active) { active_ = active; }

    virtual void Create() {}
    virtual void AddRenderPasses(PassQueue& queue, const RenderingData& data) = 0;

private:
    bool active_ = true;
};

}  // namespace Engine
