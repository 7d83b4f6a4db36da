/*
 * Checks the player level table and the XP paid for part upgrades, from the sheet to the profile.
 * One sheet holds both tables side by side; parsing gives pending data, and ApplyData merges it
 * into the maps and renews the running totals. Those totals decide which level an amount of XP
 * reaches, so they must be rebuilt whenever the XP per level changes. The last test follows GainXp
 * through the asset registry to the profile record and the event channel.
 */
#include "online/RemotePlayerProgression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/IntEventChannel.h"
#include "online/SheetTestWorld.h"
#include "profile/PlayerProfile.h"

namespace Pellucor::Quarnvane {
namespace {

using Pending = RemotePlayerProgression::PendingPlayerProgressionData;

// Rows for levels `from` to the highest level, level L needing 50 L + 50 XP.
std::string Levels(int from) {
    // Continues the XP series of the short table below: level 4 needs 50 * 4 + 50 = 250. Starting
    // at a later level lets a test write the first rows itself and still have a complete sheet.
    std::string rows;
    for (int level = from; level <= RemotePlayerProgression::maxLevel; ++level)
        rows += std::to_string(level) + "," + std::to_string(50 * level + 50) + "\n";
    return rows;
}

class RemotePlayerProgressionTest : public ProgressionSheets::SheetWorld {
protected:
    // A table of levels 1 to 4 (XP 100, 150, 200, 250) and part rewards for part levels 1 and 2.
    static RemotePlayerProgression FourLevels() {
        RemotePlayerProgression sheet;
        sheet.xpNeededForEachLevel = {{1, 100}, {2, 150}, {3, 200}, {4, 250}};
        sheet.carPartXpRewards[1].rarityXpRewards = {{Rarity::Rare, 10}, {Rarity::Epic, 15}};
        sheet.carPartXpRewards[2].rarityXpRewards = {{Rarity::Legendary, 40}};
        // The maps were filled directly, so the totals have to be derived here; the level lookups
        // work on the totals.
        sheet.RebuildTotals();
        return sheet;
    }

