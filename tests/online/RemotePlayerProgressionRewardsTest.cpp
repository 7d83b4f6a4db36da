/*
 * Checks the rewards for reaching a player level: reading them from a sheet, storing them by level
 * and resolving them to game assets. Parsing yields pending data whose list is indexed by level,
 * with empty entries for levels 0 and 1, and ApplyData puts that list into the settings object.
 * The getters then take a level, pick a reward from its entry and, for asset rewards, look its
 * type up in a table of pointers.
 */
#include "online/RemotePlayerProgressionRewards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/SheetTestWorld.h"
#include "profile/definitions/CarCard.h"
#include "profile/definitions/CarPart.h"
#include "profile/definitions/CardPack.h"
#include "profile/definitions/Fuel.h"

namespace Pellucor::Quarnvane {
namespace {

using Sheet = RemotePlayerProgressionRewards;
using Pending = Sheet::PendingPlayerProgressionRewardsData;
using Type = Sheet::LevelUpReward::Type;
using Reward = Sheet::LevelUpReward::Reward;

// A row per level from `first` to `last`, each a pack and a fuel reward.
std::string Rows(int first, int last, const std::string& lineEnd = "\n") {
    // The fuel amount equals the level, so a reward found at the wrong level is noticed.
    std::string csv;
    for (int level = first; level <= last; ++level)
        csv += std::to_string(level) + ",BRONZEPACK,1,PRONTO," + std::to_string(level) + lineEnd;
    return csv;
}
// The same after a header line.
std::string LevelRows(int first, int last, const std::string& lineEnd = "\n") {
    return "Level,Reward 1,Amount 1,Reward 2,Amount 2" + lineEnd + Rows(first, last, lineEnd);
}

class RemotePlayerProgressionRewardsTest : public ProgressionSheets::SheetWorld {};

TEST_F(RemotePlayerProgressionRewardsTest, SheetsAreAcceptedOrRejectedWithTheirMessage) {
    struct Case {
        const char* name;
        std::string csv;
        const char* error;  // empty: accepted
    };
    // Levels 2 to 100 make the 99 reward levels, but the "Too few valid rewards" count includes
    // the empty entries 0 and 1: the header alone gives 2/99 and levels 2 to 97 give 98/99. Levels
    // 2 to 98 reach 99 that way, so they are caught by the check on where the sheet ends, at row 1
    // + 97 = 98. Levels 3 to 101 are enough in number and fail only because level 2 is empty.
    const std::vector<Case> cases = {
        {"levels 2 to 100", LevelRows(2, 100), ""},
        {"CRLF lines and blank lines at the end", LevelRows(2, 100, "\r\n") + "\r\n\r\n", ""},
        {"rows of level 1 and below are skipped", "h\n0,X,0\n1,,\n" + Rows(2, 100), ""},
        {"cut short before the last two levels", LevelRows(2, 98),
         "Invalid PlayerProgressionRewards data: The sheet ends at row 98 with 97 of the 99 reward levels."},
        {"a negative amount", LevelRows(2, 50) + "51,GOLDPACK,-1,JUICE,2\n" + Rows(52, 100),
         "Invalid PlayerProgressionRewards data: Amount at row 51, column C is negative (-1)."},
        {"a level above 100 with one reward", LevelRows(2, 100) + "101,AVATAR,3\n", ""},
        {"96 levels", LevelRows(2, 97),
         "Invalid PlayerProgressionRewards data: Too few valid rewards 98/99."},
        {"levels starting at 3", LevelRows(3, 101),
         "Invalid PlayerProgressionRewards data: Level 2 had no rewards."},
        {"a level missing in the middle", LevelRows(2, 50) + Rows(52, 100),
         "Invalid PlayerProgressionRewards data: Level 51 had no rewards."},
        {"a reward with amount 0", LevelRows(2, 50) + "51,GOLDPACK,1,JUICE,0\n",
         "Invalid PlayerProgressionRewards data: Too few valid rewards on level 51."},
        {"a type name in the wrong case", LevelRows(2, 50) + "51,GoldPack,1,JUICE,2\n",
         "Invalid PlayerProgressionRewards data: Too few valid rewards on level 51."},
        {"a type number no value has", LevelRows(2, 50) + "51,23,1,JUICE,2\n",
         "Invalid PlayerProgressionRewards data: Too few valid rewards on level 51."},
        {"only the header", "Level\n", "Invalid PlayerProgressionRewards data: Too few valid rewards 2/99."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error list belongs to the fixture and would otherwise carry messages over from the
        // previous case.
        errors.clear();
        Sheet sheet;
        std::unique_ptr<Pending> pending = Parse<Pending>(sheet, c.csv);
        // Tests the first character: an empty message marks a sheet that must be accepted.
        if (*c.error) {
            EXPECT_EQ(pending, nullptr);
            EXPECT_TRUE(LoggedError(c.error)) << Errors();
        } else {
            EXPECT_NE(pending, nullptr) << Errors();
        }
    }
}

TEST_F(RemotePlayerProgressionRewardsTest, EachLevelsRewardsSitAtItsLevel) {
    // Rows in any order; a type given by its number; the later row of a level wins.
    std::string csv = LevelRows(2, 100) + "7,22,4,16,1\n3,SILVERPACK,2,HYPER,5\n";
    Sheet sheet;
    auto pending = Parse<Pending>(sheet, csv);
    ASSERT_NE(pending, nullptr) << Errors();
    // Indexes 0 to 100 make 101 entries. Asserted because the lines below index into the list.
    ASSERT_EQ(pending->levelUpRewards.size(), 101u);
    EXPECT_TRUE(pending->levelUpRewards[0].rewards.empty());
    EXPECT_TRUE(pending->levelUpRewards[1].rewards.empty());
    EXPECT_EQ(pending->levelUpRewards[2].rewards,
              (std::vector<Reward>{{Type::BRONZEPACK, 1}, {Type::PRONTO, 2}}));
    EXPECT_EQ(pending->levelUpRewards[3].rewards,
              (std::vector<Reward>{{Type::SILVERPACK, 2}, {Type::HYPER, 5}}));
    // The appended row gives both types as numbers: 22 reads as AVATAR and 16 as COMMANDO.
    EXPECT_EQ(pending->levelUpRewards[7].rewards,
              (std::vector<Reward>{{Type::AVATAR, 4}, {Type::COMMANDO, 1}}));

    // Starts from a shorter table of empty entries to show that ApplyData replaces the whole list
    // and its size.
    sheet.levelUpRewards.resize(5);
    sheet.ApplyData(pending.get());
    EXPECT_EQ(sheet.levelUpRewards, pending->levelUpRewards);
    EXPECT_EQ(sheet.GetFirstLevelForReward(Type::HYPER), 3);
    // 0 means that no level gives this reward.
    EXPECT_EQ(sheet.GetFirstLevelForReward(Type::LIGHTNING), 0);
    EXPECT_EQ(sheet.GetAvatarReward(7), (Reward{Type::AVATAR, 4}));
    // Level 8 has a pack and fuel but no avatar. The fallback has amount 0 and type PRONTO, so
    // callers must look at the amount, not just at having got a reward.
    EXPECT_EQ(sheet.GetAvatarReward(8), (Reward{Type::PRONTO, 0}));
    EXPECT_EQ(sheet.GetSecondaryRewardAmount(3), 5);
}

TEST_F(RemotePlayerProgressionRewardsTest, RewardTypesResolveThroughTheLookupTables) {
    // The lookup tables hold plain pointers, so these objects are declared before the sheet and
    // outlive it.
    Fuel pronto, juice;
    CarCard capri;
    CardPack bronze;
    CarPart commando, factory;
    Sheet sheet;
    // JUICE comes first here while level 2 below lists PRONTO first, so the lookup has to follow
    // the order of the level's rewards and not that of this table.
    sheet.fuelRewards = {{Type::JUICE, &juice}, {Type::PRONTO, &pronto}};
    sheet.carRewards = {{Type::CAPRI, &capri}};
    sheet.cardPackRewards = {{Type::BRONZEPACK, &bronze}};
    sheet.carPartRewards = {{Type::COMMANDO, &commando}, {Type::FACTORY, &factory}};
    // The position in the list is the level, so two empty entries for levels 0 and 1 must come
    // first. With five entries the last valid level is 4.
    sheet.levelUpRewards = {Sheet::LevelUpReward::Empty(),
                            Sheet::LevelUpReward::Empty(),
                            {{{Type::PRONTO, 2}, {Type::JUICE, 1}}},
                            {{{Type::FACTORY, 1}, {Type::COMMANDO, 1}}},
                            {{{Type::BRONZEPACK, 1}, {Type::CAPRI, 10}, {Type::AVATAR, 2}}}};

    EXPECT_EQ(sheet.GetFuelReward(2), &pronto) << "the level's first matching reward decides";
    EXPECT_EQ(sheet.GetCarPartReward(3), &commando) << "for car parts the last matching reward wins";
    EXPECT_EQ(sheet.GetCardPackReward(4), &bronze);
    EXPECT_EQ(sheet.GetCarCardReward(4), &capri);
    // Level 4 has three rewards but no fuel; a missing kind gives null and, as checked below, logs
    // nothing.
    EXPECT_EQ(sheet.GetFuelReward(4), nullptr);
    EXPECT_EQ(sheet.GetSecondaryRewardAmount(4), 0) << "only a level with exactly two rewards has a second";
    EXPECT_TRUE(errors.empty()) << Errors();

    // Below the table, the first level past its five entries, and far beyond it.
    for (int level : {-1, 5, 1000}) {
        SCOPED_TRACE(level);
        EXPECT_TRUE(sheet.GetLevelUpRewards(level).empty());
        EXPECT_EQ(sheet.GetCardPackReward(level), nullptr);
    }
}

}  // namespace
}  // namespace Pellucor::Quarnvane
