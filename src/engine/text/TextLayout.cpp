/*
 * Turns marked-up text into coloured, textured quads inside a rectangle. Layout calls LayoutOnce,
 * which settles the font size, by binary search for best fit, and builds a Pass at that size. The
 * Pass constructor parses the markup into runs, measures each character or sprite as an Item and
 * breaks the items into lines; Fits, Stale and Mesh then read that result. Measuring also
 * rasterises glyphs, so a pass can clear the atlas under its own earlier items, in which case the
 * layout is tried once more. Lengths are in rectangle units; pixelsPerUnit converts to and from
 * glyph pixels.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Utf8.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

// Absorbs rounding in the summed advances, so text exactly as wide as the rectangle does not wrap.
// Breaking and Fits share it and so judge widths alike.
constexpr float kFitSlack = 0.01f;

// Characters that may start or end a line without a space next to them.
bool BreaksAround(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK radicals, punctuation, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // CJK compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);
}

// run points into the Pass's text_, whose runs must not change once the items are built. The glyph
// is a copy, since the font library's cache may be emptied while later items are measured.
struct Item {
    char32_t cp = 0;
    const TextRun* run = nullptr;
    FontLibrary::Glyph glyph;
    bool sprite = false;
    bool space = false;
    bool newline = false;
    bool breakBefore = false;  // a line may start here without a space before it
    float advance = 0.0f;      // in rectangle units
    float inkLeft = 0.0f;      // left edge of its pixels from its pen position (negative for a j)
    float inkRight = 0.0f;     // right edge of its pixels from its pen position
    FontLibrary::LineMetrics metrics;
};

// Covers the items from begin up to but not including end. Newlines, and spaces dropped at a wrap,
// lie between lines and belong to none.
struct Line {
    std::size_t begin = 0, end = 0;
    float width = 0.0f;  // of its pixels, from the leftmost (or the pen's start) to the rightmost
    float lead = 0.0f;   // how far the first glyph's pixels reach left of the pen's start
    float ascent = 0.0f, descent = 0.0f, height = 0.0f;
};

class Pass {
public:
    // The steps depend on each other: Metrics divides by ppu_, empty lines take their height from
    // base_, and BreakLines needs the finished items. A scale or spacing that is zero, negative or
    // not finite becomes 1. The settings are held by reference and must outlive the Pass.
    Pass(const TextLayoutSettings& s, FontLibrary& fonts, float baseSize) : s_(s), fonts_(fonts) {
        ppu_ = std::isfinite(s.pixelsPerUnit) && s.pixelsPerUnit > 0.0f ? s.pixelsPerUnit : 1.0f;
        spacing_ = std::isfinite(s.lineSpacing) && s.lineSpacing > 0.0f ? s.lineSpacing : 1.0f;
        text_ = s.richText ? RichText::Parse(s.markup, baseSize, s.color, s.bold)
                           : RichText::Plain(s.markup, baseSize, s.color, s.bold);
        base_ = Metrics(baseSize);
        BuildItems();
        BreakLines();
    }

    // Best fit counts a word cut across lines as not fitting: a smaller size keeps it whole.
    bool Fits() const {
        return !brokeWord_ && maxWidth_ <= s_.rect.width + kFitSlack &&
               blockHeight_ <= s_.rect.height + kFitSlack;
    }

    // True when a glyph went into an atlas generation that has been cleared since.
    bool Stale() const {
        // Glyphs without pixels are skipped, because they take nothing from the atlas.
        for (const Item& it : items_)
            if (it.glyph.width > 0 && it.glyph.generation != fonts_.atlas().generation()) return true;
        return false;
    }

    // Call it only when Stale() is false: the texture coordinates are computed from positions that
    // a cleared atlas no longer holds.
    TextMesh Mesh(float baseSize) const {
        TextMesh mesh;
        mesh.fontSize = baseSize;
        mesh.lineCount = static_cast<int>(lines_.size());
        mesh.size = {maxWidth_, blockHeight_};
        mesh.atlasGeneration = fonts_.atlas().generation();
        const float atlasW = static_cast<float>(fonts_.atlas().width());
        const float atlasH = static_cast<float>(fonts_.atlas().height());
        const float alignX = AlignmentOnAxis(s_.alignment, 0), alignY = AlignmentOnAxis(s_.alignment, 1);
        // A block of 40 in a rectangle of 100 starts at 30 when alignY is 0.5. A block that is too
        // tall gives a negative top and sticks out in the same proportion.
        float top = (s_.rect.height - blockHeight_) * alignY;
        bool any = false;
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        auto add = [&](GlyphQuad q) {
            // From top-down line space to the rectangle's y-up space.
            const float x0 = s_.rect.x + q.rect.x, x1 = x0 + q.rect.width;
            // In a rectangle from y 0 to 100, a quad 10 below the top and 20 high spans y 70 to
            // 90.
            const float y1 = s_.rect.yMax() - q.rect.y, y0 = y1 - q.rect.height;
            q.rect = Rect::MinMaxRect(x0, y0, x1, y1);
            // The first quad sets the bounds outright; otherwise they would always stretch to the
            // origin.
            minX = any ? std::min(minX, x0) : x0;
            minY = any ? std::min(minY, y0) : y0;
            maxX = any ? std::max(maxX, x1) : x1;
            maxY = any ? std::max(maxY, y1) : y1;
            any = true;
            mesh.quads.push_back(std::move(q));
        };
        for (const Line& line : lines_) {
            const float baseline = top + line.ascent;
            // Each line is aligned by its own width. With a rectangle of 100, a line of 60, a lead
            // of 2 and alignX 0.5 the pen starts at 22, and the first glyph's pixels at 20.
            float pen = (s_.rect.width - line.width) * alignX + line.lead;
            for (std::size_t i = line.begin; i < line.end; ++i) {
                const Item& it = items_[i];
                if (it.sprite) {
                    const float size = it.run->size;
                    // Centres the sprite on the band between ascent and descent: with 16 and 4, a
                    // sprite of size 10 has its top 11 above the baseline.
                    const float y =
                        baseline - it.metrics.ascent + (it.metrics.ascent + it.metrics.descent - size) * 0.5f;
                    GlyphQuad q;
                    q.rect = Rect(pen, y, size, size);
                    // Sprites keep their own colours: of the run's colour just the alpha counts,
                    // while the tint applies in full.
                    q.color = Color(1, 1, 1, it.run->color.a) * s_.tint;
                    q.sprite =
                        it.run->spriteName.empty() ? std::to_string(it.run->spriteIndex) : it.run->spriteName;
                    add(std::move(q));
                } else if (it.glyph.width > 0) {
                    const FontLibrary::Glyph& g = it.glyph;
                    GlyphQuad q;
                    q.rect =
                        Rect(pen + g.left / ppu_, baseline - g.top / ppu_, g.width / ppu_, g.height / ppu_);
                    // Atlas rows run from the top, so uvMin is the glyph's top-left corner.
                    q.uvMin = {g.atlasX / atlasW, g.atlasY / atlasH};
                    q.uvMax = {(g.atlasX + g.width) / atlasW, (g.atlasY + g.height) / atlasH};
                    q.color = it.run->color * s_.tint;
                    add(std::move(q));
                }
                // Spaces add no quad but still move the pen.
                pen += it.advance;
            }
            top += line.height * spacing_;
        }
        if (any) mesh.bounds = Rect::MinMaxRect(minX, minY, maxX, maxY);
        return mesh;
    }

private:
    int Pixels(float size) const {
        const float px = std::round(size * ppu_);
        // The finite check and the clamp come before the cast, since converting a float that int
        // cannot hold is undefined. Size 14 at 1.5 pixels per unit gives 21.
        return std::isfinite(px) ? static_cast<int>(std::clamp(px, 1.0f, float(FontLibrary::kMaxPixelSize)))
                                 : 1;
    }

    FontLibrary::LineMetrics Metrics(float size) {
        FontLibrary::LineMetrics m = fonts_.Metrics(Pixels(size));
        return {m.ascent / ppu_, m.descent / ppu_, m.height / ppu_};
    }

    void BuildItems() {
        for (const TextRun& run : text_.runs) {
            const FontLibrary::LineMetrics m = Metrics(run.size);
            if (run.isSprite()) {
                Item it;
                it.run = &run;
                it.sprite = true;
                // A line may break before a sprite as it may before a CJK character.
                it.breakBefore = true;
                it.advance = it.inkRight = run.size;
                it.metrics = m;
                items_.push_back(it);
                continue;
            }
            const int px = Pixels(run.size);
            for (char32_t c : Utf8::Decode(run.text)) {
                Item it;
                it.cp = c;
                it.run = &run;
                it.metrics = m;
                it.newline = c == U'\n';
                // Control characters stay as items with no glyph and no advance; BreakLines acts
                // on the newline among them.
                if (it.newline || (c < 0x20 && c != U'\t')) {
                    items_.push_back(it);
                    continue;
                }
                if (c == U'\t') c = U' ';
                // 0x3000 is the ideographic space. It is dropped at a wrap like a plain space,
                // though it is as wide as a character.
                it.space = c == U' ' || c == 0x3000;
                it.glyph = fonts_.GetGlyph(c, px, run.bold);
                // The monospace width is already in rectangle units, unlike the glyph's advance in
                // pixels.
                it.advance = run.monospace > 0.0f ? run.monospace : it.glyph.advance / ppu_;
                it.inkLeft = std::min(0.0f, it.glyph.left / ppu_);
                // Pixels may reach past the advance: with an advance of 8, left 1 and width 9 at
                // one pixel per unit, the right edge is 10.
                it.inkRight = std::max(it.advance, (it.glyph.left + it.glyph.width) / ppu_);
                // Looking at the previous character as well allows a break after a CJK character,
                // even when a Latin letter follows.
                it.breakBefore = BreaksAround(c) || (!items_.empty() && BreaksAround(items_.back().cp));
                items_.push_back(it);
            }
        }
    }

    void Close(std::size_t begin, std::size_t end) {
        // An empty line has no items to measure and takes the base font's metrics, so blank lines
        // keep their height.
        Line line{begin, end, 0.0f, 0.0f, base_.ascent, base_.descent, base_.height};  // an empty line
        if (begin < end) line.ascent = line.descent = line.height = 0.0f;
        float pen = 0.0f;
        for (std::size_t i = begin; i < end; ++i) {
            const Item& it = items_[i];
            line.ascent = std::max(line.ascent, it.metrics.ascent);
            line.descent = std::max(line.descent, it.metrics.descent);
            line.height = std::max(line.height, it.metrics.height);
            // Trailing spaces move the pen but add no width, so they affect neither alignment nor
            // fit.
            if (!it.space) line.width = std::max(line.width, pen + it.inkRight);
            pen += it.advance;
        }
        // A glyph reaching left of the line's start moves the line right, so its pixels stay inside.
        if (begin < end) line.lead = -items_[begin].inkLeft;
        line.width += line.lead;
        maxWidth_ = std::max(maxWidth_, line.width);
        lines_.push_back(line);
    }

    // Fills each line greedily, tracking the pen from the line's first item. After a wrap,
    // measuring starts again at the cut, so items between the cut and the overflow are visited
    // twice.
    void BreakLines() {
        const float width = s_.rect.width;
        std::size_t start = 0;
        std::size_t i = 0;
        float pen = 0.0f;
        while (i < items_.size()) {
            const Item& it = items_[i];
            if (it.newline) {
                Close(start, i);
                start = ++i;
                pen = 0.0f;
                continue;
            }
            // Requiring i > start puts at least one item on a line, so the loop advances even in a
            // rectangle narrower than one glyph. With advances of 10 and a width of 50, "aaa bbb"
            // overflows at the second b; the cut goes back to the first b and the line closes as
            // "aaa" without its space.
            if (s_.wordWrap && !it.space && i > start &&
                pen - items_[start].inkLeft + it.inkRight > width + kFitSlack) {
                // Back to the last place the line may break: after a space or before a CJK character.
                std::size_t cut = i;
                while (cut > start && !items_[cut - 1].space && !items_[cut].breakBefore) --cut;
                if (cut == start) {
                    cut = i;  // one long word: break where it overflows
                    brokeWord_ = true;
                }
                std::size_t end = cut;
                while (end > start && items_[end - 1].space) --end;
                Close(start, end);
                while (cut < items_.size() && items_[cut].space)
                    ++cut;  // a wrapped line starts with its word
                // Copies the cut into both indices, so the new line is measured from its own first
                // item.
                start = i = cut;
                pen = 0.0f;
                continue;
            }
            pen += it.advance;
            ++i;
        }
        // Runs even for empty text, so lines_ is never empty and back() below is valid. Text
        // ending in a newline gets a final empty line.
        Close(start, items_.size());
        const Line& last = lines_.back();
        float top = 0.0f;
        for (std::size_t k = 0; k + 1 < lines_.size(); ++k) top += lines_[k].height * spacing_;
        // The last line counts with ascent and descent instead of its spaced height: three lines
        // of height 24, ascent 16 and descent 4 at spacing 1 make 48 + 20 = 68.
        blockHeight_ = top + last.ascent + last.descent;
    }

    const TextLayoutSettings& s_;
    FontLibrary& fonts_;
    float ppu_ = 1.0f;
    float spacing_ = 1.0f;
    RichText text_;
    FontLibrary::LineMetrics base_;
    std::vector<Item> items_;
    std::vector<Line> lines_;
    float maxWidth_ = 0.0f;
    float blockHeight_ = 0.0f;
    bool brokeWord_ = false;  // a word longer than the line was cut
};

TextMesh LayoutOnce(const TextLayoutSettings& s, FontLibrary& fonts) {
    float size = s.fontSize;
    if (s.bestFit) {
        const float top = static_cast<float>(FontLibrary::kMaxPixelSize);
        // Limits that are not finite are replaced before the clamp, which would let a NaN through.
        const float minSize = std::isfinite(s.minSize) ? std::clamp(s.minSize, 1.0f, top) : 1.0f;
        const float maxSize = std::isfinite(s.maxSize) ? std::clamp(s.maxSize, 1.0f, top) : minSize;
        int lo = static_cast<int>(std::ceil(minSize));
        // Keeps at least one candidate when no whole size lies in the range: 12.2 to 12.8 gives lo
        // 13 and floor 12, so hi is raised to 13.
        int hi = std::max(lo, static_cast<int>(std::floor(maxSize)));
        size = static_cast<float>(lo);
        // Finds the largest fitting size, taking it that every size below a fitting one fits too.
        // From 10 to 40 it tries 25 first, then 33 if that fits or 17 if not. When nothing fits,
        // the smallest size stays. Each try is a full Pass and puts its glyphs into the atlas.
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            if (Pass(s, fonts, static_cast<float>(mid)).Fits()) {
                size = static_cast<float>(mid);
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    Pass pass(s, fonts, size);
    // Layout takes a zero atlasGeneration as a request to retry; real generations start at 1, so a
    // finished mesh never carries it.
    if (pass.Stale()) return {};
    return pass.Mesh(size);
}

}  // namespace

TextMesh TextLayout::Layout(const TextLayoutSettings& settings, FontLibrary& fonts) {
    // The atlas may fill up and start again part way; a second pass then finds its glyphs in it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        TextMesh mesh = LayoutOnce(settings, fonts);
        if (mesh.atlasGeneration != 0) return mesh;
    }
    // Reached when both attempts went stale, as with text whose glyphs cannot all be in the atlas
    // at once.
    return {};
}

TextLayoutSettings TextLayout::SettingsOf(const Text& text, float pixelsPerUnit) {
    TextLayoutSettings s;
    s.markup = text.text();
    s.richText = text.richText;
    s.fontSize = text.fontSize;
    s.color = text.color;
    // Just the bold part of the style is passed on, so BoldItalic gives the same settings as Bold.
    s.bold = text.fontStyle == Text::FontStyle::Bold || text.fontStyle == Text::FontStyle::BoldItalic;
    if (const RectTransform* rt = text.rectTransform()) s.rect = rt->rect();
    s.alignment = text.alignment;
    s.wordWrap = text.wordWrap;
    s.lineSpacing = text.lineSpacing;
    s.bestFit = text.resizeTextForBestFit;
    s.minSize = text.resizeTextMinSize;
    s.maxSize = text.resizeTextMaxSize;
    s.pixelsPerUnit = pixelsPerUnit;
    s.tint = text.tint;
    // The alphas multiply: a tint of 0.5, a canvasAlpha of 0.8 and a group alpha of 0.5 give 0.2,
    // for glyphs and sprites alike.
    s.tint.a *= text.canvasAlpha * CanvasGroup::GroupAlpha(text.gameObject());
    return s;
}

TextMesh TextLayout::Layout(const Text& text, float pixelsPerUnit, FontLibrary& fonts) {
    // The temporary settings live until the call returns, which covers each Pass that refers to
    // them.
    return Layout(SettingsOf(text, pixelsPerUnit), fonts);
}

}  // namespace Engine
