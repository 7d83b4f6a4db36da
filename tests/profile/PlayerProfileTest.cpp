// Loading the profile's two records from the save folder: new players, older file names, damaged
// files; and the first-tutorial query.
#include "profile/PlayerProfile.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/serialization/Json.h"
#include "profile/RaceTutorialSteps.h"

namespace Pellucor::Quarnvane {
namespace {

namespace fs = std::filesystem;

class PlayerProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qv-profile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        Engine::Files::SetSaveFolder(root_.string());
        logId_ =
            Engine::Debug::Subscribe([this](const std::string& m, const std::string&, Engine::LogType t) {
                if (t == Engine::LogType::Error || t == Engine::LogType::Exception) errors.push_back(m);
            });
    }
    void TearDown() override {
        Engine::Debug::Unsubscribe(logId_);
        Engine::Files::SetSaveFolder({});
        fs::remove_all(root_);
    }

    fs::path File(const std::string& name) const { return root_ / name; }
    std::string Read(const std::string& name) const {
        std::ifstream in(File(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteText(const std::string& name, const std::string& text) const {
        std::ofstream(File(name)) << text;
    }
    // A saved progress record holding gold and a saved settings record holding a language.
    void WriteProfile(const std::string& name, int gold) const {
        PlayerProfileStorageObject object;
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

    std::vector<std::string> errors;

private:
    Engine::Runtime runtime_;  // applying the settings sets the engine's quality level
    fs::path root_;
    Engine::Debug::SubscriptionId logId_ = 0;
};

TEST_F(PlayerProfileTest, NewPlayerGetsDefaultRecordsSavedAtOnceAndEachStartCountsASession) {
    {
        PlayerProfile profile;
        profile.Load();
        EXPECT_EQ(profile.profileData()->currentSessionNumber, 1);
        EXPECT_TRUE(profile.profileDataObject->needsUpload);
        EXPECT_EQ(profile.profileData()->playerProgression.level, 1);
    }
    for (const char* name : {"ProfileData.json", "UserSettings.json"}) {
        Engine::JsonValue json = Engine::JsonValue::parse(Read(name));
        std::vector<std::string> keys;
        for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
        EXPECT_EQ(keys,
                  (std::vector<std::string>{"value", "id", "lastUpload", "lastDownload", "needsUpload"}))
            << name;
    }
    PlayerProfile secondStart;
    secondStart.Load();
    EXPECT_EQ(secondStart.profileData()->currentSessionNumber, 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlayerProfileTest, OldFileNamesAreMigratedUnmarkedAndDeleted) {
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
    EXPECT_EQ(Engine::JsonValue::parse(Read("UserSettings.json"))["needsUpload"], false);
}

TEST_F(PlayerProfileTest, NewFileWinsAndTheOldOneIsLeftAlone) {
    WriteProfile("ProfileData.json", 5);
    WriteProfile("player_profile.json", 999);
    const std::string oldText = Read("player_profile.json");
    PlayerProfile profile;
    profile.Load();
    EXPECT_EQ(profile.profileData()->inventory.wallet.gold, 5);
    EXPECT_EQ(Read("player_profile.json"), oldText);
}

TEST_F(PlayerProfileTest, AnUnreadableRecordIsKeptAsideAndStartsFromDefaultsWhileTheOtherLoads) {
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
    WriteProfile("ProfileData.json", 77);
    WriteText("UserSettings.json", "[1, 2");
    PlayerProfile other;
    other.Load();
    EXPECT_TRUE(fs::exists(File("UserSettings.json.corrupt")));
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(other.profileData()->inventory.wallet.gold, 77);
    EXPECT_EQ(other.userSettings()->language, UserSettings::DefaultSettings().language);
}

TEST(PlayerProfileTutorial, FirstTutorialStepCountsOnlyATrueEntryForTheFirstRace) {
    struct Case {
        const char* name;
        std::map<RaceTutorialSteps, bool> steps;
        bool expected;
    };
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
    PlayerProfile withoutRecord;
    withoutRecord.setProfileData(nullptr);
    EXPECT_FALSE(withoutRecord.HasCompletedFirstTutorialStep());
}

}  // namespace
}  // namespace Pellucor::Quarnvane
