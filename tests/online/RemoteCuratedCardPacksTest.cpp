/*
 * Tests the gem bonus table for curated card packs: how a CSV becomes rows of id, regular gems and
 * XP gems, and which row an opened pack reads. The sheet tests go in two steps, Parse for a
 * pending object and ApplyData to put it into the asset, and check that the asset is unchanged in
 * between. The lookup tests fill bonusGemsSettings by hand and ask for the gems of a regular or an
 * XP pack. The captured log is part of the expected result.
 */
#include "online/RemoteCuratedCardPacks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CardAndDealSheetsTestSupport.h"
#include "profile/records/ProfileData.h"

namespace Pellucor::Quarnvane {
namespace {

using SheetTests::LoadAuthored;
using SheetTests::ReadDataFile;

using Setting = RemoteCuratedCardPacks::BonusGemsSetting;
using Pending = RemoteCuratedCardPacks::PendingCuratedCardPacksData;

class RemoteCuratedCardPacksTest : public SheetTests::SheetTest {};

TEST_F(RemoteCuratedCardPacksTest, SheetsAreAcceptedOrRejectedWithTheirMessage) {
    struct Case {
        const char* name;
        const char* csv;
        std::vector<Setting> accepted;  // empty: rejected
        const char* error;
        const char* warning;
    };
    // The messages count data rows from 0, without the header: in the case of the negative gem
    // count, the row 2,0,-3 is entry 1.
    const Case cases[] = {
        {"plain rows in order", "id,regular,xp\n1,10,5\n2,0,3\n", {{"1", 10, 5}, {"2", 0, 3}}, "", ""},
        {"missing numbers read as 0", "id,regular,xp\n7\n8,abc,2\n", {{"7", 0, 0}, {"8", 0, 2}}, "", ""},
        {"an entry without id is skipped",
         "id,regular,xp\n1,1,1\n,5,5\n3,3,3\n",
         {{"1", 1, 1}, {"3", 3, 3}},
         "",
         "Live CuratedCardPacks sheet contained an entry without an id at row 1"},
        {"empty rows at the end are no entries", "id,regular,xp\n1,1,1\n\n,,\n", {{"1", 1, 1}}, "", ""},
        {"a negative gem count",
         "id,regular,xp\n1,1,1\n2,0,-3\n",
         {},
         "Invalid CuratedCardPacks data: Entry 1 had a negative gem count.",
         ""},
        {"the gem check comes before the id check",
         "id,regular,xp\n,-1,0\n1,1,1\n",
         {},
         "Invalid CuratedCardPacks data: Entry 0 had a negative gem count.",
         ""},
        {"no entries",
         "id,regular,xp\n",
         {},
         "Invalid CuratedCardPacks data: Sheet didn't contain any valid entries.",
         ""},
        {"only entries without id",
         "id,regular,xp\n,4,4\n",
         {},
         "Invalid CuratedCardPacks data: Sheet didn't contain any valid entries.",
         "Live CuratedCardPacks sheet contained an entry without an id at row 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The checks below compare the whole list of errors and warnings, so messages from the
        // previous case have to go first.
        ClearLog();
        // No case contains this row, so it can't be mistaken for parsed data.
        const std::vector<Setting> untouched{{"0", 9, 9}};
        RemoteCuratedCardPacks sheet;
        sheet.bonusGemsSettings = untouched;
        auto pending = Parse<Pending>(sheet, c.csv);
        if (c.accepted.empty()) {
            EXPECT_EQ(pending, nullptr);
            EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
        } else {
            ASSERT_NE(pending, nullptr);
            EXPECT_EQ(pending->bonusGemsSettings, c.accepted);
            EXPECT_TRUE(Errors().empty());
        }
        // A warning can come with either outcome: a row without an id is skipped in an accepted
        // sheet, and is also noted in the sheet that then fails for having no rows left.
        EXPECT_EQ(Warnings(), *c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
        EXPECT_EQ(sheet.bonusGemsSettings, untouched) << "parsing leaves the asset alone";

        // After a rejected sheet pending is null, and applying it has to leave the old rows in
        // place.
        sheet.ApplyData(pending.get());
        EXPECT_EQ(sheet.bonusGemsSettings, c.accepted.empty() ? untouched : c.accepted);
    }
}

TEST_F(RemoteCuratedCardPacksTest, RegularPacksCountOnlyPacksThatWereNotLevelUpRewards) {
    RemoteCuratedCardPacks sheet;
    // Row i holds i * 10 regular and i XP gems, so the amount returned tells both the row and the
    // column that were read.
    for (int i = 1; i <= 10; ++i) sheet.bonusGemsSettings.push_back({std::to_string(i), i * 10, i});

    ProfileData profile = ProfileData::DefaultProfile();
    EXPECT_EQ(RemoteCuratedCardPacks::RegularPackNumber(profile), 1);
    EXPECT_EQ(sheet.GetGemsInRegularPack(profile), 10);

    // Five packs opened, two of them the level-up packs of levels 2 and 3; a claimed reward of a
    // level above the current one and the second reward of a level do not count.
    profile.totalCardPacksOpened = 5;
    profile.playerProgression.level = 3;
    profile.playerProgression.claimedLevelUpRewards = std::vector<std::string>{"2_1", "3_1", "3_2", "4_1"};
    // Only 2_1 and 3_1 count as level-up packs, so 5 - 2 = 3 regular packs were opened and the
    // next one is number 4.
    EXPECT_EQ(RemoteCuratedCardPacks::RegularPackNumber(profile), 4);
    EXPECT_EQ(sheet.GetGemsInRegularPack(profile), 40);

    // The eleventh regular pack has no entry: the first row answers.
    profile.playerProgression.claimedLevelUpRewards->clear();
    profile.totalCardPacksOpened = 10;
    EXPECT_EQ(sheet.GetGemsInRegularPack(profile), 10);
    EXPECT_EQ(Logged(Engine::LogType::Log).back(),
              "RemoteEconomy - CuratedCardPacks: Adding 10 gems from regularPackGems[1]");

    // More claimed level-ups than opened packs (a damaged file) still count from the first pack.
    profile.totalCardPacksOpened = 0;
    profile.playerProgression.claimedLevelUpRewards = std::vector<std::string>{"1_1", "2_1", "3_1"};
    // The level is still 3 from above. Taking the claimed rewards from 0 opened packs would go
    // below the first pack, so the number is held at 1.
    EXPECT_EQ(RemoteCuratedCardPacks::RegularPackNumber(profile), 1);
}

TEST_F(RemoteCuratedCardPacksTest, LevelUpPacksUseTheEntryOfTheLevelBelow) {
    RemoteCuratedCardPacks sheet;
    // The ids are out of order, so a lookup by position would fail: level 1 needs id 0, which is
    // in the second row. Level 40 needs id 39, finds none and gets the 50 gems of the first row.
    sheet.bonusGemsSettings = {{"5", 0, 50}, {"0", 0, 7}, {"1", 0, 11}};
    EXPECT_EQ(sheet.GetGemsInXpPack(1), 7);
    EXPECT_EQ(sheet.GetGemsInXpPack(2), 11);
    EXPECT_EQ(sheet.GetGemsInXpPack(6), 50);
    EXPECT_EQ(sheet.GetGemsInXpPack(40), 50) << "no entry: the first one";
    EXPECT_EQ(Logged(Engine::LogType::Log).back(),
              "RemoteEconomy - CuratedCardPacks: Adding 50 gems from xpPackGems[5]");
    EXPECT_TRUE(Errors().empty());

    sheet.bonusGemsSettings.clear();
    EXPECT_EQ(sheet.GetGemsInXpPack(2), 0);
    EXPECT_EQ(sheet.GetGemsInRegularPack(ProfileData::DefaultProfile()), 0);
    EXPECT_EQ(Errors().size(), 2u) << "an empty list is reported, not read";
}

TEST_F(RemoteCuratedCardPacksTest, TheShippedSheetHoldsTheAuthoredList) {
    auto* authored = LoadAuthored<RemoteCuratedCardPacks>("RemoteCuratedCardPacks", "RemoteCuratedCardPacks");
    ASSERT_NE(authored, nullptr);
    ASSERT_FALSE(authored->bonusGemsSettings.empty());
    EXPECT_EQ(authored->bonusGemsSettings.front().id, "0") << "the fallback row answers level 1 too";
    RemoteCuratedCardPacks sheet;
    auto pending = Parse<Pending>(sheet, ReadDataFile("sheets/curatedcardpacks.csv"));
    ASSERT_NE(pending, nullptr);
    // The table exists twice, as a CSV and as an authored asset; this fails when one is changed
    // without the other.
    EXPECT_EQ(pending->bonusGemsSettings, authored->bonusGemsSettings);
    EXPECT_FALSE(authored->baseKey.empty());
    EXPECT_FALSE(authored->remoteConfigKey.empty());
}

}  // namespace
}  // namespace Pellucor::Quarnvane
