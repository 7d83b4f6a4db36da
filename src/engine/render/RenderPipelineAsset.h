/*
 * Owns an ordered list of render features, which the render system asks for passes in that order
 * for each camera. AddFeature takes ownership and returns a plain pointer, valid until the feature
 * is removed or the asset is destroyed.
 */
#pragma once
// The render pipeline's settings: the render features every camera goes through, in order.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/RenderFeature.h"

namespace Engine {

class RenderPipelineAsset : public Object {
public:
    explicit RenderPipelineAsset(std::string assetName = "RenderPipeline") : Object(std::move(assetName)) {}

    // Adds the feature and runs its Create.
    template <class T, class... Args>
    T* AddFeature(Args&&... args) {
        auto f = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = f.get();
        AddFeature(std::move(f));
        return raw;
    }
    RenderFeature* AddFeature(std::unique_ptr<RenderFeature> feature) {
        if (!feature) return nullptr;
        // Create runs before the feature is stored, so if it throws, the list stays as it was.
        feature->Create();
        features_.push_back(std::move(feature));
        return features_.back().get();
    }
    bool RemoveFeature(const RenderFeature* feature) {
        for (auto it = features_.begin(); it != features_.end(); ++it)
            if (it->get() == feature) {
                // This destroys the feature, so pointers to it must not be used afterwards.
                features_.erase(it);
                return true;
            }
        return false;
    }
    template <class T>
    T* GetFeature() const {
        // The cast also matches classes derived from T; the first in list order wins.
        for (auto& f : features_)
            if (auto* t = dynamic_cast<T*>(f.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<RenderFeature>>& features() const { return features_; }

private:
    std::vector<std::unique_ptr<RenderFeature>> features_;
};

}  // namespace Engine
