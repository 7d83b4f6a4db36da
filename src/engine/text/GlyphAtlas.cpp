/*
 * Packs glyph bitmaps from left to right on horizontal shelves, opening a new shelf below when the
 * current one cannot take the next glyph. Nothing is freed singly: Clear empties the whole bitmap
 * and starts a new generation.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {
constexpr int kGap = 1;
}

GlyphAtlas::GlyphAtlas(int size)
    : size_(std::clamp(size, 64, 8192)), pixels_(static_cast<std::size_t>(size_) * size_, 0) {}

bool GlyphAtlas::FitsOnShelf(int w, int h) const {
    // The last shelf may still grow taller, as nothing lies below it yet.
    return shelfX_ + w + 2 * kGap <= size_ && shelfY_ + std::max(shelfHeight_, h + 2 * kGap) <= size_;
}

bool GlyphAtlas::Fits(int w, int h) const {
    if (w < 0 || h < 0 || w + 2 * kGap > size_ || h + 2 * kGap > size_) return false;
    return FitsOnShelf(w, h) || shelfY_ + shelfHeight_ + h + 2 * kGap <= size_;
}

GlyphAtlas::Slot GlyphAtlas::Add(int w, int h, const std::uint8_t* rows, int pitch) {
    if (!Fits(w, h)) return {};
    if (!FitsOnShelf(w, h)) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // In an empty atlas a 10 x 12 glyph lands at (1, 1) and moves shelfX_ to 12 and shelfHeight_
    // to 14.
    Slot slot{shelfX_ + kGap, shelfY_ + kGap, true};
    for (int row = 0; row < h; ++row)
        std::memcpy(&pixels_[static_cast<std::size_t>(slot.y + row) * size_ + slot.x], rows + row * pitch,
                    static_cast<std::size_t>(w));
    shelfX_ += w + 2 * kGap;
    shelfHeight_ = std::max(shelfHeight_, h + 2 * kGap);
    ++version_;
    return slot;
}

void GlyphAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++version_;
    ++generation_;
}

}  // namespace Engine
