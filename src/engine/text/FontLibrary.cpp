/*
 * Opens a chain of FreeType faces and turns characters into glyphs placed in the atlas. GetGlyph
 * looks in its cache first, then picks a family, renders with that family's face and copies the
 * pixels into the atlas. The cache holds atlas positions, so it is valid for one atlas generation
 * and is emptied whenever the atlas is cleared. Without a usable family, metrics and glyphs are
 * made up from the pixel size.
 */
#include "engine/text/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>

#include "engine/io/Debug.h"

namespace Engine {

namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kWenQuanYiMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Packs the three parts without overlap: bold in bit 0, the size in bits 1 to 10, the character
// from bit 11. The largest size, 512, becomes 1024 and still fits below 2048; raising
// kMaxPixelSize past 1023 needs a wider shift. Bold 'A' at 16 px gives 133120 + 32 + 1 = 133153.
std::uint64_t Key(char32_t cp, int px, bool bold) {
    return (static_cast<std::uint64_t>(cp) << 11) | (static_cast<std::uint64_t>(px) << 1) | (bold ? 1 : 0);
}

}  // namespace

struct FontLibrary::Impl {
    struct Loaded {
        FT_Face regular = nullptr;
        FT_Face bold = nullptr;  // null: embolden the regular face
    };
    FT_Library library = nullptr;
    std::vector<Loaded> families;

    // Faces go before the library, because FT_Done_FreeType also destroys the faces still open in
    // it.
    ~Impl() {
        for (Loaded& f : families) {
            if (f.regular) FT_Done_Face(f.regular);
            if (f.bold) FT_Done_Face(f.bold);
        }
        if (library) FT_Done_FreeType(library);
    }

    FT_Face Open(const std::string& path, int index) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), index, &face) != 0) {
            Debug::LogError("Cannot open the font '" + path + "'; text falls back to the other fonts.");
            return nullptr;
        }
        if (!FT_IS_SCALABLE(face)) {
            Debug::LogError("The font '" + path + "' has no outlines; it is not used.");
            FT_Done_Face(face);
            return nullptr;
        }
        return face;
    }
};

FontLibrary::FontLibrary(std::vector<Family> families, int atlasSize)
    : impl_(std::make_unique<Impl>()), atlas_(atlasSize) {
    if (FT_Init_FreeType(&impl_->library) != 0) {
        // Null makes the destructor skip FT_Done_FreeType; the empty family list then selects the
        // box drawing.
        impl_->library = nullptr;
        Debug::LogError("FreeType could not start; text is drawn as boxes.");
        return;
    }
    for (const Family& f : families) {
        Impl::Loaded loaded;
        loaded.regular = impl_->Open(f.regularPath, f.faceIndex);
        // Every stored family has a regular face, which Metrics, FamilyFor and GetGlyph use
        // without a null check.
        if (!loaded.regular) continue;
        if (!f.boldPath.empty()) loaded.bold = impl_->Open(f.boldPath, f.faceIndex);
        impl_->families.push_back(loaded);
    }
}

FontLibrary::~FontLibrary() = default;

std::vector<FontLibrary::Family> FontLibrary::DefaultFamilies() {
    return {{"DejaVu Sans", kDejaVuSans, kDejaVuSansBold, 0},
            {"WenQuanYi Micro Hei", kWenQuanYiMicroHei, "", 0}};
}

FontLibrary& FontLibrary::Default() {
    static FontLibrary library(DefaultFamilies());
    return library;
}

bool FontLibrary::hasFonts() const {
    return !impl_->families.empty();
}

FontLibrary::LineMetrics FontLibrary::Metrics(int pixelSize) {
    const int px = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (!hasFonts()) return {0.8f * px, 0.2f * px, 1.2f * px};
    FT_Face face = impl_->families.front().regular;
    // The size is state of the shared face, so it is set before each use; width 0 means the same
    // as the height.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
    const FT_Size_Metrics& m = face->size->metrics;
    // FreeType gives these in 1/64 pixel, with the descender negative below the baseline: -256
    // becomes a descent of 4.
    return {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(-m.descender) / 64.0f,
            static_cast<float>(m.height) / 64.0f};
}

