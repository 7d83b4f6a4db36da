/*
 * Keeps a render texture's description valid and tracks whether the back end may hold a copy of
 * it. Descriptions are sanitized at construction; from then on descriptor() takes the size and
 * filter mode from the texture itself, and the pool matches on that result. The release paths look
 * the render system up with Find, so letting go of a texture never makes a new system.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

RenderTextureDescriptor RenderTexture::Sanitized(RenderTextureDescriptor d) {
    d.width = ClampSize(d.width);
    d.height = ClampSize(d.height);
    // An unlisted depth drops to 0 below 16 and becomes 24 otherwise: 8 gives 0, 20 and 48 give
    // 24.
    if (d.depthBufferBits != 0 && d.depthBufferBits != 16 && d.depthBufferBits != 24 &&
        d.depthBufferBits != 32)
        d.depthBufferBits = d.depthBufferBits < 16 ? 0 : 24;
    if (d.msaaSamples != 1 && d.msaaSamples != 2 && d.msaaSamples != 4 && d.msaaSamples != 8)
        d.msaaSamples = 1;
    return d;
}

RenderTexture::RenderTexture(int width, int height, int depthBufferBits, RenderTextureFormat format,
                             std::string textureName)
    : RenderTexture(RenderTextureDescriptor{width, height, depthBufferBits, format}, std::move(textureName)) {
}

RenderTexture::RenderTexture(const RenderTextureDescriptor& descriptor, std::string textureName)
    : Texture(std::move(textureName), descriptor.width, descriptor.height),
      descriptor_(Sanitized(descriptor)) {
    filterMode = descriptor_.filterMode;
}

RenderTextureDescriptor RenderTexture::descriptor() const {
    RenderTextureDescriptor d = descriptor_;
    d.width = width();
    d.height = height();
    d.filterMode = filterMode;
    return d;
}

bool RenderTexture::Create() {
    created_ = true;
    return true;
}

void RenderTexture::Release() {
    // The destructor calls this too, so a texture already released must not reach the back end
    // twice.
    if (!created_) return;
    created_ = false;
    if (RenderSystem* rs = RenderSystem::Find()) rs->backend().ReleaseTexture(*this);
}

bool RenderTexture::SetSize(int width, int height) {
    // A created texture keeps its size until Release is called; the caller learns of the refusal
    // only from the result.
    if (created_) return false;
    Texture::SetSize(width, height);
    descriptor_.width = this->width();
    descriptor_.height = this->height();
    return true;
}

RenderTexturePtr RenderTexture::GetTemporary(int width, int height, int depthBufferBits,
                                             RenderTextureFormat format, FilterMode filter) {
    return GetTemporary(RenderTextureDescriptor{width, height, depthBufferBits, format, filter});
}

RenderTexturePtr RenderTexture::GetTemporary(const RenderTextureDescriptor& descriptor) {
    return RenderSystem::Get().texturePool().Get(descriptor);
}

void RenderTexture::ReleaseTemporary(const RenderTexturePtr& texture) {
    if (RenderSystem* rs = RenderSystem::Find()) rs->texturePool().Release(texture);
}

RenderTexture* RenderTexture::active() {
    return Graphics::activeRenderTarget();
}

void RenderTexture::SetActive(RenderTexture* texture) {
    Graphics::SetRenderTarget(texture);
}

}  // namespace Engine
