/*
 * Checks how rich-text markup becomes styled runs and visible text, from single tags up to a label
 * that shows the result. Table-driven and generated inputs go straight to the parser, which needs
 * no scene; the label test uses the UI fixture. One rule runs through the cases: a recognised tag
 * vanishes from the text, while an unknown or malformed one stays as literal characters.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

const Color kWhite = Color::white();

TEST(RichTextTest, VisibleTextOfTheGamesMarkup) {
    struct Case {
        const char* markup;
        const char* visible;
        size_t runs;
    };
    // A sprite counts as a run but adds no visible text, so the first row has two runs. In the row
    // with three sprite tags, the last has no value and stays as text, giving two sprite runs and
    // one text run.
    const Case cases[] = {
        {"<sprite name=gems> 1,250", " 1,250", 2},
        {"<size=150%><color=#FECC33>3</color></size>/5", "3/5", 2},
        {"<mspace=0.6em>01</mspace><mspace=0.2em>:</mspace>", "01:", 2},
        {"<color=green><b>Saved.</b></color><color=white> at </color><i>x</i>", "Saved. at x", 3},
        {"a < b and c > d", "a < b and c > d", 1},  // not tags
        {"<u>under</u> <unknown=3>", "<u>under</u> <unknown=3>", 1},
        {"</color>plain</b>", "plain", 1},  // closers without openers are dropped
        {"<size=abc>x", "<size=abc>x", 1},  // a bad value keeps the text
        {"<sprite=2><sprite name=\"coins\"><sprite>", "<sprite>", 3},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        RichText r = RichText::Parse(c.markup, 40.0f, kWhite);
        EXPECT_EQ(r.visibleText, c.visible) << c.markup;
        EXPECT_EQ(r.runs.size(), c.runs) << c.markup;
    }
}

TEST(RichTextTest, RunsCarryNestedStyles) {
    // The closing b tag comes while i is still open inside it. Closing must end bold alone,
    // whatever the nesting order, so the last run stays italic.
    RichText r =
        RichText::Parse("{0} <color=#40F3FE><size=80%>+{2}</size></color> <b><i>go</b>!", 50.0f, kWhite);
    ASSERT_EQ(r.runs.size(), 5u);
    EXPECT_EQ(r.runs[0].text, "{0} ");
    EXPECT_EQ(r.runs[0].size, 50.0f);
    EXPECT_EQ(r.runs[1].text, "+{2}");
    // 80% of the base size 50.
    EXPECT_FLOAT_EQ(r.runs[1].size, 40.0f);
    EXPECT_NEAR(r.runs[1].color.r, 0x40 / 255.0f, 1e-6f);
    EXPECT_NEAR(r.runs[1].color.b, 0xFE / 255.0f, 1e-6f);
    EXPECT_EQ(r.runs[2].text, " ");
    EXPECT_EQ(r.runs[3].text, "go");
    EXPECT_TRUE(r.runs[3].bold && r.runs[3].italic);
    EXPECT_EQ(r.runs[4].text, "!");
    EXPECT_FALSE(r.runs[4].bold);
    EXPECT_TRUE(r.runs[4].italic) << "<i> is still open";

    // Half an em is 10 at the current size 20; taken from the base size 40 it would be 20. Closing
    // the inner 7px tag must bring back the outer advance, not clear it.
    RichText m = RichText::Parse("<size=20><mspace=0.5em>1<mspace=7px>2</mspace>3", 40.0f, kWhite);
    ASSERT_EQ(m.runs.size(), 3u);
    EXPECT_FLOAT_EQ(m.runs[0].monospace, 10.0f) << "em of the current size";
    EXPECT_FLOAT_EQ(m.runs[1].monospace, 7.0f);
    EXPECT_FLOAT_EQ(m.runs[2].monospace, 10.0f);

    RichText s = RichText::Parse("<size=150%><sprite name=trophy></size> -40", 20.0f, kWhite);
    ASSERT_EQ(s.runs.size(), 2u);
    EXPECT_EQ(s.runs[0].spriteName, "trophy");
    // Sprites take the size in force where they appear: 150% of 20.
    EXPECT_FLOAT_EQ(s.runs[0].size, 30.0f);
    RichText idx = RichText::Parse("<sprite=12>", 20.0f, kWhite);
    ASSERT_EQ(idx.runs.size(), 1u);
    EXPECT_EQ(idx.runs[0].spriteIndex, 12);
}

TEST(RichTextTest, ArbitraryMarkupNeverFailsAndOnlyRemovesText) {
    const char alphabet[] = "<>=/ \"'#%.-+0123456789abcdefgimnprsxzBCS";
    // A fixed seed makes every run try the same strings, so a failure can be repeated.
    unsigned seed = 12345;
    for (int n = 0; n < 3000; ++n) {
        std::string s;
        const int len = static_cast<int>(seed % 24);
        for (int i = 0; i < len; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The higher bits are used because the low bits of such a generator repeat after short
            // periods. The - 1 leaves out the string's terminating zero.
            s += alphabet[(seed >> 16) % (sizeof(alphabet) - 1)];
        }
        // Advances the seed even when the length was 0; otherwise the inner loop would never
        // change it and the remaining rounds would all test the empty string.
        seed = seed * 1103515245u + 12345u;
        RichText r;
        ASSERT_NO_THROW(r = RichText::Parse(s, 30.0f, kWhite)) << s;
        EXPECT_LE(r.visibleText.size(), s.size()) << s;
        std::string joined;
        for (const TextRun& run : r.runs) joined += run.text;
        // Runs must cover the visible text in order, with no gap or overlap.
        EXPECT_EQ(joined, r.visibleText) << s;
    }
}

TEST(RichTextTest, ColourValues) {
    struct Case {
        const char* value;
        bool ok;
        Color color;
    };
    // Short forms double each digit, so the 8 in #F008 becomes 0x88, and a missing alpha means
    // opaque. Quotes and letter case do not matter for names. Five digits, non-hex digits and
    // unlisted names are refused.
    const Case cases[] = {
        {"#FFF", true, {1, 1, 1, 1}},
        {"#F008", true, {1, 0, 0, 0x88 / 255.0f}},
        {"#A1D3DB", true, {0xA1 / 255.0f, 0xD3 / 255.0f, 0xDB / 255.0f, 1}},
        {"#00FF0080", true, {0, 1, 0, 0x80 / 255.0f}},
        {"\"red\"", true, {1, 0, 0, 1}},
        {"White", true, {1, 1, 1, 1}},
        {"#12345", false, {}},
        {"#GGGGGG", false, {}},
        {"chartreuse", false, {}},
    };
    for (const Case& c : cases) {
        Color out;
        ASSERT_EQ(RichText::ParseColor(c.value, out), c.ok) << c.value;
        // After a refusal the output colour is left unchecked.
        if (!c.ok) continue;
        EXPECT_NEAR(out.r, c.color.r, 1e-6f) << c.value;
        EXPECT_NEAR(out.g, c.color.g, 1e-6f) << c.value;
        EXPECT_NEAR(out.b, c.color.b, 1e-6f) << c.value;
        EXPECT_NEAR(out.a, c.color.a, 1e-6f) << c.value;
    }
}

class TextTest : public UITest::UIFixture {};

TEST_F(TextTest, LabelReparsesWhenItsTextOrStyleChanges) {
    Text* label = Box("Label", {0, 0}, {200, 50})->gameObject()->AddComponent<Text>();
    label->fontSize = 20;
    label->SetText("<b>3</b> laps");
    EXPECT_EQ(label->visibleText(), "3 laps");
    EXPECT_TRUE(label->runs()[0].bold);
    // A plain field write, with no call to announce it; the next read must still give the new
    // result.
    label->richText = false;
    EXPECT_EQ(label->visibleText(), "<b>3</b> laps");
    label->richText = true;
    label->color = Color::red();
    // Run 1 is the unstyled " laps", which takes its colour from the label.
    EXPECT_EQ(label->runs()[1].color, Color::red());
    // Estimated size: half the size per character, monospace advances, 1.2 lines.
    label->SetText("ab\n<mspace=15px>123</mspace>");
    // The first line is 2 * 10 = 20 wide and the second 3 * 15 = 45; the wider one counts. Two
    // lines of 20 * 1.2 give the height of 48.
    EXPECT_FLOAT_EQ(label->preferredSize().x, 45.0f);
    EXPECT_FLOAT_EQ(label->preferredSize().y, 48.0f);
}

}  // namespace
