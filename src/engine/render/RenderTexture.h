#pragma once
// A texture the renderer draws into. Temporary ones come from the render system's pool and go back
// with ReleaseTemporary; the pool reuses a free one with the same description.
#include <cstdint>
#include <memory>

#include "engine/render/Texture.h"

namespace Engine {

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, Default = 7, DefaultHDR = 9, R8 = 16 };

struct RenderTextureDescriptor {
    int width = 256;
    int height = 256;
    int depthBufferBits = 0;  // 0, 16, 24 or 32
    RenderTextureFormat colorFormat = RenderTextureFormat::Default;
    FilterMode filterMode = FilterMode::Bilinear;
    int msaaSamples = 1;

    bool operator==(const RenderTextureDescriptor&) const = default;
};

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBufferBits = 0,
                  RenderTextureFormat format = RenderTextureFormat::Default,
                  std::string textureName = "RenderTexture");
    explicit RenderTexture(const RenderTextureDescriptor& descriptor,
                           std::string textureName = "RenderTexture");
    ~RenderTexture() override { Release(); }

    bool IsRenderTexture() const override { return true; }
    int depth() const { return descriptor_.depthBufferBits; }
    RenderTextureFormat format() const { return descriptor_.colorFormat; }
    // The description with the texture's own filter mode.
    RenderTextureDescriptor descriptor() const;

    // Created lazily on first use; Release frees the back end's copy (it is made again when drawn into).
    bool Create();
    void Release();
    bool IsCreated() const { return created_; }
    // Resizing is only allowed while not created, as on a GPU.
    bool SetSize(int width, int height);

    bool isTemporary() const { return temporary_; }

    // The current runtime's pool.
    static std::shared_ptr<RenderTexture> GetTemporary(
        int width, int height, int depthBufferBits = 0,
        RenderTextureFormat format = RenderTextureFormat::Default, FilterMode filter = FilterMode::Bilinear);
    static std::shared_ptr<RenderTexture> GetTemporary(const RenderTextureDescriptor& descriptor);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);

    // The render target of immediate drawing (Graphics); null is the screen.
    static RenderTexture* active();
    static void SetActive(RenderTexture* texture);

private:
    friend class RenderTexturePool;
    static RenderTextureDescriptor Sanitized(RenderTextureDescriptor d);

    RenderTextureDescriptor descriptor_;
    bool created_ = false;
    bool temporary_ = false;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace Engine
