#pragma once
// The game's fonts and their glyphs. A chain of font families is tried per character: the first
// family that has the character draws it, so DejaVu Sans serves Latin, Greek and Cyrillic and
// WenQuanYi Micro Hei the Japanese, Korean and Chinese texts. A family without a bold file is
// emboldened. Glyphs are rasterised once per size and style into the atlas.
//
// A font file that cannot be opened is logged with its name and left out of the chain; with no
// font at all, every character is drawn as a hollow box, so text still shows where it would be.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/text/GlyphAtlas.h"

namespace Engine {

class FontLibrary {
public:
    struct Family {
        std::string name;
        std::string regularPath;
        std::string boldPath;  // empty: the regular face, emboldened
        int faceIndex = 0;     // within a font collection (.ttc)
    };

    // A rasterised glyph; sizes and offsets in pixels, y down from the baseline's top side.
    struct Glyph {
        int atlasX = 0, atlasY = 0;
        int width = 0, height = 0;  // 0 for blank glyphs such as the space
        int left = 0;               // from the pen to the bitmap's left edge
        int top = 0;                // from the baseline up to the bitmap's top edge
        float advance = 0.0f;
        std::uint64_t generation = 0;  // of the atlas it was placed in
    };

    struct LineMetrics {
        float ascent = 0.0f;   // above the baseline
        float descent = 0.0f;  // below it, positive
        float height = 0.0f;   // baseline to baseline
    };

    static constexpr int kMaxPixelSize = 512;

    explicit FontLibrary(std::vector<Family> families, int atlasSize = 1024);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // DejaVu Sans, then WenQuanYi Micro Hei, from the system's font folders.
    static std::vector<Family> DefaultFamilies();
    // The process's library with the default families, made on first use.
    static FontLibrary& Default();

    bool hasFonts() const;
    GlyphAtlas& atlas() { return atlas_; }
    const GlyphAtlas& atlas() const { return atlas_; }

    // Of the first family at a pixel size (clamped to 1..kMaxPixelSize).
    LineMetrics Metrics(int pixelSize);
    // The glyph for a character, rasterised into the atlas if it is not there yet. A character no
    // family has is drawn as the first family's missing-glyph shape.
    const Glyph& GetGlyph(char32_t codePoint, int pixelSize, bool bold);
    // Which family draws the character (-1: none has it).
    int FamilyFor(char32_t codePoint) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    GlyphAtlas atlas_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::uint64_t glyphsGeneration_ = 0;
};

}  // namespace Engine
