/*
 * Checks the sheet of scripted races, in which a row holds a skill and an optional target place
 * for each of three bots. The fixture keeps one settings object and one pending result; Parse
 * fills the pending result, and ApplyData copies its races into the settings object. Rejected
 * sheets must leave no pending data and name the race and, for a bad place, the bot, both counted
 * from 0.
 */
#include "online/RemoteFixedRaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/RemoteEconomyTestSupport.h"

namespace Pellucor::Quarnvane {
namespace {

const std::string kHeader = "Bot 0 skill,Bot 0 place,Bot 1 skill,Bot 1 place,Bot 2 skill,Bot 2 place\n";

class RemoteFixedRacesTest : public EconomyTests::EconomyWorld {
protected:
    // Prepends the header, so callers pass data rows only. Returns null when the sheet is
    // rejected; otherwise the pointer leads into the pending data held by the fixture, so don't
    // use it after another Parse.
    const std::vector<RemoteFixedRaces::FixedRace>* Parse(const std::string& rows) {
        if (!races.ParseCSV(kHeader + rows, pending)) return nullptr;
        return &static_cast<const RemoteFixedRaces::PendingFixedRaceSettingsData&>(*pending).fixedRaces;
    }
    RemoteFixedRaces races;
    std::unique_ptr<AbstractRemoteEconomyObject::AbstractPendingData> pending;
};

TEST_F(RemoteFixedRacesTest, RowsGiveEachBotASkillAndEitherAllOrNoTargetPlaces) {
    // The last row covers the other spellings of a place: the number 4 reads as Fourth, and the
    // spaces around 2 are ignored.
    const auto* parsed = Parse("0.2,First,0.4,Second,0.6,Third\n0.3,,0.5,,0.7,\n0.1,4,0.1, 2 ,0.1,1\n\n");
    ASSERT_NE(parsed, nullptr);
    ASSERT_EQ(parsed->size(), 3u) << "the extra line feeds at the end are not races";
    using P = TargetPlacement;
    EXPECT_EQ((*parsed)[0].botSkills, (std::vector<float>{0.2f, 0.4f, 0.6f}));
    EXPECT_EQ((*parsed)[0].placements, (std::vector<P>{P::First, P::Second, P::Third}));
    EXPECT_EQ((*parsed)[1].placements, (std::vector<P>{P::None, P::None, P::None}));
    EXPECT_EQ((*parsed)[2].placements, (std::vector<P>{P::Fourth, P::Second, P::First}));

    races.settings.weights.driftMaxSpeedFactor = 0.9f;
    races.ApplyData(pending.get());
    // The parsed rows are read again after ApplyData, so applying must leave the pending data
    // intact.
    EXPECT_EQ(races.fixedRaces, *parsed);
    EXPECT_FLOAT_EQ(races.settings.weights.driftMaxSpeedFactor, 0.9f) << "the sheet never touches settings";
    EXPECT_FLOAT_EQ(races.GetBotSkill(1, 2), 0.7f);
    EXPECT_EQ(races.GetTargetPlacement(0, 1), P::Second);
    EXPECT_EQ(races.GetFixedRace(3), nullptr);
    // Asking for race 3 of three gives null without an error. The count is taken before the two
    // lookups below, so it says nothing about them.
    EXPECT_EQ(CountErrors(), 0);
    EXPECT_FLOAT_EQ(races.GetBotSkill(3, 0), 0.0f);
    EXPECT_EQ(races.GetTargetPlacement(0, 3), P::None);
}

TEST_F(RemoteFixedRacesTest, AnEmptySheetScriptsNoRaces) {
    const auto* parsed = Parse("");
    // A header without rows is a valid sheet: the result is an empty list, not the null of a
    // rejected sheet.
    ASSERT_NE(parsed, nullptr);
    EXPECT_TRUE(parsed->empty());
}

TEST_F(RemoteFixedRacesTest, RejectedSheetsNameTheRaceAndBot) {
    struct Case {
        const char* what;
        std::string rows;
        const char* message;
    };
    // Race indexes skip the header, so the second data row is race 1. A written None is a known
    // name but counts as no place, which breaks the all-or-none rule just as a blank does.
    const std::vector<Case> cases = {
        {"undefined number", "0.2,First,0.4,Second,0.6,Third\n0.2,1,0.4,7,0.6,3\n",
         "Invalid target position at race index 1, bot index 1: 7"},
        {"lower-case name", "0.2,first,0.4,Second,0.6,Third\n",
         "Invalid target position at race index 0, bot index 0: first"},
        {"unknown name", "0.2,First,0.4,Second,0.6,Last\n",
         "Invalid target position at race index 0, bot index 2: Last"},
        {"one place missing", "0.2,First,0.4,,0.6,Third\n",
         "Invalid race at index 0: if any bot has a target placement, all bots must also have one"},
        {"a written None among places", "0.2,First,0.4,None,0.6,Third\n",
         "Invalid race at index 0: if any bot has a target placement, all bots must also have one"},
    };
    for (const Case& c : cases) {
        ClearLog();
        EXPECT_EQ(Parse(c.rows), nullptr) << c.what;
        EXPECT_EQ(pending, nullptr) << c.what;
        EXPECT_TRUE(Logged(Engine::LogType::Error, c.message)) << c.what;
    }
}

TEST_F(RemoteFixedRacesTest, TheAuthoredTableMatchesItsSheet) {
    LoadFile("assets/economy/RemoteFixedRaces.json");
    auto* authored = Find<RemoteFixedRaces>("RemoteFixedRaces");
    ASSERT_NE(authored, nullptr);
    // Since an empty sheet is accepted, two empty tables would compare equal; this makes the
    // comparison below mean something.
    ASSERT_FALSE(authored->fixedRaces.empty());
    std::string sheet = EconomyTests::ReadText(EconomyTests::DataDir() + "/sheets/fixedraces.csv");
    // The sheet file brings its own header, so it goes straight to ParseCSV and not through Parse,
    // which would add a second one.
    ASSERT_TRUE(races.ParseCSV(sheet, pending));
    races.ApplyData(pending.get());
    EXPECT_EQ(races.fixedRaces, authored->fixedRaces);
    EXPECT_GT(authored->settings.rubberBanding.maxDistance, authored->settings.rubberBanding.minDistance);
}

}  // namespace
}  // namespace Pellucor::Quarnvane
