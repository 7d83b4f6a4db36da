#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Utf8.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"

using namespace Engine;

namespace {

// The layout drawn into a CPU image, as a renderer would: each glyph quad samples the atlas
// (nearest texel) and paints its colour where coverage is above half. The image spans the text's
// rectangle with a margin around it, so pixels outside the rectangle are seen too.
struct Picture {
    static constexpr int kMargin = 40;
    Rect rect;
    int width = 0, height = 0;
    std::vector<Color> pixels;  // rows from the top; alpha 0 where nothing was drawn
    int inside = 0, outside = 0;

    Picture(const TextMesh& mesh, const GlyphAtlas& atlas, Rect r) : rect(r) {
        width = static_cast<int>(r.width) + 2 * kMargin;
        height = static_cast<int>(r.height) + 2 * kMargin;
        pixels.assign(static_cast<std::size_t>(width) * height, Color::clear());
        for (const GlyphQuad& q : mesh.quads) {
            if (q.isSprite()) continue;
            for (int row = 0; row < height; ++row)
                for (int col = 0; col < width; ++col) {
                    const float x = r.x - kMargin + col + 0.5f, y = r.yMax() + kMargin - row - 0.5f;
                    if (x < q.rect.xMin() || x >= q.rect.xMax() || y < q.rect.yMin() || y >= q.rect.yMax())
                        continue;
                    const float u = q.uvMin.x + (x - q.rect.xMin()) / q.rect.width * (q.uvMax.x - q.uvMin.x);
                    const float v = q.uvMin.y + (q.rect.yMax() - y) / q.rect.height * (q.uvMax.y - q.uvMin.y);
                    const int tx = std::clamp(static_cast<int>(u * atlas.width()), 0, atlas.width() - 1);
                    const int ty = std::clamp(static_cast<int>(v * atlas.height()), 0, atlas.height() - 1);
                    if (atlas.pixels()[static_cast<std::size_t>(ty) * atlas.width() + tx] > 127)
                        pixels[static_cast<std::size_t>(row) * width + col] = q.color;
                }
        }
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width; ++col) {
                if (At(col, row).a <= 0.0f) continue;
                const bool in =
                    col >= kMargin && col < width - kMargin && row >= kMargin && row < height - kMargin;
                (in ? inside : outside) += 1;
            }
    }
    const Color& At(int col, int row) const { return pixels[static_cast<std::size_t>(row) * width + col]; }
};

TextLayoutSettings Settings(std::string markup, Rect rect, float size = 32.0f) {
    TextLayoutSettings s;
    s.markup = std::move(markup);
    s.rect = rect;
    s.fontSize = size;
    return s;
}

class TextLayoutTest : public ::testing::Test {
protected:
    FontLibrary& fonts = FontLibrary::Default();
    TextMesh Layout(const TextLayoutSettings& s) { return TextLayout::Layout(s, fonts); }
    Picture Draw(const TextLayoutSettings& s) { return Picture(Layout(s), fonts.atlas(), s.rect); }
};

