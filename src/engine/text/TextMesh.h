#pragma once
// A text component laid out for drawing: one quad per visible glyph or inline sprite.
//
// For a renderer: draw every quad of `quads` in order as two triangles over `rect`, in the text's
// local rectangle space (the same space as RectTransform::rect(), y up; the rect transform's
// matrix takes it to the canvas). A glyph quad samples the atlas bitmap (FontLibrary::atlas(),
// one coverage byte per texel, uploaded row 0 first): uvMin is the texel corner at the quad's
// top-left, uvMax at its bottom-right, so v grows downwards. Its pixel is colour.rgb with alpha
// colour.a x coverage. A sprite quad (sprite non-empty) draws the named sprite over `rect`, tinted
// by colour, and has no uv. Lay the text out again when atlasGeneration differs from the atlas's
// generation; upload the bitmap again when the atlas version changes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace Engine {

struct GlyphQuad {
    Rect rect{};
    Vector2 uvMin{};
    Vector2 uvMax{};
    Color color{};
    std::string sprite;

    bool isSprite() const { return !sprite.empty(); }
};

struct TextMesh {
    std::vector<GlyphQuad> quads;
    float fontSize = 0.0f;  // the base size used: the component's, or the one best fit chose
    int lineCount = 0;
    Vector2 size{};  // the widest line and the height of all lines, as fitting measures them
    Rect bounds{};   // around every quad; empty when there are none
    std::uint64_t atlasGeneration = 0;
};

}  // namespace Engine