    // Two header rows put the first data row at row 3. Columns A and B hold the player level and
    // its XP, D the part level, and E to G the XP for Rare, Epic and Legendary.
    static constexpr const char* kHeader = "Levels,,,Parts\nLevel,XP,,Part level,Rare,Epic,Legendary\n";
};

TEST_F(RemotePlayerProgressionTest, SheetsAreAcceptedOrRejectedWithTheirMessage) {
    struct Case {
        const char* name;
        std::string body;   // after the two header lines
        const char* error;  // empty: accepted
    };
    // A blank player level is allowed, since the part table may need the row, while text or 0
    // there is an error. Four good levels end at row 2 + 4 = 6 and are reported as a short sheet,
    // but a gap is named first even when most levels are absent.
    const std::vector<Case> cases = {
        {"levels and parts side by side", "1,100,,1,10,15,20\n2,150,,2,0,0,30\n" + Levels(3), ""},
        {"CRLF lines and a final line feed", "1,100,,1,10,15,20\r\n2,150,,,,,\r\n" + Levels(3), ""},
        {"trailing blank lines", "1,100,,,,,\n" + Levels(2) + "\n,,,,,,\n\n", ""},
        {"a blank level with a part entry", " ,,,3,5,0,0\n" + Levels(1), ""},
        {"four of the hundred levels", "1,100\n2,150\n3,200\n4,250\n",
         "Invalid PlayerProgression data: The sheet ends at row 6 with 4 of the 100 player levels."},
        {"a negative part XP", "1,100,,4,0,-1,\n" + Levels(2),
         "Invalid PlayerProgression data: Part XP at row 3, column F is negative (-1)."},
        {"a level that is not a number", "one,100\n",
         "Invalid PlayerProgression data: Player level field contained invalid data (one)."},
        {"level 0", "0,100\n",
         "Invalid PlayerProgression data: Player level field contained invalid data (0)."},
        {"a level without XP", "1,100\n2,\n",
         "Invalid PlayerProgression data: Player level 2 had an undefined xp requirement."},
        {"a level with negative XP", "1,-5\n",
         "Invalid PlayerProgression data: Player level 1 had an undefined xp requirement."},
        {"a part level without XP", "1,100,,4,0,0,\n",
         "PlayerProgression had an upgrade reward for level 4 without any xp rewards."},
        {"nothing at all", ",,,0,5,5,5\n",
         "Invalid PlayerProgression data: Sheet didn't contain any valid levels or xp rewards."},
        {"only the header", "",
         "Invalid PlayerProgression data: Sheet didn't contain any valid levels or xp rewards."},
        {"a gap in the levels", "1,100\n2,150\n4,250\n",
         "Invalid PlayerProgression data: Player level 3 is missing."},
        {"levels not starting at 1", "2,150\n3,200\n",
         "Invalid PlayerProgression data: Player level 1 is missing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        RemotePlayerProgression sheet;
        std::unique_ptr<Pending> pending = Parse<Pending>(sheet, kHeader + c.body);
        if (*c.error) {
            EXPECT_EQ(pending, nullptr);
            EXPECT_TRUE(LoggedError(c.error)) << Errors();
        } else {
            EXPECT_NE(pending, nullptr) << Errors();
            // An accepted sheet must also log nothing, so blank levels and blank lines at the end
            // pass without a message.
            EXPECT_TRUE(errors.empty()) << Errors();
        }
        EXPECT_TRUE(sheet.xpNeededForEachLevel.empty()) << "parsing leaves the asset alone";
    }
}

TEST_F(RemotePlayerProgressionTest, ParsedRowsMergeIntoTheTableAndRebuildTheTotals) {
    RemotePlayerProgression sheet = FourLevels();
    // The header is made a string first, because two plain character literals can't be joined with
    // +.
    auto pending = Parse<Pending>(sheet, std::string(kHeader) +
                                             "1,120,,1,0,30,0\n"
                                             "2,160,,5,7,8,9\n"
                                             " ,,,6,11,0,0\n" +
                                             Levels(3));
    ASSERT_NE(pending, nullptr) << Errors();
    EXPECT_EQ(pending->xpNeededForEachLevel.size(), 100u);
    EXPECT_EQ(pending->xpNeededForEachLevel.at(2), 160);
    // The row gives Rare 0, Epic 30 and Legendary 0, so a single entry is left.
    EXPECT_EQ(pending->carPartXpRewards.at(1).rarityXpRewards, (std::map<Rarity, int>{{Rarity::Epic, 30}}))
        << "only rarities paying above 0 are stored";

    sheet.ApplyData(pending.get());
    EXPECT_EQ(sheet.xpNeededForEachLevel.size(), 100u);
    EXPECT_EQ(sheet.xpNeededForEachLevel.at(1), 120);
    EXPECT_EQ(sheet.xpNeededForEachLevel.at(4), 250);
    ASSERT_EQ(sheet.totalXpNeededToReachLevel.size(), 100u);
    EXPECT_EQ(sheet.totalXpNeededToReachLevel.at(2), 120);
    // The total for level 4 is the XP of the levels before it: 120 + 160 + 200 = 480. It would be
    // 450 if the old totals had been kept.
    EXPECT_EQ(sheet.totalXpNeededToReachLevel.at(4), 480);
    // The merge works by part level, not by rarity: the old Rare 10 of part level 1 goes because
    // the new entry has only Epic.
    EXPECT_EQ(sheet.GetXpRewardAmount(1, Rarity::Rare), 0) << "part level 1 was replaced";
    EXPECT_EQ(sheet.GetXpRewardAmount(2, Rarity::Legendary), 40) << "part levels the sheet lacks stay";
    EXPECT_EQ(sheet.GetXpRewardAmount(6, Rarity::Rare), 11);

    // Null is accepted and changes nothing.
    sheet.ApplyData(nullptr);
    EXPECT_EQ(sheet.xpNeededForEachLevel.size(), 100u);
}

TEST_F(RemotePlayerProgressionTest, XpMovesTheLevelAsFarAsTheTableGoes) {
    RemotePlayerProgression sheet = FourLevels();
    // Each total adds up the levels below: 100, then 100 + 150 = 250, then 250 + 200 = 450. The
    // 250 XP of level 4 itself appears in no total, as there is no level 5 to reach.
    EXPECT_EQ(sheet.totalXpNeededToReachLevel, (std::map<int, int>{{1, 0}, {2, 100}, {3, 250}, {4, 450}}));

    int level = 1, total = 0;
    // AddXp updates both arguments and returns the number of levels gained. 260 is at least 250
    // but below 450, so the level goes from 1 to 3.
    EXPECT_EQ(sheet.AddXp(level, total, 260), 2);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(total, 260);

    // Past the last defined level the table gives no threshold: the level stays at 4.
    EXPECT_EQ(sheet.AddXp(level, total, 1'000'000), 1);
    EXPECT_EQ(level, 4);
    // The total stands at 1,000,260, so the sum would be 2,148,000,260, above the largest 32-bit
    // int.
    EXPECT_EQ(sheet.AddXp(level, total, 2'147'000'000), 0);
    EXPECT_EQ(total, 2'147'483'647) << "the total saturates instead of overflowing";

    EXPECT_EQ(sheet.GetTotalXpNeededForLevel(5), -1);
    EXPECT_EQ(sheet.GetTotalXpNeededForLevel(0), -1);
    // A threshold is inclusive: 249 is still level 2, and 250 is already level 3.
    EXPECT_EQ(sheet.GetLevelAccordingToXpAmount(249), 2);
    EXPECT_EQ(sheet.GetLevelAccordingToXpAmount(250), 3);
    EXPECT_EQ(sheet.GetLevelAccordingToXpAmount(450), 0) << "no defined total lies above it";
    // This is the level's own XP entry, so the last level has a value although no total exists for
    // the level after it.
    EXPECT_EQ(sheet.GetXpToLevelUp(4), 250);
    EXPECT_EQ(sheet.GetXpToLevelUp(5), -1);
    EXPECT_EQ(sheet.GetXpToLevelUp(0), -1);
}

TEST_F(RemotePlayerProgressionTest, PartUpgradesPayByRarityAndUnknownPartLevelsPayNothing) {
    RemotePlayerProgression sheet = FourLevels();
    EXPECT_EQ(sheet.GetXpRewardAmount(1, Rarity::Epic), 15);
    EXPECT_EQ(sheet.GetXpRewardAmount(1, Rarity::Common), 0);
    // Must come before the lookup of part level 9, which does log an error.
    EXPECT_TRUE(errors.empty()) << "a rarity without entry is no error";
    EXPECT_EQ(sheet.GetXpRewardAmount(9, Rarity::Rare), 0);
    EXPECT_TRUE(LoggedError("The key 9 was not found in the dictionary: carPartXpRewards.")) << Errors();
}

TEST_F(RemotePlayerProgressionTest, GainXpRaisesTheProfilesLevelAndReportsOnTheChannel) {
    // The assets are loaded first because GainXp is given neither profile nor channel; the
    // registry entry ties the two together by name.
    LoadAssets(R"({"assets": [
        {"type": "PlayerProfile", "name": "PlayerProfile"},
        {"type": "IntEventChannel", "name": "GainXpChannel"},
        {"type": "AssetRegistry", "name": "AssetRegistry",
         "Player": {"GainXpChannel": "GainXpChannel"}, "Variables": {"PlayerProfile": "PlayerProfile"}}]})");
    auto* channel = Find<IntEventChannel>("GainXpChannel");
    ASSERT_NE(channel, nullptr);
    std::vector<std::pair<int, int>> raised;
    // The callback keeps a reference to the list above, and its arguments are the XP gained and
    // the number of levels gained.
    channel->OnLevelUpEventRaised.Add(Callback<int, int>(this, "xp", [&](int xp, int levels) {
        raised.push_back({xp, levels});
    }));

    // A reference to the profile's own record, so the changes made by GainXp can be read from it
    // afterwards.
    ProfileData& record = *Find<PlayerProfile>("PlayerProfile")->profileData();
    record.playerProgression.level = 1;
    record.playerProgression.totalXp = 0;
    RemotePlayerProgression sheet = FourLevels();
    // Part level 2 pays 40 for Legendary, which stays below the 100 needed for level 2.
    sheet.GainXp(2, Rarity::Legendary);
    sheet.GainXp(70);
    EXPECT_EQ(record.playerProgression.totalXp, 110);
    EXPECT_EQ(record.playerProgression.level, 2);
    // The channel is raised for each gain, also when no level was reached. 40 + 70 = 110 passes
    // the threshold of 100, so only the second event reports a level.
    EXPECT_EQ(raised, (std::vector<std::pair<int, int>>{{40, 0}, {70, 1}}));
}

}  // namespace
}  // namespace Pellucor::Quarnvane
