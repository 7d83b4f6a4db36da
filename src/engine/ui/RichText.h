#pragma once
// Rich-text markup parsed into styled runs. Tags (names in any case, values optionally quoted):
//   <b> </b>  <i> </i>
//   <size=N> in pixels, N% or Nem of the base size, +N / -N relative to the current size; </size>
//   <color=#RGB>, #RGBA, #RRGGBB, #RRGGBBAA or a name (black, blue, cyan, gray/grey, green,
//     magenta, orange, purple, red, white, yellow); </color>
//   <mspace=N> fixed advance per character, in pixels or Nem of the current size; </mspace>
//   <sprite name=X> or <sprite=N> an inline sprite (a run of its own, no text)
// Anything else in angle brackets is kept as text. Closing tags pop the latest matching opening tag
// and are ignored when there is none.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace Engine {

struct TextRun {
    std::string text;  // UTF-8; empty for a sprite
    float size = 0.0f;
    Color color{};
    bool bold = false;
    bool italic = false;
    float monospace = 0.0f;  // fixed advance per character in pixels; 0 = proportional
    std::string spriteName;
    int spriteIndex = -1;

    bool isSprite() const { return !spriteName.empty() || spriteIndex >= 0; }
    bool SameStyle(const TextRun& o) const {
        return size == o.size && color == o.color && bold == o.bold && italic == o.italic &&
               monospace == o.monospace;
    }
};

struct RichText {
    std::vector<TextRun> runs;
    std::string visibleText;  // the text without tags (sprites leave nothing)

    static RichText Parse(std::string_view markup, float baseSize, Color baseColor, bool baseBold = false,
                          bool baseItalic = false);
    // The whole string as one run, tags and all.
    static RichText Plain(std::string_view text, float baseSize, Color baseColor, bool baseBold = false,
                          bool baseItalic = false);
    // Colour values as the color tag takes them.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace Engine
