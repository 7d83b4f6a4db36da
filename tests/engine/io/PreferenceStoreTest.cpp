/*
 * Checks that typed preferences survive a save and a reload, and that damaged or unusable files
 * never cost the player the old content. A store reads its file when it is created, keeps changes
 * in memory and writes them only on Save, so tests create a second store on the same path to see
 * what reached the disk. A file that cannot be used as a whole is moved aside with one logged
 * error, while a single bad value is skipped with a warning. The tests read these messages from
 * the log capture in the fixture.
 */
#include "engine/io/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/SaveFailures.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using Engine::Files;
using Engine::PreferenceStore;
using TestSupport::TempFolder;

namespace {

// Real files in a fresh folder; log messages recorded instead of printed.
class PreferenceStoreTest : public ::testing::Test {
protected:
    // Must stay the first member: errors and warnings below are references into it, and members
    // are initialised in the order of their declaration.
    TestSupport::LogCapture log;
    TempFolder tmp;
    // Built from tmp, which therefore has to be declared before it.
    std::filesystem::path file = tmp / "prefs.json";
    std::vector<std::string>& errors = log.errors;
    std::vector<std::string>& warnings = log.warnings;
};

}  // namespace

TEST_F(PreferenceStoreTest, TypedValuesSurviveSaveAndReload) {
    {
        // The block ends this store before the next one is created, so the values read below can
        // only come from the file.
        PreferenceStore prefs(file);
        prefs.SetInt("PlayerAge", 34);
        prefs.SetInt("Min", std::numeric_limits<int>::min());
        prefs.SetInt("Max", std::numeric_limits<int>::max());
        prefs.SetFloat("Volume", 0.1f);
        prefs.SetFloat("Whole", 2.0f);  // must stay a float, not turn into an int
        // JSON numbers cannot express NaN or infinity, so these two need a special form in the
        // file. One that the loader accepts is {"float": "NaN"}, as a test further down shows.
        prefs.SetFloat("NotANumber", std::numeric_limits<float>::quiet_NaN());
        prefs.SetFloat("Forever", -std::numeric_limits<float>::infinity());
        prefs.SetString("Name", "Ré \"quoted\"\n");
        prefs.SetString("Empty", "");
        EXPECT_FALSE(Files::Exists(file)) << "nothing is written before Save";
        ASSERT_TRUE(prefs.Save());
    }
    PreferenceStore prefs(file);
    EXPECT_EQ(prefs.GetInt("PlayerAge"), 34);
    EXPECT_EQ(prefs.GetInt("Min"), std::numeric_limits<int>::min());
    EXPECT_EQ(prefs.GetInt("Max"), std::numeric_limits<int>::max());
    EXPECT_EQ(prefs.GetFloat("Volume"), 0.1f);
    // The default of -1 shows a lost type: had 2.0 come back as an int, GetFloat would return the
    // default instead of 2.
    EXPECT_EQ(prefs.GetFloat("Whole", -1.0f), 2.0f);
    // NaN is not equal to itself, so EXPECT_EQ could not be used.
    EXPECT_TRUE(std::isnan(prefs.GetFloat("NotANumber")));
    EXPECT_EQ(prefs.GetFloat("Forever"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.GetString("Name"), "Ré \"quoted\"\n");
    EXPECT_TRUE(prefs.HasKey("Empty"));
    EXPECT_TRUE(log.messages.empty()) << "nothing is logged";
}

TEST_F(PreferenceStoreTest, ReadingAnotherTypeGivesTheDefault) {
    PreferenceStore prefs(file);
    prefs.SetInt("i", 7);
    prefs.SetFloat("f", 1.5f);
    prefs.SetString("s", "12");
    EXPECT_EQ(prefs.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("i", "d"), "d");
    EXPECT_EQ(prefs.GetInt("f", -1), -1);
    EXPECT_EQ(prefs.GetString("f", "d"), "d");
    // The text "12" is not converted to a number. A value is returned only for the type it was set
    // with.
    EXPECT_EQ(prefs.GetInt("s", -1), -1);
    EXPECT_EQ(prefs.GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetInt("missing", 5), 5);
    prefs.SetString("i", "now a string");  // a key changes type when set again
    EXPECT_EQ(prefs.GetInt("i", -1), -1);
    EXPECT_EQ(prefs.GetString("i"), "now a string");
}

TEST_F(PreferenceStoreTest, DeletesArePersisted) {
    {
        PreferenceStore prefs(file);
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.SetInt("c", 3);
        ASSERT_TRUE(prefs.Save());
        // Removing the key from memory is not enough. The next Save must write a file without it,
        // or the key would return with the next load.
        prefs.DeleteKey("a");
        EXPECT_FALSE(prefs.HasKey("a"));
        ASSERT_TRUE(prefs.Save());
    }
    {
        PreferenceStore prefs(file);
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(prefs.GetInt("b"), 2);
        prefs.DeleteAll();
        EXPECT_FALSE(prefs.HasKey("b"));
        ASSERT_TRUE(prefs.Save());
    }
    // The key c was never deleted by name, so its absence shows that DeleteAll was saved as well.
    EXPECT_FALSE(PreferenceStore(file).HasKey("c"));
}

TEST_F(PreferenceStoreTest, CorruptFileIsKeptAsideNotOverwritten) {
    // The list and the bare string are valid JSON, but the top level must be an object, so they
    // are treated like the broken texts. The empty file counts as corrupt too.
    const std::string bad[] = {"{\"PlayerAge\": 3", "not json at all", "[1, 2, 3]", "", "\"text\""};
    int round = 0;
    for (const std::string& content : bad) {
        SCOPED_TRACE(content);
        ++round;
        // One log capture serves all rounds, so it is emptied to let each round expect exactly one
        // error.
        errors.clear();
        ASSERT_TRUE(Files::WriteAllTextAtomic(file, content));
        PreferenceStore prefs(file);
        EXPECT_FALSE(prefs.HasKey("PlayerAge"));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("prefs.json"), std::string::npos);

        // Copies of earlier rounds stay in the folder, so the names go on: round 1 gives
        // prefs.json.corrupt, round 2 gives prefs.json.corrupt.2.
        std::string aside = file.string() + ".corrupt" + (round == 1 ? "" : "." + std::to_string(round));
        EXPECT_EQ(Files::ReadAllText(aside), content) << "earlier corrupt copies are never replaced";
        EXPECT_FALSE(Files::Exists(file));

        // After a failed load the store starts empty but works as usual, and Save creates a new
        // file under the old name.
        prefs.SetInt("PlayerAge", round);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(PreferenceStore(file).GetInt("PlayerAge"), round);
        Files::Delete(file);
    }
}

