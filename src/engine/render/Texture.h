#pragma once
// Base of every image the renderer can sample: 2-D textures and render textures.
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace Engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

class Texture : public Object {
public:
    // Largest width or height we accept; bigger requests are clamped.
    static constexpr int kMaxSize = 16384;

    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    virtual bool IsRenderTexture() const { return false; }
    // Bumped whenever the image changes (Apply, or being drawn into), so back ends know to upload.
    unsigned contentVersion() const { return contentVersion_; }
    void MarkContentChanged() { ++contentVersion_; }

    static int ClampSize(int size) { return size < 1 ? 1 : (size > kMaxSize ? kMaxSize : size); }

protected:
    Texture(std::string textureName, int width, int height)
        : Object(std::move(textureName)), width_(ClampSize(width)), height_(ClampSize(height)) {}
    void SetSize(int width, int height) {
        width_ = ClampSize(width);
        height_ = ClampSize(height);
    }

private:
    int width_;
    int height_;
    unsigned contentVersion_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace Engine
