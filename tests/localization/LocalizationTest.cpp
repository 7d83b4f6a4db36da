// The shipped string table and the game's accessors, enum texts and number formats over it.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "engine/localization/LocalizationSystem.h"
#include "engine/localization/LocalizedCaption.h"
#include "localization/LocalizationFunctions.h"
#include "localization/LocalizationIds.h"
#include "localization/LocalizationStartup.h"
#include "localization/LocalizedStrings.h"
#include "support/LogCapture.h"
#include "support/ShippedData.h"

namespace Pellucor::Quarnvane::Localization {
namespace {

using Engine::LocalizationSystem;

// LocalizationSystem is static state shared by all tests in the process, so each test starts from
// a reset system with the shipped table and English selected, and resets it again afterwards.
class ShippedTable : public ::testing::Test {
protected:
    void SetUp() override {
        LocalizationSystem::Reset();
        LocalizationSystem::Load(TestSupport::DataDir() + "/localization");
        LocalizationSystem::SetSelectedLocale("en");
    }
    void TearDown() override { LocalizationSystem::Reset(); }
};

// A multiset ignores order but keeps counts. A translation may turn {0} of {1} into {1} von {0}
// and still match, while one that uses {0} twice instead of once does not.
std::multiset<std::string> Matches(const std::string& text, const std::regex& re) {
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

// Every entry in every language, with the English text's placeholders and rich-text tags, and
// every placeholder filled when the accessor's arguments are given.
TEST_F(ShippedTable, EveryLanguageHasEveryEntryWithItsPlaceholdersAndTags) {
    const Engine::StringDatabase& db = LocalizationSystem::Database();
    const auto& data = db.data();
    // The exact counts are part of the test: adding or removing an entry or a language means
    // changing them here.
    ASSERT_EQ(data.entries.size(), 688u);
    ASSERT_EQ(data.locales.size(), 10u);
    const std::regex placeholder(R"(\{\w+\})");
    // Matches lower-case tags with an optional value, such as <b>, </b> or <color=red>.
    const std::regex tag(R"(</?[a-z]+(=[^>]*)?>)");
    for (std::size_t e = 0; e < data.entries.size(); ++e) {
        const auto& entry = data.entries[e];
        // The first text of each entry serves as the reference, so English has to stay the first
        // locale in the table.
        const std::string& english = entry.texts[0];
        std::vector<Engine::NamedLocArg> args;
        std::vector<std::string> values;
        // The marks around each name make its value recognisable in the result: «p1» cannot be
        // mistaken for plain text or for part of «p10». The list is completed before the arguments
        // are built, so its strings no longer move if an argument refers to them.
        for (const auto& p : entry.params) values.push_back("«" + p + "»");
        for (std::size_t i = 0; i < entry.params.size(); ++i) {
            const std::string& p = entry.params[i];
            // A two-character parameter such as p0 stands for the placeholder {0}, so its leading
            // p is dropped. Longer names are passed as they are.
            const bool positional = p.size() == 2 && p[0] == 'p';
            args.push_back({positional ? std::string_view(p).substr(1) : std::string_view(p), values[i]});
        }
        for (std::size_t l = 0; l < data.locales.size(); ++l) {
            const std::string& text = entry.texts[l];
            const std::string where = entry.key + " in " + data.locales[l].code;
            // An empty text ends the test at once, unlike the checks below, which report and go on
            // to the next text.
            ASSERT_FALSE(text.empty()) << where << " has no text";
            EXPECT_EQ(Matches(text, placeholder), Matches(english, placeholder)) << where;
            EXPECT_EQ(Matches(text, tag), Matches(english, tag)) << where;
            int depth = 0;
            // An opening tag adds one and a closing tag takes one away, so <b>x</b> gives 0. Only
            // the sum is checked, because Matches returns the tags sorted rather than in text
            // order.
            for (const auto& t : Matches(text, tag)) depth += t[1] == '/' ? -1 : 1;
            EXPECT_EQ(depth, 0) << where << ": unbalanced tags";
            // The language is passed by index, so this loop does not depend on the selected
            // locale.
            const std::string shown = db.Get(entry.id, static_cast<int>(l), args);
            for (const auto& v : values)
                EXPECT_NE(shown.find(v), std::string::npos) << where << ": " << shown;
        }
    }
}

// Compares two ways of getting a text: an accessor returns a string that stays as it was, while an
// enabled caption follows each switch without being touched again.
TEST_F(ShippedTable, SwitchingLocaleChangesLaterTextsOnly) {
    Engine::LocalizedCaption caption;
    // The variable is named 0 after the positional placeholder, and its value 2 matches the LAP(2)
    // that the caption is compared with below.
    caption.SetEntry(LocalizationIds::FinishLine::LAP);
    caption.SetVariable("0", 2);
    caption.OnEnable();

    const std::string english = LocalizedStrings::Bootstrap::LOADINGMESSAGE_1();
    std::map<std::string, std::string> seen;
    for (const char* code : {"de", "ja", "ru"}) {
        ASSERT_TRUE(LocalizationSystem::SetSelectedLocale(code));
        const std::string text = LocalizedStrings::Bootstrap::LOADINGMESSAGE_1();
        EXPECT_NE(text, english) << code;
        EXPECT_EQ(caption.renderedText(), LocalizedStrings::FinishLine::LAP(2)) << code;
        seen[code] = text;
    }
    // This string was fetched before the first switch and must still be the English one.
    EXPECT_EQ(english, "Warming up the engines...");
    EXPECT_EQ(seen.size(), 3u);
    // Russian was the last locale in the loop, so the caption is left with the Russian text.
    EXPECT_EQ(caption.renderedText(), "КРУГ 2");
    caption.OnDisable();
}

// 1234567, -42 and 35 % as N0, with sign and P0, in six locales.
TEST_F(ShippedTable, NumbersFollowTheLocale) {
    struct Case {
        const char* code;
        const char* grouped;
        const char* negative;
        const char* percent;
    };
    // The separators look alike but differ: French groups digits with the narrow no-break space
    // U+202F, Swedish and Russian with U+00A0, and Swedish writes the minus as U+2212. They are
    // escaped to keep the difference visible.
    const Case cases[] = {
        {"en", "1,234,567", "-42", "35%"},
        {"de", "1.234.567", "-42", "35\u00A0%"},
        {"fr", "1\u202F234\u202F567", "-42", "35\u00A0%"},
        {"sv", "1\u00A0234\u00A0567", "\u221242", "35\u00A0%"},
        {"ru", "1\u00A0234\u00A0567", "-42", "35\u00A0%"},
        {"ja", "1,234,567", "-42", "35%"},
    };
    for (const Case& c : cases) {
        LocalizationSystem::SetSelectedLocale(c.code);
        EXPECT_EQ(LocalizationFunctions::FormatNumber(1234567), c.grouped) << c.code;
        // The signed form only adds a plus to positive numbers. A negative number keeps its
        // locale's own minus, and zero gets no sign.
        EXPECT_EQ(LocalizationFunctions::FormatNumberWithSign(1234567), std::string("+") + c.grouped)
            << c.code;
        EXPECT_EQ(LocalizationFunctions::FormatNumberWithSign(-42), c.negative) << c.code;
        EXPECT_EQ(LocalizationFunctions::FormatNumberWithSign(0), "0") << c.code;
        // The argument is in whole percent: 35 means 35 %, not 0.35.
        EXPECT_EQ(LocalizationFunctions::FormatPercentage(35), c.percent) << c.code;
    }
}

TEST_F(ShippedTable, EnumTextsAndKeyIds) {
    // For zone value 8 the name falls back to the number itself, and the longer text is built
    // around that.
    EXPECT_EQ(LocalizationFunctions::ZoneName(static_cast<Zone>(8)), "8");
    EXPECT_EQ(LocalizationFunctions::GetFoundInZoneTranslated(static_cast<Zone>(8)), "Found in 8 or later");
    // The id lookup treats an unusual value differently from the name lookup: -1 gives the id of
    // USA.
    EXPECT_EQ(LocalizationFunctions::ZoneId(static_cast<Zone>(-1)), LocalizationIds::Zones::USA);
    EXPECT_EQ(LocalizationFunctions::ZoneId(Zone::Japan), LocalizationIds::Zones::JAPAN);
    EXPECT_EQ(LocalizationFunctions::GetCarAttributeName(GarageMenuAttributeType::Traction),
              LocalizationFunctions::GetCarAttributeName(CarAttributeType::Traction));
    // For the same value 6 the name lookup returns an empty text while the id lookup throws, so
    // callers of the id form need a valid attribute.
    EXPECT_EQ(LocalizationFunctions::GetCarAttributeName(static_cast<CarAttributeType>(6)), "");
    EXPECT_THROW(LocalizationFunctions::GetCarAttributeId(static_cast<CarAttributeType>(6)),
                 std::out_of_range);
    EXPECT_EQ(LocalizationFunctions::ControlTypeName(PlayerProfileRecords::ControlType::Default), "Default");
    LocalizationSystem::SetSelectedLocale("de");
    EXPECT_EQ(LocalizationFunctions::ControlTypeName(PlayerProfileRecords::ControlType::VirtualJoystick),
              "Wischlenkung");
    EXPECT_EQ(LocalizationFunctions::RarityName(Rarity::Epic), "Episch");
    // Two tables both have an entry called CLAIM; their ids must stay apart.
    EXPECT_NE(LocalizationIds::GenericPopup::CLAIM, LocalizationIds::MainMenu::CLAIM);

    // This caption is never enabled, yet it gives its text on request. It is used twice to show
    // that a second category replaces the first entry.
    Engine::LocalizedCaption caption;
    LocalizationFunctions::LocalizeOfferCategory(caption, OfferCategory::StartPackage);
    EXPECT_EQ(caption.entry(), LocalizationIds::StoreMenu::GET_THAT_GOLD);
    LocalizationFunctions::LocalizeOfferCategory(caption, OfferCategory::JapanOffer);
    EXPECT_EQ(caption.entry(), LocalizationIds::ZoneOffers::TITLE);
    // The title has a zone in it, so the helper must set the variable as well as the entry.
    EXPECT_EQ(caption.renderedText(), "Angebot: Japan");
}

TEST_F(ShippedTable, UnknownSavedLanguageKeepsTheSelectedOneWithAWarning) {
    // German rather than the fixture's English is selected first, so keeping the selection can be
    // told apart from falling back to English.
    LocalizationSystem::SetSelectedLocale("de");
    TestSupport::LogCapture log;
    LocalizationStartup::ApplySavedLanguage("xx");
    EXPECT_EQ(LocalizationSystem::SelectedLocale()->code, "de");
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "'xx'"));
    // A rejected code must not block a later valid one.
    LocalizationStartup::ApplySavedLanguage("sv");
    EXPECT_EQ(LocalizedStrings::Settings::LANGUAGE(), "Språk");
}

}  // namespace
}  // namespace Pellucor::Quarnvane::Localization