TEST_F(PreferenceStoreTest, UnusableValuesAreSkippedWithAWarning) {
    // The largest int is 2147483647, so 3000000000 and its negative do not fit, and 1e300 is too
    // big even for a float. The value of odd has the shape used for special floats, but its text
    // is not one of them.
    ASSERT_TRUE(Files::WriteAllTextAtomic(file, R"({
        "ok": 3, "negative": -4, "tooBig": 3000000000, "tooSmall": -3000000000, "huge": 1e300,
        "flag": true, "list": [1], "nothing": null, "object": {"a": 1}, "odd": {"float": "sometimes"},
        "nan": {"float": "NaN"}, "name": "x"
    })"));
    PreferenceStore prefs(file);
    EXPECT_EQ(prefs.GetInt("ok"), 3);
    EXPECT_EQ(prefs.GetInt("negative"), -4);
    EXPECT_TRUE(std::isnan(prefs.GetFloat("nan")));
    EXPECT_EQ(prefs.GetString("name"), "x");
    for (const char* key : {"tooBig", "tooSmall", "huge", "flag", "list", "nothing", "object", "odd"})
        EXPECT_FALSE(prefs.HasKey(key)) << key;
    // One warning for each of the eight keys listed above.
    EXPECT_EQ(warnings.size(), 8u);
    EXPECT_TRUE(errors.empty()) << "the file itself is fine";
    EXPECT_TRUE(Files::Exists(file));
}