TEST_F(TextLayoutTest, LatinJapaneseAndKoreanDrawInsideTheirRectangle) {
    struct Case {
        const char* text;
        int family;  // the family that draws its first character
        TextAnchor alignment;
    };
    const Case cases[] = {
        {"Quarnvane 0123", 0, TextAnchor::UpperLeft},
        {"クォーンベイン・レース", 1, TextAnchor::MiddleCenter},
        {"쿼른베인 레이스", 1, TextAnchor::LowerRight},
        {"Ράλι Ралли 東京", 0, TextAnchor::MiddleLeft},  // Greek and Cyrillic, then Chinese by fallback
    };
    ASSERT_TRUE(fonts.hasFonts());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayoutSettings s = Settings(c.text, Rect(100, 50, 420, 60));
        s.alignment = c.alignment;
        const Picture p = Draw(s);
        EXPECT_GT(p.inside, 400);
        EXPECT_EQ(p.outside, 0);
        EXPECT_EQ(fonts.FamilyFor(Utf8::Decode(c.text)[0]), c.family);
    }
    EXPECT_EQ(fonts.FamilyFor(U'東'), 1);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheLinesInTheRectangle) {
    const Rect rect(-200, -100, 400, 200);
    struct Case {
        TextAnchor alignment;
        float x, y;  // where the glyphs sit along each axis: 0 left or bottom, 0.5 centre, 1 right or top
    };
    auto along = [](float lo, float hi, float t) { return lo + (hi - lo) * t; };
    for (const Case& c : {Case{TextAnchor::UpperLeft, 0, 1}, Case{TextAnchor::MiddleCenter, 0.5f, 0.5f},
                          Case{TextAnchor::LowerRight, 1, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        TextLayoutSettings s = Settings("Hold", rect);
        s.alignment = c.alignment;
        const Rect b = Layout(s).bounds;
        const float slack = 12.0f;  // side bearings, the space above capitals and below the baseline
        EXPECT_NEAR(along(b.xMin(), b.xMax(), c.x), along(rect.xMin(), rect.xMax(), c.x), slack);
        EXPECT_NEAR(along(b.yMin(), b.yMax(), c.y), along(rect.yMin(), rect.yMax(), c.y), slack);
    }
}

TEST_F(TextLayoutTest, ColourTagsColourTheGlyphsAfterThem) {
    const Rect rect(0, 0, 400, 60);
    TextLayoutSettings s = Settings("AB<color=#FF0000>CD</color>E<color=#0000FF80>F", rect);
    const TextMesh mesh = Layout(s);
    ASSERT_EQ(mesh.quads.size(), 6u);
    const Color expected[] = {Color::white(), Color::white(), Color::red(),
                              Color::red(),   Color::white(), Color(0, 0, 1, 128 / 255.0f)};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(mesh.quads[i].color.r, expected[i].r, 1e-3f) << i;
        EXPECT_NEAR(mesh.quads[i].color.b, expected[i].b, 1e-3f) << i;
        EXPECT_NEAR(mesh.quads[i].color.a, expected[i].a, 1e-3f) << i;
    }
    // In the picture: red pixels only right of where the tag stands.
    const Picture p(mesh, fonts.atlas(), rect);
    const float tagX = mesh.quads[2].rect.xMin();
    int red = 0;
    for (int row = 0; row < p.height; ++row)
        for (int col = 0; col < p.width; ++col) {
            const Color& c = p.At(col, row);
            if (c.a > 0 && c.g < 0.5f && c.r > 0.5f) {
                ++red;
                EXPECT_GE(col - Picture::kMargin + 1, tagX);
            }
        }
    EXPECT_GT(red, 100);
}

TEST_F(TextLayoutTest, SizeBoldAndSpriteTagsShapeTheRuns) {
    const Rect rect(0, 0, 600, 100);
    auto inkOf = [&](const std::string& markup) { return Draw(Settings(markup, rect, 40)).inside; };
    // Half the size draws about a quarter of the pixels; bold draws more than regular.
    EXPECT_NEAR(static_cast<float>(inkOf("<size=50%>Mm</size>")) / inkOf("Mm"), 0.25f, 0.08f);
    EXPECT_GT(inkOf("<b>Mm</b>"), inkOf("Mm") * 1.15f);
    // An inline sprite is a square of the text size that moves the text after it along.
    const TextMesh mesh = Layout(Settings("A<sprite name=Coin>B", rect, 40));
    ASSERT_EQ(mesh.quads.size(), 3u);
    EXPECT_EQ(mesh.quads[1].sprite, "Coin");
    EXPECT_FLOAT_EQ(mesh.quads[1].rect.width, 40.0f);
    EXPECT_FLOAT_EQ(mesh.quads[1].rect.height, 40.0f);
    EXPECT_GE(mesh.quads[1].rect.xMin(), mesh.quads[0].rect.xMax() - 1.0f);
    EXPECT_GE(mesh.quads[2].rect.xMin(), mesh.quads[1].rect.xMax());
}

TEST_F(TextLayoutTest, WrappingKeepsLongTextInsideItsWidth) {
    const Rect rect(0, 0, 220, 400);
    for (const char* text :
         {"The quick brown fox jumps over the lazy dog twice", "東京の夜の峠道を走り抜けるレースが始まります",
          "Averyveryverylongwordwithoutanyspaces"}) {
        SCOPED_TRACE(text);
        TextLayoutSettings s = Settings(text, rect, 28);
        const TextMesh wrapped = Layout(s);
        EXPECT_GT(wrapped.lineCount, 1);
        const Picture p(wrapped, fonts.atlas(), rect);
        EXPECT_GT(p.inside, 500);
        EXPECT_EQ(p.outside, 0);
        s.wordWrap = false;
        const TextMesh single = Layout(s);
        EXPECT_EQ(single.lineCount, 1);
        EXPECT_GT(single.bounds.xMax(), rect.xMax());
    }
    // Words stay whole, and a wrapped line starts at the left edge, not with the space it broke at.
    const TextMesh words = Layout(Settings("alpha beta gamma", Rect(0, 0, 120, 200), 28));
    EXPECT_EQ(words.lineCount, 3);
    ASSERT_EQ(words.quads.size(), 14u);
    for (int first : {0, 5, 9}) EXPECT_LT(words.quads[first].rect.xMin(), 4.0f) << first;
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
    const Rect rect(0, 0, 300, 90);
    TextLayoutSettings s = Settings("Finish the race in the top three to win the cup", rect);
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 80;
    const TextMesh mesh = Layout(s);
    EXPECT_LT(mesh.fontSize, 80.0f);
    EXPECT_GT(mesh.fontSize, 8.0f);
    const Picture p(mesh, fonts.atlas(), rect);
    EXPECT_GT(p.inside, 500);
    EXPECT_EQ(p.outside, 0);
    // One size larger no longer fits.
    TextLayoutSettings larger = s;
    larger.bestFit = false;
    larger.fontSize = mesh.fontSize + 1;
    const Vector2 size = Layout(larger).size;
    EXPECT_TRUE(size.x > rect.width || size.y > rect.height) << size.x << " x " << size.y;
    // A short text grows to the maximum.
    s.markup = "Go";
    s.maxSize = 60;
    EXPECT_EQ(Layout(s).fontSize, 60.0f);
    // A word longer than the line shrinks until it is whole, though cut it would fit the height.
    TextLayoutSettings word = Settings("Standardtreibstoff", Rect(0, 0, 140, 90));
    word.bestFit = true;
    word.minSize = 8;
    word.maxSize = 36;
    const TextMesh whole = Layout(word);
    EXPECT_EQ(whole.lineCount, 1);
    EXPECT_LE(whole.size.x, 140.0f);
    EXPECT_LT(whole.fontSize, 36.0f);
}

TEST_F(TextLayoutTest, MissingFontsAreLoggedAndFallenBackFrom) {
    TestSupport::LogCapture log;
    const std::string missing = "/nonexistent/fonts/Missing.ttf";
    std::vector<FontLibrary::Family> families = FontLibrary::DefaultFamilies();
    families.insert(families.begin(), {"Missing", missing, "", 0});
    FontLibrary fallback(families);
    EXPECT_TRUE(log.Contains(LogType::Error, missing));
    const Rect rect(0, 0, 400, 60);
    const Picture p(TextLayout::Layout(Settings("Quarnvane", rect), fallback), fallback.atlas(), rect);
    EXPECT_GT(p.inside, 300);

    // With no font at all, each character is a box where it would be.
    FontLibrary none({{"Missing", missing, "", 0}});
    EXPECT_FALSE(none.hasFonts());
    const TextMesh boxes = TextLayout::Layout(Settings("Go 1", rect), none);
    EXPECT_EQ(boxes.quads.size(), 3u);
    EXPECT_EQ(Picture(boxes, none.atlas(), rect).outside, 0);
}

TEST_F(TextLayoutTest, AFullAtlasStartsAgainAndNewLayoutsStayValid) {
    FontLibrary small(FontLibrary::DefaultFamilies(), 128);
    const Rect rect(0, 0, 600, 80);
    TextMesh before = TextLayout::Layout(Settings("ABCD", rect, 30), small);
    TextMesh after;
    std::string afterText;
    for (const char* text :
         {"EFGH", "IJKL", "MNOP", "QRST", "UVWX", "abcd", "efgh", "ijkl", "mnop", "qrst"}) {
        afterText = text;
        after = TextLayout::Layout(Settings(text, rect, 30), small);
        if (after.atlasGeneration != before.atlasGeneration) break;
        before = after;
    }
    ASSERT_NE(after.atlasGeneration, before.atlasGeneration) << "the small atlas never filled";
    EXPECT_EQ(after.atlasGeneration, small.atlas().generation());
    // The new layout draws exactly what the same text draws from a fresh atlas.
    FontLibrary fresh(FontLibrary::DefaultFamilies());
    const TextMesh reference = TextLayout::Layout(Settings(afterText, rect, 30), fresh);
    EXPECT_EQ(Picture(after, small.atlas(), rect).inside, Picture(reference, fresh.atlas(), rect).inside);
}

TEST(TextComponentLayout, TakesTheComponentsRectangleStyleAndAlpha) {
    Runtime runtime{nullptr, RuntimeSettings{}};
    RectTransform* rect = RectTransform::Create("Label");
    rect->SetSizeDelta({300, 80});
    auto* text = rect->gameObject()->AddComponent<Text>();
    text->SetText("<b>Lap</b> 1");
    text->fontSize = 30;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color(1, 1, 0, 1);
    text->canvasAlpha = 0.5f;
    const TextMesh mesh = TextLayout::Layout(*text);
    ASSERT_EQ(mesh.quads.size(), 4u);
    EXPECT_GE(mesh.bounds.xMin(), -150.0f);
    EXPECT_LE(mesh.bounds.xMax(), 150.0f);
    EXPECT_GE(mesh.bounds.yMin(), -40.0f);
    EXPECT_LE(mesh.bounds.yMax(), 40.0f);
    EXPECT_NEAR(mesh.bounds.center().x, 0.0f, 4.0f);
    EXPECT_EQ(mesh.quads[3].color, Color(1, 1, 0, 0.5f));

    // On a canvas scaled by two, glyphs are rasterised twice as large for the same rectangle.
    const TextMesh sharp = TextLayout::Layout(*text, 2.0f);
    ASSERT_EQ(sharp.quads.size(), 4u);
    const GlyphQuad &one = mesh.quads[3], &two = sharp.quads[3];
    EXPECT_NEAR(two.rect.width, one.rect.width, 1.0f);
    EXPECT_NEAR((two.uvMax.x - two.uvMin.x) / (one.uvMax.x - one.uvMin.x), 2.0f, 0.25f);
}

}  // namespace
