// Loading the profile's two records from the save folder: new players, older file names, damaged
// files; and the first-tutorial query.
#include "profile/PlayerProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/Files.h"
#include "engine/serialization/Json.h"
#include "profile/RaceTutorialSteps.h"
#include "support/TestWorld.h"

namespace Pellucor::Quarnvane {
namespace {

namespace fs = std::filesystem;

// Each test gets its own fixture object and so its own world. The errors member is a reference
// into world's log, which means world must stay declared before it, and clearing errors empties
// the log itself.
class PlayerProfileTest : public ::testing::Test {
protected:
    // A file of the save folder, once the saves asked for so far are on disk.
    fs::path File(const std::string& name) const { return world.File(name); }
    // Goes through File, so saves that are still under way reach the disk before the text is read.
    // A file that cannot be opened gives an empty string instead of a failure.
    std::string Read(const std::string& name) const {
        std::ifstream in(File(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Replaces any content the file already had and checks nothing, which lets a test plant broken
    // JSON. The temporary stream closes at the end of the statement, so the text is on disk before
    // a profile loads it.
    void WriteText(const std::string& name, const std::string& text) const {
        std::ofstream(File(name)) << text;
    }
    // A saved progress record holding gold and a saved settings record holding a language.
    void WriteProfile(const std::string& name, int gold) const {
        PlayerProfileStorageObject object;
        // Starting from the default record means that gold is the one value in which the saved
        // file differs from a new player's.
        object.value = std::make_unique<ProfileData>(ProfileData::DefaultProfile());
        object.value->inventory.wallet.gold = gold;
        object.Save(File(name).string(), false);
    }
    void WriteSettings(const std::string& name, const std::string& language) const {
        UserSettingsStorageObject object;
        object.value = std::make_unique<UserSettings>(UserSettings::DefaultSettings());
        object.value->language = language;
        object.Save(File(name).string(), false);
    }

    // A runtime (applying the settings sets the engine's quality level) and a save folder; no data.
    TestSupport::TestWorld world{
        {.tag = "qv-profile", .data = TestSupport::WorldOptions::Data::Empty, .hub = false}};
    std::vector<std::string>& errors = world.log.errors;
};

TEST_F(PlayerProfileTest, NewPlayerGetsDefaultRecordsSavedAtOnceAndEachStartCountsASession) {
    {
        // The inner scope destroys the first profile before the second one is made, so the second
        // start can learn the session count only from the save folder.
        PlayerProfile profile;
        profile.Load();
        EXPECT_EQ(profile.profileData()->currentSessionNumber, 1);
        EXPECT_TRUE(profile.profileDataObject->needsUpload);
        EXPECT_EQ(profile.profileData()->playerProgression.level, 1);
    }
    for (const char* name : {"ProfileData.json", "UserSettings.json"}) {
        // Both files wrap their record in the same five keys. The keys are collected in iteration
        // order and compared as a list, so a changed order fails as well as a missing or an extra
        // key.
        Engine::JsonValue json = Engine::JsonValue::parse(Read(name));
        std::vector<std::string> keys;
        for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
        EXPECT_EQ(keys,
                  (std::vector<std::string>{"value", "id", "lastUpload", "lastDownload", "needsUpload"}))
            << name;
    }
    PlayerProfile secondStart;
    secondStart.Load();
    // The first start saved a count of 1 and this one raises it to 2. Another 1 here would mean
    // that the first start's record was never written or never read.
    EXPECT_EQ(secondStart.profileData()->currentSessionNumber, 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlayerProfileTest, OldFileNamesAreMigratedUnmarkedAndDeleted) {
    // Only the old names exist at this point, so gold 321 and language fr show that the values
    // were carried over and not filled in from defaults.
    WriteProfile("player_profile.json", 321);
    WriteSettings("user_settings.json", "fr");
    PlayerProfile profile;
    profile.Load();

    EXPECT_EQ(profile.profileData()->inventory.wallet.gold, 321);
    EXPECT_EQ(profile.userSettings()->language, "fr");
    EXPECT_FALSE(fs::exists(File("player_profile.json")));
    EXPECT_FALSE(fs::exists(File("user_settings.json")));
    ASSERT_TRUE(fs::exists(File("ProfileData.json")));
    ASSERT_TRUE(fs::exists(File("UserSettings.json")));
    // The session count marks the progress; the migrated settings stay unmarked.
    EXPECT_TRUE(profile.profileDataObject->needsUpload);
    EXPECT_FALSE(profile.userSettingsObject->needsUpload);
    // Checks the saved text too, because the flag in memory does not tell what was written to the
    // new file.
    EXPECT_EQ(Engine::JsonValue::parse(Read("UserSettings.json"))["needsUpload"], false);
}

TEST_F(PlayerProfileTest, NewFileWinsAndTheOldOneIsLeftAlone) {
    WriteProfile("ProfileData.json", 5);
    WriteProfile("player_profile.json", 999);
    // Taken before Load, so the comparison at the end catches both a rewritten file and a deleted
    // one, which would read as empty.
    const std::string oldText = Read("player_profile.json");
    PlayerProfile profile;
    profile.Load();
    EXPECT_EQ(profile.profileData()->inventory.wallet.gold, 5);
    EXPECT_EQ(Read("player_profile.json"), oldText);
}

TEST_F(PlayerProfileTest, AnUnreadableRecordIsKeptAsideAndStartsFromDefaultsWhileTheOtherLoads) {
    // The text breaks off in the middle of an object, so parsing runs into the end of the input.
    WriteText("ProfileData.json", "{\"value\": {\"inventory\": ");
    WriteSettings("UserSettings.json", "de");
    PlayerProfile profile;
    profile.Load();
    EXPECT_TRUE(fs::exists(File("ProfileData.json.corrupt")));
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(profile.profileData()->inventory.wallet.gold,
              ProfileData::DefaultProfile().inventory.wallet.gold);
    EXPECT_EQ(profile.profileData()->currentSessionNumber, 1);
    EXPECT_EQ(profile.userSettings()->language, "de");

    // The other way round: damaged settings, readable progress.
    errors.clear();
    // Replaces the default record that the first profile put in place of the damaged one.
    WriteProfile("ProfileData.json", 77);
    WriteText("UserSettings.json", "[1, 2");
    PlayerProfile other;
    other.Load();
    EXPECT_TRUE(fs::exists(File("UserSettings.json.corrupt")));
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(other.profileData()->inventory.wallet.gold, 77);
    EXPECT_EQ(other.userSettings()->language, UserSettings::DefaultSettings().language);
}

TEST_F(PlayerProfileTest, AProgressFileThatCannotBeReadInAnyWayIsKeptAsideNotSavedOver) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    // Each case defeats reading in its own way: a folder has no text, the link never reaches an
    // end, and the last file is one byte over the size limit.
    const std::vector<Case> cases = {
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
        {"a link to an endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"too large to be a record",
         [](const fs::path& f) {
             // resize_file works only on an existing file, so an empty one is created first.
             std::ofstream(f).close();
             fs::resize_file(f, StorageObjectBase::kMaxRecordBytes + 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // File("") is the save folder itself. Emptying it removes the .corrupt entry of the case
        // before, which would otherwise make this case pass. For a link, remove_all deletes the
        // link and not its target.
        for (const auto& entry : fs::directory_iterator(File(""))) fs::remove_all(entry.path());
        errors.clear();
        WriteSettings("UserSettings.json", "de");
        c.make(File("ProfileData.json"));
        PlayerProfile profile;
        profile.Load();
        EXPECT_TRUE(Engine::Files::EntryExists(File("ProfileData.json.corrupt")));
        EXPECT_FALSE(errors.empty());
        EXPECT_EQ(profile.userSettings()->language, "de");
        // The new player's record went to a new file beside the kept one.
        EXPECT_TRUE(fs::is_regular_file(File("ProfileData.json")));
        EXPECT_EQ(Engine::JsonValue::parse(Read("ProfileData.json"))["value"]["currentSessionNumber"], 1);
    }
}

// The repair for players from before the finished-race and opened-pack counters.
TEST_F(PlayerProfileTest, OnlyRecordsSavedWithoutTheCountersGetTheOldPlayersCounts) {
    struct Case {
        const char* fixture;
        int counts;
    };
    for (const Case& c : {Case{"ProfileData.before-counters.json", 1000},
                          // Won a race and quit before leaving the finish screen: streaks, counts 0.
                          Case{"ProfileData.quit-on-finish-screen.json", 0}}) {
        SCOPED_TRACE(c.fixture);
        std::ifstream in(fs::path(QV_TESTS_DIR) / "profile/records/fixtures" / c.fixture);
        std::stringstream text;
        text << in.rdbuf();
        // Written once per fixture, outside the loop below, so the second start reads what the
        // first start saved and would show a repair that is applied again or too late.
        WriteText("ProfileData.json", text.str());
        for (int start = 1; start <= 2; ++start) {  // and again at the next start
            PlayerProfile profile;
            profile.Load();
            // Both fixtures have a win streak, so a streak alone must not trigger the repair: the
            // record that already holds counters of 0 keeps 0, and only the one without them gets
            // 1000.
            EXPECT_GT(profile.profileData()->longestWinStreak, 0);
            EXPECT_EQ(profile.profileData()->totalRacesFinished, c.counts) << "start " << start;
            EXPECT_EQ(profile.profileData()->totalCardPacksOpened, c.counts) << "start " << start;
        }
    }
}

// Needs no world or save folder: the query looks only at the record in memory, and Load is not
// called.
TEST(PlayerProfileTutorial, FirstTutorialStepCountsOnlyATrueEntryForTheFirstRace) {
    struct Case {
        const char* name;
        std::map<RaceTutorialSteps, bool> steps;
        bool expected;
    };
    // The second case has the right key with the value false, so finding the key is not enough;
    // the last has true values under other keys only.
    const Case cases[] = {
        {"new profile", {}, false},
        {"first race false", {{RaceTutorialSteps::your_first_race, false}}, false},
        {"first race true", {{RaceTutorialSteps::your_first_race, true}}, true},
        {"only other steps",
         {{RaceTutorialSteps::introduction, true}, {RaceTutorialSteps::joker_lane, true}},
         false},
    };
    for (const Case& c : cases) {
        PlayerProfile profile;
        profile.profileData()->completedLooseTutorialSteps = c.steps;
        EXPECT_EQ(profile.HasCompletedFirstTutorialStep(), c.expected) << c.name;
    }
    // With no record at all the query must answer false and not follow the null pointer.
    PlayerProfile withoutRecord;
    withoutRecord.setProfileData(nullptr);
    EXPECT_FALSE(withoutRecord.HasCompletedFirstTutorialStep());
}

}  // namespace
}  // namespace Pellucor::Quarnvane
