/*
 * Stores an image's pixels on the CPU in one row-major array and counts the versions published by
 * Apply(). The array is either empty, which reads as transparent black, or exactly width times
 * height long, and Index() depends on that. Writers that touch single pixels call EnsurePixels()
 * first, while whole-image writers replace the array. Changing pixels does not raise a version
 * until Apply() is called.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

namespace {
std::uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    // Rounds to the nearest step: 0.5 * 255 = 127.5 becomes 128, which GetPixel() returns as about
    // 0.502.
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}
}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain, std::string textureName)
    : Texture(std::move(textureName), width, height), format_(format), mipChain_(mipChain) {}

void Texture2D::EnsurePixels() {
    if (pixels_.empty())
        pixels_.assign(static_cast<size_t>(width()) * static_cast<size_t>(height()), Color32{0, 0, 0, 0});
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    EnsurePixels();
    pixels_[Index(x, y)] = Color32{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (pixels_.empty()) return Color32{0, 0, 0, 0};
    // Sizes are at least 1, so the upper bound cannot fall below 0. In an image 4 wide, x = 9
    // reads column 3.
    x = std::clamp(x, 0, width() - 1);
    y = std::clamp(y, 0, height() - 1);
    return pixels_[Index(x, y)];
}

Color Texture2D::GetPixel(int x, int y) const {
    Color32 p = GetPixel32(x, y);
    return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f};
}

bool Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    if (pixels.size() != static_cast<size_t>(width()) * static_cast<size_t>(height())) return false;
    pixels_ = pixels;
    return true;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (pixels_.empty())
        return std::vector<Color32>(static_cast<size_t>(width()) * static_cast<size_t>(height()),
                                    Color32{0, 0, 0, 0});
    return pixels_;
}

void Texture2D::Fill(Color32 color) {
    pixels_.assign(static_cast<size_t>(width()) * static_cast<size_t>(height()), color);
}

void Texture2D::Apply(bool /*updateMipmaps*/, bool makeNoLongerReadable) {
    ++appliedVersion_;
    MarkContentChanged();
    if (makeNoLongerReadable) {
        readable_ = false;
        pixels_.clear();
        // clear() keeps the capacity, so this asks for the memory itself to be released.
        pixels_.shrink_to_fit();
    }
}

void Texture2D::Reinitialize(int width, int height) {
    SetSize(width, height);
    // The old array no longer fits the new size; emptying it lets the next write allocate the
    // right length.
    pixels_.clear();
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    int sx = Mathf::FloorToInt(source.x), sy = Mathf::FloorToInt(source.y);
    int w = Mathf::FloorToInt(source.width), h = Mathf::FloorToInt(source.height);
    if (w <= 0 || h <= 0) return;
    std::vector<Color32> read = RenderSystem::Get().ReadActiveTarget(sx, sy, w, h);
    // A read of unexpected length leaves the texture untouched, since the loop below indexes
    // `read` by w and h.
    if (read.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return;
    EnsurePixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int dx = destX + x, dy = destY + y;
            // Clips pixel by pixel, so a partly outside block still lands: with destX = -2, source
            // column 2 goes to column 0.
            if (dx < 0 || dy < 0 || dx >= width() || dy >= height()) continue;
            pixels_[Index(dx, dy)] =
                read[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        }
}

}  // namespace Engine
