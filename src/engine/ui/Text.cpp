/*
 * Parses the label into runs on demand and estimates its size from those runs, both through the
 * one cached result of parsed().
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/input/Utf8.h"

namespace Engine {

const RichText& Text::parsed() const {
    // The style fields are public and change without a setter, so staleness is found by comparing
    // them with the copies kept from the last parse.
    if (!cacheValid_ || cacheText_ != text_ || cacheSize_ != fontSize || !(cacheColor_ == color) ||
        cacheStyle_ != fontStyle || cacheRich_ != richText) {
        const bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldItalic;
        const bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldItalic;
        cache_ = richText ? RichText::Parse(text_, fontSize, color, bold, italic)
                          : RichText::Plain(text_, fontSize, color, bold, italic);
        cacheText_ = text_;
        cacheSize_ = fontSize;
        cacheColor_ = color;
        cacheStyle_ = fontStyle;
        cacheRich_ = richText;
        cacheValid_ = true;
    }
    return cache_;
}

Vector2 Text::preferredSize() const {
    float width = 0.0f, line = 0.0f;
    int lines = 1;
    for (const TextRun& r : parsed().runs) {
        if (r.isSprite()) {
            line += r.size;
            continue;
        }
        // Ten characters at size 20 advance 100 in all.
        const float advance = r.monospace > 0.0f ? r.monospace : r.size * 0.5f;
        for (char32_t c : Utf8::Decode(r.text)) {
            if (c == U'\n') {
                width = std::max(width, line);
                line = 0.0f;
                ++lines;
            } else {
                line += advance;
            }
        }
    }
    // The last line has no newline to close it, so it is measured here. Empty text still counts as
    // one line.
    width = std::max(width, line);
    return {width, static_cast<float>(lines) * fontSize * 1.2f * lineSpacing};
}

}  // namespace Engine
