// The string-table package over a small table of its own: fallback, placeholders, bad files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/localization/LocalizationSystem.h"
#include "engine/localization/LocalizedCaption.h"
#include "engine/localization/StringDatabase.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using namespace TestSupport;

// Opening the stream truncates an existing file, which lets a case replace one of the good files.
// The temporary stream closes at the end of the statement, so the text is on disk before a loader
// reads it, and binary mode keeps the line ends as plain \n.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Two locales, three entries; German leaves GREETING out.
struct SmallTable {
    TempFolder folder{"qv-strings"};
    SmallTable() {
        Write(folder / "locales.txt", "en English (en)\nde Deutsch (de)\n");
        // An entry line holds a numeric id, then table and entry joined by a dot, then further
        // words. The tests look entries up by that id, or by a path with a slash such as
        // Offer/TITLE.
        Write(folder / "entries.txt", "11 Menu.GREETING\n12 Menu.LAPS p0 p1\n13 Offer.TITLE zoneName\n");
        // The doubled backslash puts a literal backslash and n into the file. Turning them into a
        // line break is the loader's work, and the fallback test checks it.
        Write(folder / "en.txt",
              "[Menu]\nGREETING = Hello\\nthere\nLAPS = Lap {0} of {1}\n[Offer]\nTITLE = {zoneName} offer\n");
        Write(folder / "de.txt", "[Menu]\nLAPS = Runde {0} von {1}\n[Offer]\nTITLE = Angebot: {zoneName}\n");
    }
    std::string Path() const { return folder.Path().string(); }
};

TEST(StringTable, FallsBackToEnglishAndFillsPlaceholdersByName) {
    SmallTable table;
    Engine::StringDatabase db(Engine::ReadStringTable(table.Path()));
    // The index follows the order of locales.txt: en is 0 and de is 1.
    const int de = db.LocaleIndex("de");
    ASSERT_EQ(de, 1);
    EXPECT_EQ(db.Get(11, de), "Hello\nthere");  // missing in German: the English text
    const Engine::NamedLocArg laps[] = {{"0", 2}, {"1", 3}};
    EXPECT_EQ(db.Get(12, de, laps), "Runde 2 von 3");
    const Engine::NamedLocArg zone[] = {{"zoneName", "Japan"}};
    EXPECT_EQ(db.Get("Offer/TITLE", 0, zone), "Japan offer");
    // Created just before the unknown id is asked for, so the single expected warning belongs to
    // that lookup.
    LogCapture log;
    EXPECT_EQ(db.Get(99, 0), "[missing: 99]");
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
}

TEST(StringTable, MissingArgumentStaysVisibleWithAWarning) {
    SmallTable table;
    Engine::StringDatabase db(Engine::ReadStringTable(table.Path()));
    LogCapture log;
    const Engine::NamedLocArg one[] = {{"0", 7}};
    // One missing argument doesn't spoil the rest: {0} is still filled with 7 while {1} stays as
    // written. The warning has to name both the entry and the placeholder.
    EXPECT_EQ(db.Get(12, 0, one), "Lap 7 of {1}");
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Menu/LAPS"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "{1}"));
}

// Each malformed file stops the load with the file, the line and the entry in the message.
TEST(StringTable, MalformedFilesNameFileLineAndEntry) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"de.txt", "[Menu]\nLAPS Runde\n", "de.txt:2: entry Menu/LAPS: expected ENTRY = text"},
        {"de.txt", "[Menu]\n\nNOPE = x\n", "de.txt:3: entry Menu/NOPE: no such entry"},
        {"de.txt", "[Menu]\nLAPS = a {0}\nLAPS = b {0}\n",
         "de.txt:3: entry Menu/LAPS: the entry's text is also on line 2"},
        {"de.txt", "[Menu]\nLAPS = Runde {0 von {1}\n", "de.txt:2: entry Menu/LAPS: malformed placeholder"},
        {"de.txt", "[Menu]\nLAPS = Runde \\t\n", "de.txt:2: entry Menu/LAPS: unknown escape"},
        {"entries.txt", "11 Menu.GREETING\n11 Menu.OTHER\n",
         "entries.txt:2: entry Menu.OTHER: the key id is also used on line 1"},
        {"entries.txt", "x1 Menu.GREETING\n", "entries.txt:1: entry Menu.GREETING: the key id 'x1'"},
    };
    for (const Case& c : cases) {
        // A fresh table per case leaves the other files valid, so the error can come only from the
        // file replaced next.
        SmallTable table;
        Write(table.folder / c.file, c.text);
        try {
            Engine::StringDatabase db(Engine::ReadStringTable(table.Path()));
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const Engine::StringTableError& e) {
            // The expected text may sit anywhere in the message. An exception of another type
            // isn't caught here and fails the test.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(StringTable, CaptionRendersOnLocaleChangeWhileEnabled) {
    SmallTable table;
    // The localization state is static and outlives a test, so it is reset at both ends. The reset
    // here also covers an earlier test that returned early from a failed ASSERT.
    Engine::LocalizationSystem::Reset();
    Engine::LocalizationSystem::Load(table.Path());
    ASSERT_TRUE(Engine::LocalizationSystem::InitializationOperation()->isDone());
    Engine::LocalizationSystem::SetSelectedLocale("en");

    Engine::LocalizedCaption caption;
    caption.SetEntry(13);
    caption.SetVariable("zoneName", "Spain");
    caption.SetVariable("zoneName", "Japan");  // replaces
    // The entry and variables are set before enabling, so the first rendering already has all it
    // needs.
    caption.OnEnable();
    EXPECT_EQ(caption.renderedText(), "Japan offer");
    const std::string before = Engine::LocalizedText(13, {{"zoneName", "Japan"}});
    // Nothing is called on the caption here: the locale change alone must render it again, with
    // the variable it kept. The string fetched earlier stays English.
    EXPECT_TRUE(Engine::LocalizationSystem::SetSelectedLocale("de"));
    EXPECT_EQ(caption.renderedText(), "Angebot: Japan");
    EXPECT_EQ(before, "Japan offer");
    // An unknown code returns false and leaves German selected.
    EXPECT_FALSE(Engine::LocalizationSystem::SetSelectedLocale("xx"));
    EXPECT_EQ(Engine::LocalizationSystem::SelectedLocale()->code, "de");

    caption.OnDisable();
    Engine::LocalizationSystem::SetSelectedLocale("en");
    EXPECT_EQ(caption.renderedText(), "Angebot: Japan");  // not subscribed while disabled
    Engine::LocalizationSystem::Reset();
}

}  // namespace
