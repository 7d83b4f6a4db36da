#pragma once
// One square coverage bitmap holding every rasterised glyph: one byte per pixel (0 empty .. 255
// fully covered), rows from the top. A renderer uploads it as a one-channel texture and draws each
// glyph quad with the quad's colour times the coverage as alpha.
//
// Glyphs are packed on shelves with a pixel of space around each, so linear filtering does not
// bleed. When the bitmap is full it is cleared and its generation goes up: quads laid out for an
// older generation point at glyphs that are gone and must be laid out again.
#include <cstdint>
#include <vector>

namespace Engine {

class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 1024);

    int width() const { return size_; }
    int height() const { return size_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Changes whenever the pixels do; upload the bitmap again when it differs from the last upload.
    std::uint64_t version() const { return version_; }
    std::uint64_t generation() const { return generation_; }

    struct Slot {
        int x = 0, y = 0;  // top-left pixel
        bool ok = false;
    };
    // Copies a w x h coverage bitmap (rows of `pitch` bytes, from the top) into free space; not ok
    // when there is no room left (the caller may Clear and try again if it Fits an empty atlas).
    Slot Add(int w, int h, const std::uint8_t* rows, int pitch);
    bool Fits(int w, int h) const;
    bool FitsEmpty(int w, int h) const { return w >= 0 && h >= 0 && w + 2 <= size_ && h + 2 <= size_; }
    void Clear();

private:
    bool FitsOnShelf(int w, int h) const;

    int size_;
    std::vector<std::uint8_t> pixels_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::uint64_t version_ = 1;
    std::uint64_t generation_ = 1;
};

}  // namespace Engine