TEST_F(PreferenceStoreTest, CurrentStoreAndStaticAccess) {
    auto store = std::make_shared<PreferenceStore>(file);
    PreferenceStore::SetCurrent(store);
    Engine::PlayerPrefs::SetInt("PlayerAge", 21);
    Engine::PlayerPrefs::SetString("Nick", "mud");
    EXPECT_EQ(store->GetInt("PlayerAge"), 21);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("Nick"), "mud");
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey("Nick"));
    ASSERT_TRUE(Engine::PlayerPrefs::Save());
    EXPECT_EQ(PreferenceStore(file).GetInt("PlayerAge"), 21);

    // Without an explicit store, the current one lives in the save folder.
    Files::SetSaveFolder(tmp / "saves");
    // Without a store set, Current makes one in the save folder, so that folder has to be set
    // first.
    PreferenceStore::SetCurrent(nullptr);
    EXPECT_EQ(PreferenceStore::Current().File(), tmp / "saves" / "prefs.json");
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("PlayerAge"));
    // The current store outlives this test and points into its temporary folder, so it is dropped
    // before the default folder comes back.
    PreferenceStore::SetCurrent(nullptr);
    Files::SetSaveFolder({});
}

TEST_F(PreferenceStoreTest, FilesTooLargeOrNotFilesAreKeptAsideLikeUnparsableOnes) {
    struct Case {
        const char* what;
        // Run at the start of each round rather than when the list is built, because all three
        // cases put something at the same path.
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"too large",
         [&] {
             // The wrapping {"k": " and "} adds 9 bytes to a value that already fills the limit.
             // The text is otherwise valid JSON, so only its size can be the reason for refusing
             // it.
             std::ofstream(file) << "{\"k\": \"" << std::string(PreferenceStore::kMaxFileBytes, 'x') << "\"}";
         }},
        {"a folder", [&] { std::filesystem::create_directory(file); }},
        {"a link to an endless device", [&] { std::filesystem::create_symlink("/dev/zero", file); }},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++round;
        errors.clear();
        c.make();
        PreferenceStore prefs(file);
        EXPECT_FALSE(prefs.HasKey("k"));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("kept aside"), std::string::npos) << errors[0];
        EXPECT_TRUE(
            Files::EntryExists(file.string() + ".corrupt" + (round == 1 ? "" : "." + std::to_string(round))));
        // EntryExists looks at the link itself, so a link left behind would be noticed whatever it
        // points to.
        EXPECT_FALSE(Files::EntryExists(file));
        prefs.SetInt("k", round);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(PreferenceStore(file).GetInt("k"), round);
        Files::Delete(file);
    }
}

TEST_F(PreferenceStoreTest, AFailedSaveIsLoggedOncePerStreakAndTriedAgainAtTheNextSave) {
    // The record of failing files is shared by the whole process, and a streak left by another
    // test could keep the first error out of the log.
    Engine::SaveFailures::Reset();
    PreferenceStore prefs(file);
    std::filesystem::create_directory(file);  // appears after the load: the write fails
    prefs.SetInt("k", 1);
    EXPECT_FALSE(prefs.Save());
    // The second failure belongs to the same streak, so it still returns false but logs nothing,
    // and the error count stays at 1.
    EXPECT_FALSE(prefs.Save());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Could not save preferences"), std::string::npos) << errors[0];
    std::filesystem::remove(file);
    // The value stayed in memory through both failures, so once the folder is gone the same Save
    // succeeds and ends the streak.
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(PreferenceStore(file).GetInt("k"), 1);
    EXPECT_FALSE(Engine::SaveFailures::IsFailing(file));
}
