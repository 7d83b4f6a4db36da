/*
 * Checks how the escalating daily reward sheet is read, stored and looked up. The helpers build a
 * CSV text from ladders of reward rows; Parse turns it into pending data or null, and ApplyData
 * then fills the settings object that the lookups read. Rejected sheets are judged by their exact
 * error text, so a change of wording or of the order of the checks shows up here. The last test
 * compares the shipped sheet with the authored asset, so the two have to be changed together.
 */
#include "online/RemoteEscalatingDailyRewards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CardAndDealSheetsTestSupport.h"

namespace Pellucor::Quarnvane {
namespace {

using SheetTests::LoadAuthored;
using SheetTests::ReadDataFile;

using Reward = RemoteEscalatingDailyRewards::Reward;
using Pending = RemoteEscalatingDailyRewards::PendingEscalatingDailyRewardsData;

// A sheet of the designers' layout: reset hours, three rows of notes, then per zone a title row,
// a column row and the given reward rows.
std::string Sheet(const std::vector<std::vector<std::string>>& zones, const std::string& resetHours = "24") {
    // Two rows come before the first zone block, and a block is two rows plus its rewards. The row
    // numbers in the expected messages depend on this: four zones of five rewards end at row 2 + 4
    // * 7 = 30.
    std::string csv = "Reset hours," + resetHours + "\nnotes\n";
    for (std::size_t z = 0; z < zones.size(); ++z) {
        csv += "Zone " + std::to_string(z) + "\nType,Amount,SubType\n";
        for (const std::string& row : zones[z]) csv += row + "\n";
    }
    return csv;
}

// Five rewards, the number a zone must have, with gold first as the parser demands. The fourth row
// gives its type as the number 0, which reads as Gold, so the ladder covers both spellings of a
// type.
std::vector<std::string> Ladder(int gold) {
    return {"Gold," + std::to_string(gold) + ",0", "Gems,5,0", "Fuel,2,3", "0,300,0", "SilverPack,1,0"};
}

// Every zone's block, zone z starting with 100 + 50 z gold; `count` blocks cut a sheet short.
std::vector<std::vector<std::string>> Zones(int count = RemoteEscalatingDailyRewards::kZoneCount) {
    // Differing gold amounts show which zone a lookup landed on: zone 1 starts with 150 and zone 7
    // with 100 + 50 * 7 = 450.
    std::vector<std::vector<std::string>> zones;
    for (int z = 0; z < count; ++z) zones.push_back(Ladder(100 + 50 * z));
    return zones;
}

class RemoteEscalatingDailyRewardsTest : public SheetTests::SheetTest {};

TEST_F(RemoteEscalatingDailyRewardsTest, SheetsAreAcceptedOrRejectedWithTheirMessage) {
    // Each variant spoils one thing in an otherwise good ladder, so the expected message can only
    // come from that change.
    std::vector<std::string> gemsFirst = Ladder(100);
    gemsFirst[0] = "Gems,5,0";
    std::vector<std::string> zeroAmount = Ladder(100);
    zeroAmount[2] = "Fuel,0,3";
    std::vector<std::string> undefinedType = Ladder(100);
    undefinedType[3] = "42,10,0";
    std::vector<std::string> lowerCaseType = Ladder(100);
    lowerCaseType[0] = "gold,100,0";
    std::vector<std::string> short4 = Ladder(150);
    short4.pop_back();

    struct Case {
        const char* name;
        std::string csv;
        int zones;  // 0: rejected
        const char* error;
    };
    // Several rejected sheets hold just one or two zones, yet they expect the message about the
    // bad reward and not the one about missing zones. Faults inside a block are therefore reported
    // ahead of the zone count.
    const Case cases[] = {
        {"every zone", Sheet(Zones()), 8, ""},
        {"blank lines after the last block", Sheet(Zones()) + "\n\n\r\n", 8, ""},
        {"four of the eight zones", Sheet(Zones(4)), 0,
         "Invalid EDR data: The sheet ends at row 30 with 4 of the 8 zones."},
        {"a negative reset time", Sheet(Zones(), "-24"), 0,
         "Invalid EDR data: DefaultResetTimeHours at row 1, column B must be at least 1 (-24)."},
        {"no reset time", Sheet(Zones(), ""), 0,
         "Invalid EDR data: DefaultResetTimeHours at row 1, column B must be at least 1 (0)."},
        {"the first reward must be gold", Sheet({Ladder(100), gemsFirst}), 0,
         "Invalid EDR data: The first reward in zone Japan was of type Gems, it must be Gold."},
        {"a reward without amount", Sheet({zeroAmount}), 0,
         "Invalid EDR data: Found a reward with type Fuel and amount 0"},
        {"a number that names no reward type", Sheet({undefinedType}), 0,
         "Invalid EDR data: Found a reward with type Unknown and amount 10"},
        {"names match in exact case", Sheet({lowerCaseType}), 0,
         "Invalid EDR data: Found a reward with type Unknown and amount 100"},
        {"the last block is short", Sheet({Ladder(100), short4}), 0,
         "Invalid EDR data: There were only 4 rewards defined for zone Japan. There must be 5."},
        {"a block title after the last block", Sheet({Ladder(100)}) + "Zone 1\n", 0,
         "Invalid EDR data: There were only 0 rewards defined for zone Japan. There must be 5."},
        {"no zone at all", "Reset hours,24\nnotes\n", 0,
         "Invalid EDR data: Failed to read rewards for at least one zone."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by the whole test, so it is emptied per case; otherwise the exact
        // comparison of errors below would also see those of earlier cases.
        ClearLog();
        RemoteEscalatingDailyRewards sheet;
        auto pending = Parse<Pending>(sheet, c.csv);
        if (c.zones == 0) {
            EXPECT_EQ(pending, nullptr);
            // Comparing the whole list demands exactly one error, so a parser that went on and
            // reported follow-up faults would fail.
            EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
            continue;
        }
        ASSERT_NE(pending, nullptr);
        EXPECT_TRUE(Errors().empty());
        EXPECT_EQ(pending->defaultResetTimeHours, 24);
        // The size is asserted, not just expected, because the next lines index into the first
        // zone.
        ASSERT_EQ(static_cast<int>(pending->rewardsPerZone.size()), c.zones);
        EXPECT_EQ(pending->rewardsPerZone[0][2], (Reward{RewardType::Fuel, 2, 3}));
        EXPECT_EQ(pending->rewardsPerZone[0][3], (Reward{RewardType::Gold, 300, 0})) << "a type by number";
    }
}

TEST_F(RemoteEscalatingDailyRewardsTest, ZonesPastTheSheetUseItsLastZone) {
    RemoteEscalatingDailyRewards sheet;
    // No table yet.
    EXPECT_EQ(sheet.GetZoneRewardsClamped(Zone::Japan), nullptr);
    // Before a table is applied the lookups must still be callable: the count is 0 and the reward
    // is gold with amount 0.
    EXPECT_EQ(sheet.GetRewardCount(Zone::Japan), 0);
    EXPECT_EQ(sheet.GetReward(Zone::Japan, 0), (Reward{RewardType::Gold, 0, 0}));

    auto pending = Parse<Pending>(sheet, Sheet(Zones(), "20"));
    ASSERT_NE(pending, nullptr);
    // ApplyData gets a plain pointer, and the pending data stays owned by this test.
    sheet.ApplyData(pending.get());
    EXPECT_EQ(sheet.defaultResetTime.ToTimeSpan(), Engine::TimeSpan(0, 20, 0, 0));
    EXPECT_EQ(sheet.GetReward(Zone::NewZealand, 0).amount, 100);
    EXPECT_EQ(sheet.GetReward(Zone::Japan, 0).amount, 150);
    EXPECT_EQ(sheet.GetReward(Zone::USA, 0).amount, 450);
    EXPECT_EQ(sheet.GetRewardCount(Zone::USA), 5);
    // Zones are clamped to the table: 11 becomes 7, the last zone with 450 gold, and -3 becomes 0
    // with 100 gold.
    EXPECT_EQ(sheet.GetReward(static_cast<Zone>(11), 0).amount, 450) << "a zone past the last";
    EXPECT_EQ(sheet.GetReward(static_cast<Zone>(-3), 0).amount, 100) << "a zone below the first";
    // Clamping a zone is silent. This has to stand before the bad reward indexes below, which do
    // log.
    EXPECT_TRUE(Errors().empty());

    // An index outside the ladder is reported and gives nothing.
    EXPECT_EQ(sheet.GetReward(Zone::Japan, 5), (Reward{RewardType::Gold, 0, 0}));
    EXPECT_EQ(sheet.GetReward(Zone::Japan, -1), (Reward{RewardType::Gold, 0, 0}));
    // One error for each of the two bad indexes, unlike an out-of-range zone, which is corrected
    // without a message.
    EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(RemoteEscalatingDailyRewardsTest, ARemoteResetOfAtLeastOneHourWins) {
    RemoteEscalatingDailyRewards sheet;
    sheet.defaultResetTime = Math::Duration(0, 20, 0, 0);
    // Zero and negative hours count as no remote value, so the sheet's own default of 20 hours
    // applies.
    EXPECT_EQ(sheet.ResetTimeFor(0), sheet.defaultResetTime);
    EXPECT_EQ(sheet.ResetTimeFor(-5), sheet.defaultResetTime);
    EXPECT_EQ(sheet.ResetTimeFor(1).ToTimeSpan(), Engine::TimeSpan(0, 1, 0, 0));
    // 72 hours make 3 days; 1 above is the smallest value that replaces the default.
    EXPECT_EQ(sheet.ResetTimeFor(72).ToTimeSpan(), Engine::TimeSpan(3, 0, 0, 0));
    EXPECT_EQ(sheet.resetTime(), sheet.defaultResetTime) << "the built-in remote value is 0";
}

TEST_F(RemoteEscalatingDailyRewardsTest, TheShippedSheetHoldsTheAuthoredTable) {
    auto* authored = LoadAuthored<RemoteEscalatingDailyRewards>("EscalatingDailyRewardSettings",
                                                                "EscalatingDailyRewardSettings");
    ASSERT_NE(authored, nullptr);
    // Lookups clamp the zone, so a missing ladder would be answered with the last one. The size
    // check keeps that from hiding a short table.
    ASSERT_EQ(authored->rewardsPerZone.size(), 8u) << "one ladder per zone";
    RemoteEscalatingDailyRewards sheet;
    auto pending = Parse<Pending>(sheet, ReadDataFile("sheets/escalatingdailyrewards.csv"));
    ASSERT_NE(pending, nullptr);
    sheet.ApplyData(pending.get());
    EXPECT_EQ(sheet.defaultResetTime.ToTimeSpan(), authored->defaultResetTime.ToTimeSpan());
    for (int z = 0; z < 8; ++z) {
        const Zone zone = static_cast<Zone>(z);
        ASSERT_NE(sheet.GetZoneRewardsClamped(zone), nullptr);
        EXPECT_EQ(*sheet.GetZoneRewardsClamped(zone), *authored->GetZoneRewardsClamped(zone)) << z;
        // The first reward must grow strictly from zone to zone; zone 0 has no predecessor to
        // compare with.
        if (z > 0) {
            EXPECT_GT(sheet.GetReward(zone, 0).amount, sheet.GetReward(static_cast<Zone>(z - 1), 0).amount);
        }
    }
}

}  // namespace
}  // namespace Pellucor::Quarnvane