int FontLibrary::FamilyFor(char32_t codePoint) const {
    for (std::size_t i = 0; i < impl_->families.size(); ++i)
        if (FT_Get_Char_Index(impl_->families[i].regular, codePoint) != 0) return static_cast<int>(i);
    return -1;
}

const FontLibrary::Glyph& FontLibrary::GetGlyph(char32_t codePoint, int pixelSize, bool bold) {
    if (glyphsGeneration_ != atlas_.generation()) {
        glyphs_.clear();
        glyphsGeneration_ = atlas_.generation();
    }
    const int px = std::clamp(pixelSize, 1, kMaxPixelSize);
    const std::uint64_t key = Key(codePoint, px, bold);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    Glyph g;
    std::vector<std::uint8_t> box;
    const std::uint8_t* rows = nullptr;
    int pitch = 0;
    int family = FamilyFor(codePoint);
    if (hasFonts()) {
        const Impl::Loaded& f = impl_->families[family < 0 ? 0 : static_cast<std::size_t>(family)];
        FT_Face face = bold && f.bold ? f.bold : f.regular;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
        // Glyph indices belong to one face, so the bold face needs its own lookup; index 0 is the
        // missing-glyph shape.
        const FT_UInt index = family < 0 ? 0 : FT_Get_Char_Index(face, codePoint);
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) {
            // Works on the outline, so it must come before rendering; it also widens the advance
            // read below.
            if (bold && !f.bold) FT_GlyphSlot_Embolden(face->glyph);
            if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
                const FT_Bitmap& b = face->glyph->bitmap;
                g.width = static_cast<int>(b.width);
                g.height = static_cast<int>(b.rows);
                g.left = face->glyph->bitmap_left;
                g.top = face->glyph->bitmap_top;
                // Points into the face's glyph slot, which the next load overwrites; atlas_.Add
                // copies it before that.
                rows = b.buffer;
                pitch = b.pitch;
            }
            g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
        }
    } else if (codePoint != U' ') {
        // No font at all: a hollow box where the character would be.
        g.width = std::max(3, px * 6 / 10);
        // At 20 px the box is 12 wide and 14 high, with 1 px on either side and an advance of 14.
        g.height = std::max(3, px * 7 / 10);
        g.top = g.height;
        g.left = std::max(1, px / 20);
        g.advance = static_cast<float>(g.width + 2 * g.left);
        box.assign(static_cast<std::size_t>(g.width) * g.height, 0);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                if (x == 0 || y == 0 || x == g.width - 1 || y == g.height - 1) box[y * g.width + x] = 255;
        rows = box.data();
        pitch = g.width;
    } else {
        g.advance = 0.3f * px;
    }

    if (pitch < 0) rows = nullptr;  // bottom-up bitmaps do not occur for outline fonts
    if (g.width > 0 && g.height > 0 && rows) {
        GlyphAtlas::Slot slot = atlas_.Add(g.width, g.height, rows, pitch);
        // A glyph too big even for an empty atlas must not cost all the others their place.
        if (!slot.ok && atlas_.FitsEmpty(g.width, g.height)) {
            // Full: start again; the glyphs of earlier layouts go with it.
            atlas_.Clear();
            glyphs_.clear();
            // Without this the next call would drop the cache again, along with the glyph about to
            // be stored.
            glyphsGeneration_ = atlas_.generation();
            slot = atlas_.Add(g.width, g.height, rows, pitch);
        }
        if (slot.ok) {
            g.atlasX = slot.x;
            g.atlasY = slot.y;
        } else {
            g.width = g.height = 0;  // larger than the whole atlas: not drawn
        }
    } else {
        g.width = g.height = 0;
    }
    g.generation = atlas_.generation();
    // Blank and failed glyphs are cached too. The returned reference dies when the cache is next
    // emptied, so callers that keep a glyph copy it.
    return glyphs_[key] = g;
}

}  // namespace Engine
