#pragma once
// Lays a text out in its rectangle: rich-text runs (sizes, colours, bold, inline sprites) broken
// into lines, aligned, and turned into glyph quads (see TextMesh.h).
//
// Lines break at "\n" and, with word wrap, at spaces and around Chinese, Japanese and Korean
// characters (which need no spaces between words); a word longer than the line breaks where it
// overflows. Without word wrap a long line runs past the rectangle. With best fit the base size is
// the largest whole size from the minimum to the maximum at which every line fits the width and
// the lines fit the height (the minimum when none does).
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

class Text;

struct TextLayoutSettings {
    std::string markup;
    bool richText = true;
    float fontSize = 36.0f;
    Color color = Color::white();
    bool bold = false;
    Rect rect{};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    float minSize = 10.0f;
    float maxSize = 40.0f;
    // Glyphs are rasterised at this many pixels per unit of the rectangle (the canvas scale), so
    // that they stay sharp on screen.
    float pixelsPerUnit = 1.0f;
    // Multiplies every run's colour (the graphic's tint and alpha).
    Color tint = Color::white();
};

class TextLayout {
public:
    static TextMesh Layout(const TextLayoutSettings& settings, FontLibrary& fonts = FontLibrary::Default());
    // The component's text, style, rectangle, tint and alpha.
    static TextLayoutSettings SettingsOf(const Text& text, float pixelsPerUnit = 1.0f);
    static TextMesh Layout(const Text& text, float pixelsPerUnit = 1.0f,
                           FontLibrary& fonts = FontLibrary::Default());
};

}  // namespace Engine
