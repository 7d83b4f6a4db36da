#pragma once
// Temporary render textures: Get hands out a free texture with the same description or makes one;
// Release gives it back. Free textures unused for `keepFrames` frames are dropped.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderTexture.h"

namespace Engine {

class RenderTexturePool {
public:
    RenderTexturePtr Get(const RenderTextureDescriptor& descriptor);
    // False (and a warning) for a texture that is not an outstanding temporary of this pool.
    bool Release(const RenderTexturePtr& texture);
    // Once per frame: drops free textures idle for more than keepFrames.
    void EndFrame(std::uint64_t frame);
    void Clear();

    int inUseCount() const { return static_cast<int>(inUse_.size()); }
    int freeCount() const { return static_cast<int>(free_.size()); }
    // Textures made since the pool was created (reuses do not count).
    int createdCount() const { return created_; }

    int keepFrames = 15;

private:
    struct FreeEntry {
        RenderTexturePtr texture;
        std::uint64_t releasedFrame;
    };
    std::vector<RenderTexturePtr> inUse_;
    std::vector<FreeEntry> free_;
    std::uint64_t frame_ = 0;
    int created_ = 0;
};

}  // namespace Engine
