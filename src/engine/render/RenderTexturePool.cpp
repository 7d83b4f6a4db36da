/*
 * Recycles temporaries by moving them between an in-use list and a free list stamped with the
 * frame of release. The stamp is the number last given to EndFrame, so those numbers must not run
 * backwards.
 */
#include "engine/render/RenderTexturePool.h"

#include <algorithm>
#include <string>

#include "engine/io/Debug.h"

namespace Engine {

RenderTexturePtr RenderTexturePool::Get(const RenderTextureDescriptor& descriptor) {
    // Free textures carry sanitized descriptions, so a request for 20 depth bits can match one
    // with 24.
    RenderTextureDescriptor wanted = RenderTexture::Sanitized(descriptor);
    for (size_t i = 0; i < free_.size(); ++i) {
        if (free_[i].texture->descriptor() == wanted) {
            RenderTexturePtr t = std::move(free_[i].texture);
            free_.erase(free_.begin() + static_cast<long>(i));
            inUse_.push_back(t);
            return t;
        }
    }
    auto t = std::make_shared<RenderTexture>(wanted, "TempBuffer " + std::to_string(++created_));
    t->temporary_ = true;
    t->Create();
    inUse_.push_back(t);
    return t;
}

bool RenderTexturePool::Release(const RenderTexturePtr& texture) {
    if (!texture) return false;
    auto it = std::find(inUse_.begin(), inUse_.end(), texture);
    if (it == inUse_.end()) {
        Debug::LogWarning("Releasing a render texture that is not a temporary in use: " + texture->name);
        return false;
    }
    inUse_.erase(it);
    free_.push_back({texture, frame_});
    return true;
}

void RenderTexturePool::EndFrame(std::uint64_t frame) {
    frame_ = frame;
    for (size_t i = 0; i < free_.size();) {
        // With keepFrames at 15, a texture stamped 100 survives EndFrame(115) and goes at 116.
        if (frame_ > free_[i].releasedFrame + static_cast<std::uint64_t>(std::max(0, keepFrames))) {
            free_[i].texture->Release();
            free_.erase(free_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

void RenderTexturePool::Clear() {
    for (auto& f : free_) f.texture->Release();
    free_.clear();
    // Textures in use are only forgotten: holders keep theirs alive, but releasing one later warns
    // and returns false.
    inUse_.clear();
}

}  // namespace Engine
