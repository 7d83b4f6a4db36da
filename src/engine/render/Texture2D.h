#pragma once
// A 2-D image with an optional CPU copy of its pixels (RGBA, 8 bits per channel). Pixels are made
// on first write; Apply() hands the changes to the back end.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace Engine {

enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5, RGBAHalf = 17 };

class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false,
              std::string textureName = "Texture2D");

    TextureFormat format() const { return format_; }
    bool mipChain() const { return mipChain_; }
    bool isReadable() const { return readable_; }
    bool hasPixels() const { return !pixels_.empty(); }

    // Writes outside the image are ignored; reads are clamped to the edge. Reading an image without
    // pixels gives transparent black.
    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    // Row by row from the bottom-left; a vector of the wrong size is refused (false).
    bool SetPixels32(const std::vector<Color32>& pixels);
    std::vector<Color32> GetPixels32() const;
    void Fill(Color32 color);

    // Hands the pixels to the back end. makeNoLongerReadable drops the CPU copy.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    unsigned appliedVersion() const { return appliedVersion_; }

    // New size; the pixels are cleared.
    void Reinitialize(int width, int height);

    // Copies `source` (pixels of the active render target, bottom-left origin) to (destX, destY).
    // The null back end gives each target the colour it was last cleared to.
    void ReadPixels(const Rect& source, int destX, int destY);

private:
    size_t Index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x);
    }
    void EnsurePixels();

    TextureFormat format_;
    bool mipChain_;
    bool readable_ = true;
    std::vector<Color32> pixels_;
    unsigned appliedVersion_ = 0;
};

using Texture2DPtr = std::shared_ptr<Texture2D>;

}  // namespace Engine
