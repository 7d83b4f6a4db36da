// The shipped texts as a player sees them: every character of every language is drawn by one of
// the game's fonts, and one screen text drawn offscreen in each of the ten languages lands inside
// its rectangle. The pictures are written to screens/ in the test's working folder (the build's
// tests folder) for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "engine/input/Utf8.h"
#include "engine/localization/LocalizationSystem.h"
#include "engine/render/ImageFile.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedStrings.h"
#include "support/GlOffscreen.h"
#include "support/ShippedData.h"

namespace Pellucor::Quarnvane::Localization {
namespace {

using Engine::LocalizationSystem;

// The characters a text shows: rich-text tags and line breaks taken out.
std::u32string ShownCharacters(const std::string& text) {
    static const std::regex tag(R"(</?[a-z]+(=[^>]*)?>)");
    std::u32string out;
    for (char32_t c : Engine::Utf8::Decode(std::regex_replace(text, tag, "")))
        if (c >= U' ') out.push_back(c);
    return out;
}

TEST(ShippedTableFonts, EveryCharacterOfEveryLanguageHasAGlyph) {
    Engine::FontLibrary& fonts = Engine::FontLibrary::Default();
    ASSERT_TRUE(fonts.hasFonts()) << "the game's fonts are not installed";
    LocalizationSystem::Reset();
    LocalizationSystem::Load(TestSupport::DataDir() + "/localization");
    const auto& data = LocalizationSystem::Database().data();
    int missing = 0;
    for (const auto& entry : data.entries)
        for (std::size_t l = 0; l < data.locales.size(); ++l)
            for (char32_t c : ShownCharacters(entry.texts[l]))
                if (fonts.FamilyFor(c) < 0 && ++missing <= 10)
                    ADD_FAILURE() << data.locales[l].code << " entry " << entry.key << ": U+" << std::hex
                                  << static_cast<unsigned>(c) << " has no glyph";
    EXPECT_EQ(missing, 0);
    LocalizationSystem::Reset();
}

class GlLocalizedTextTest : public TestSupport::GlOffscreenTest {
protected:
    GlLocalizedTextTest() : GlOffscreenTest(540, 160) {}
    void SetUp() override {
        GlOffscreenTest::SetUp();
        LocalizationSystem::Reset();
        LocalizationSystem::Load(TestSupport::DataDir() + "/localization");
    }
    void TearDown() override {
        GlOffscreenTest::TearDown();
        LocalizationSystem::Reset();
    }
};

// The boot's first loading message, centred in a 500 x 120 rectangle, in every language.
TEST_F(GlLocalizedTextTest, TheLoadingMessageIsDrawnInsideItsRectangleInEveryLanguage) {
    std::filesystem::create_directories("screens");
    const auto& locales = LocalizationSystem::AvailableLocales();
    ASSERT_EQ(locales.size(), 10u);
    for (const auto& locale : locales) {
        SCOPED_TRACE(locale.code);
        ASSERT_TRUE(LocalizationSystem::SetSelectedLocale(locale.code));
        const std::string message = LocalizedStrings::Bootstrap::LOADINGMESSAGE_1();
        for (char32_t c : ShownCharacters(message)) EXPECT_GE(Engine::FontLibrary::Default().FamilyFor(c), 0);

        Engine::RectTransform* canvas = Engine::RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<Engine::Canvas>();
        Engine::RectTransform* rt = Engine::RectTransform::Create("Message", canvas);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({500, 120});
        rt->SetAnchoredPosition({20, 20});
        auto* text = rt->gameObject()->AddComponent<Engine::Text>();
        text->fontSize = 34;
        text->alignment = Engine::TextAnchor::MiddleCenter;
        text->SetText(message);

        auto px = Frame();
        int inside = 0, outside = 0;
        ForEach(px, [&](int x, int y, Engine::Color32 c) {
            if (c.r < 8 && c.g < 8 && c.b < 8) return;
            const bool in = x >= 20 && x < 520 && y >= 20 && y < 140;
            ++(in ? inside : outside);
        });
        EXPECT_GT(inside, 400) << message;
        EXPECT_EQ(outside, 0) << message;
        for (auto& c : px) c.a = 255;
        EXPECT_TRUE(Engine::WritePng("screens/loading_message_" + locale.code + ".png", px, width_, height_));
        Engine::DestroyImmediate(canvas->gameObject());
    }
}

}  // namespace
}  // namespace Pellucor::Quarnvane::Localization
