// Saved records read member by member: the fixtures in fixtures/ hold one record each, damaged in
// the ways players' files were found damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "engine/serialization/Json.h"
#include "profile/records/PlayerProfileStorageObject.h"
#include "profile/records/UserSettingsStorageObject.h"
#include "profile/storage/StorageTestSupport.h"

namespace Pellucor::Quarnvane {
namespace {

using Status = StorageObjectBase::LoadStatus;

class RecordRepairTest : public StorageTests::StorageWorld {
protected:
    // A file that cannot be opened comes back as empty text, not as an error, so a mistyped
    // fixture name shows up as an unexpected load result.
    static std::string Fixture(const std::string& name) {
        return ReadFile(std::filesystem::path(QV_TESTS_DIR) / "profile/records/fixtures" / name);
    }
    // Copies the fixture into the save folder under the record's real name before loading. Loading
    // a damaged file moves it aside and rewrites it, so working on a copy keeps the fixture itself
    // unchanged.
    std::unique_ptr<PlayerProfileStorageObject> LoadFixture(const std::string& name, Status& status) {
        WriteFile(File("ProfileData.json"), Fixture(name));
        return PlayerProfileStorageObject::LoadFrom(File("ProfileData.json").string(), &status);
    }
    // Counts matches instead of only looking for one, so a member reported twice fails the test
    // just as a silent repair does. The log collects entries for the whole test, including those
    // of earlier loads.
    int Warnings(const std::string& part) const {
        int n = 0;
        for (const auto& entry : log)
            if (entry.type == Engine::LogType::Warning && entry.message.find(part) != std::string::npos) ++n;
        return n;
    }
};

// Two repairs are told apart here. A number of the right kind but out of range moves to the
// nearest limit, while a value of the wrong kind or an unknown name gives way to the member's
// default.
TEST_F(RecordRepairTest, BadMembersTakeTheirDefaultOrNearestValueAndTheRestOfTheRecordIsKept) {
    Status status{};
    auto loaded = LoadFixture("ProfileData.bad-members.json", status);
    EXPECT_EQ(status, Status::Repaired);
    const ProfileData& data = *loaded->value;
    // The damaged members.
    EXPECT_EQ(data.inventory.wallet.gold, 0) << "wrong type: default";
    EXPECT_EQ(data.inventory.wallet.gems, 0) << "negative balance: nearest valid";
    EXPECT_EQ(data.totalCoinsEarned, std::numeric_limits<int>::max()) << "beyond int: nearest valid";
    EXPECT_EQ(data.winStreak, 0) << "NaN in an integer: default";
    EXPECT_EQ(data.lastPlayedZone, Zone::NewZealand) << "unknown enum name: default";
    // List elements are repaired one by one: the bad second entry becomes 0, while the 120 before
    // it and the length of two are kept. The warning therefore names the element, with its index,
    // and not the whole list.
    EXPECT_EQ(data.trophyCountPerZone, (std::vector<int>{120, 0}));
    // Everything else as saved.
    EXPECT_EQ(data.inventory.wallet.podiumPoints, 7);
    ASSERT_EQ(data.inventory.carsData.size(), 1u);
    EXPECT_EQ(data.inventory.carsData[0].level, 2);
    EXPECT_EQ(data.unlockedZone, Zone::Japan);
    EXPECT_EQ(data.totalRacesFinished, 37);
    EXPECT_EQ(data.playerProgression.totalXp, 2400);
    EXPECT_TRUE(loaded->needsUpload);

    for (const char* member :
         {"value.inventory.wallet.gold", "value.inventory.wallet.gems", "value.totalCoinsEarned",
          "value.winStreak", "value.lastPlayedZone", "value.trophyCountPerZone[1]"})
        EXPECT_EQ(Warnings(std::string("member '") + member + "'"), 1) << member;

    // The file as found is kept once; the repaired record took its place and loads cleanly.
    EXPECT_EQ(ReadFile(File("ProfileData.json.corrupt")), Fixture("ProfileData.bad-members.json"));
    // Loading the same path again shows that the repair reached the disk. Had it been made in
    // memory only, this load would meet the same damage and report Repaired once more.
    Status again{};
    auto reloaded = PlayerProfileStorageObject::LoadFrom(File("ProfileData.json").string(), &again);
    EXPECT_EQ(again, Status::Loaded);
    EXPECT_EQ(reloaded->value->totalRacesFinished, 37);
    EXPECT_EQ(reloaded->value->totalCoinsEarned, std::numeric_limits<int>::max());
    EXPECT_FALSE(std::filesystem::exists(File("ProfileData.json.corrupt.2")));
}

TEST_F(RecordRepairTest, OnlyAnUnreadableEnvelopeOrBodyStartsANewRecord) {
    struct Case {
        const char* what;
        std::string text;
        Status status;
    };
    // In the second row only the id has the wrong type, so winStreak stays 3 and the id falls back
    // to 0. In the last two rows value is a list or absent, which leaves no members to repair.
    const std::vector<Case> cases = {
        {"a good record", Fixture("ProfileData.good.json"), Status::Loaded},
        {"a bad envelope member", R"({"value": {"winStreak": 3}, "id": "seven"})", Status::Repaired},
        {"a body that is not an object", R"({"value": [1, 2], "id": 3})", Status::Corrupt},
        {"no body", R"({"id": 3, "needsUpload": true})", Status::Corrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy left by the row before would satisfy the check for a kept file at the end of the
        // loop, even if this row had kept nothing.
        std::filesystem::remove(File("ProfileData.json.corrupt"));
        WriteFile(File("ProfileData.json"), c.text);
        Status status{};
        auto loaded = PlayerProfileStorageObject::LoadFrom(File("ProfileData.json").string(), &status);
        EXPECT_EQ(status, c.status);
        if (c.status == Status::Corrupt) {
            EXPECT_EQ(loaded->value->playerProgression.level, 1) << "the new player's record";
            // A corrupt file is moved away and nothing is written in its place until the next
            // save, whereas a repaired record is written back at once.
            EXPECT_FALSE(std::filesystem::exists(File("ProfileData.json")));
        } else if (c.status == Status::Repaired) {
            EXPECT_EQ(loaded->value->winStreak, 3);
            EXPECT_EQ(loaded->id, 0);
        }
        EXPECT_EQ(std::filesystem::exists(File("ProfileData.json.corrupt")), c.status != Status::Loaded);
    }
}

TEST_F(RecordRepairTest, SettingsAreReadMemberByMemberToo) {
    UserSettingsStorageObject saved;
    saved.value = std::make_unique<UserSettings>(UserSettings::DefaultSettings());
    saved.value->language = "de";
    // The damage is applied to a freshly serialized object instead of a fixture, so the test
    // follows the settings' own format and only the three members below are wrong.
    Engine::JsonValue json = Engine::JsonValue::parse(Engine::Json::ToPretty(saved));
    // 3.5 lies above the volume's upper limit and ends as 1.0, and the index of -2 below ends as
    // 0. The unknown control type has no nearest value, so it takes the default.
    json["value"]["audioSettings"]["sfxVolume"] = 3.5;
    json["value"]["controlSettings"]["controlType"] = "Telepathy";
    json["value"]["currentLineupIndex"] = -2;
    WriteFile(File("UserSettings.json"), json.dump(2));

    Status status{};
    auto loaded = UserSettingsStorageObject::LoadFrom(File("UserSettings.json").string(), &status);
    EXPECT_EQ(status, Status::Repaired);
    EXPECT_EQ(loaded->value->language, "de");
    EXPECT_EQ(loaded->value->audioSettings.sfxVolume, 1.0f);
    EXPECT_EQ(loaded->value->controlSettings.controlType, UserSettings::ControlType::Default);
    EXPECT_EQ(loaded->value->currentLineupIndex, 0);
    // Stops the test here if the optional is empty, since the next line dereferences it.
    ASSERT_TRUE(loaded->value->lineups.has_value());
    EXPECT_EQ(loaded->value->lineups->size(), 5u);
}

}  // namespace
}  // namespace Pellucor::Quarnvane
