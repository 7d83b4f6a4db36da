// The start-package sheet: reading both streaks, the sheets it refuses, and the rule that a
// streak the player is in is never replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/serialization/Json.h"
#include "hub/assets/Variables.h"
#include "online/RemoteStartPackage.h"
#include "online/StoreSheetsTestSupport.h"
#include "profile/PlayerProfile.h"

using namespace Pellucor::Quarnvane;

namespace {

using Package = RemoteStartPackage;
using Type = Package::StartPackageRewardType;

// The cells are day, type, sub type, amount and style. The days are in order, so a row's position
// in the list equals its day index, and tests that swap a row by position rely on that.
std::vector<std::string> FreeDays() {
    return {"0,Soft,,1000,0", "1,Fuel,Pronto,3,1", "2,Hard,,50,0",           "3,CardPack,SilverPack,1,2",
            "4,Soft,,2500,0", "5,Avatar,,1,1",     "6,CardPack,GoldPack,1,2"};
}
// Days out of order: each reward lands at its index.
std::vector<std::string> PaidDays() {
    // Read by position, the 300 hard currency would land on day 0 instead of day 6. Day 3 names
    // its card pack by number instead of by name.
    return {"6,Hard,,300,0",    "0,CarCard,Capri,10,1", "1,Fuel,Juice,5,0", "2,Soft,,10000,0",
            "3,CardPack,6,2,1", "4,Avatar,,2,0",        "5,Fuel,,4,0"};
}

std::string MakeSheet(const std::string& freeProduct, const std::vector<std::string>& freeDays,
                      const std::string& paidProduct, const std::vector<std::string>& paidDays) {
    // Each streak is a block of product, hours, column names and day rows, with two empty rows
    // between the blocks. The free hours stay empty and the paid ones are 48, which covers both
    // kinds of hours cell.
    std::string csv = "Start Package,,,,\n";
    csv += "Free Product," + freeProduct + ",,,\nFree Hours,,,,\nDay,Type,SubType,Amount,Style\n";
    for (const auto& day : freeDays) csv += day + "\n";
    csv += ",,,,\n,,,,\n";
    csv += "Paid Product," + paidProduct + ",,,\nPaid Hours,48,,,\nDay,Type,SubType,Amount,Style\n";
    for (const auto& day : paidDays) csv += day + "\n";
    return csv;
}

// Gives tests the sheet object and the player's start-package record together, since the record
// decides which streaks an applied sheet may replace.
class RemoteStartPackageTest : public StoreSheetTests::StoreSheetWorld {
protected:
    void SetUp() override {
        StoreSheetWorld::SetUp();
        LoadStore(
            R"({"type": "RemoteStartPackage", "name": "RemoteStartPackage", "baseKey": "StartPackage"})");
        sheet = Find<RemoteStartPackage>("RemoteStartPackage");
        ASSERT_NE(sheet, nullptr);
    }
    // Returns a reference, so that a test can put the player into a streak by writing the fields
    // directly.
    PlayerProfile::StartPackage& Record() { return DVAssets::PlayerProfile()->profileData()->startPackage; }

    RemoteStartPackage* sheet = nullptr;
};

}  // namespace

TEST_F(RemoteStartPackageTest, ReadsBothStreaksIntoTheirDays) {
    ASSERT_TRUE(sheet->ParseAndApply(MakeSheet("", FreeDays(), "StartPackage2", PaidDays()))) << AllErrors();
    EXPECT_TRUE(errors.empty()) << AllErrors();

    const Package::StreakInfo& free = sheet->freeStreak;
    EXPECT_FALSE(free.product);
    EXPECT_FLOAT_EQ(free.availableHours, -1.0f);  // empty hours cell
    ASSERT_NE(free.GetReward(0), nullptr);
    // Soft and hard currency share one reward class and fill different amounts, and rewardType
    // tells them apart.
    EXPECT_EQ(free.rewards[0].As<Package::CurrencyReward>()->softAmount, 1000);
    EXPECT_EQ(free.rewards[2].As<Package::CurrencyReward>()->hardAmount, 50);
    EXPECT_EQ(free.rewards[2]->rewardType, Type::Hard);
    const auto* fuel = free.rewards[1].As<Package::FuelReward>();
    ASSERT_NE(fuel, nullptr);
    EXPECT_EQ(fuel->fuel.name(), "Pronto");
    EXPECT_EQ(fuel->amount, 3);
    EXPECT_EQ(fuel->visualStyle, 1);
    EXPECT_EQ(free.rewards[3].As<Package::CardPackReward>()->cardPack.name(), "SilverPack");
    // For an avatar reward the amount cell gives the number of spins.
    EXPECT_EQ(free.rewards[5].As<Package::AvatarReward>()->spinAmount, 1);

    const Package::StreakInfo& paid = sheet->paidStreak;
    EXPECT_EQ(paid.product.name(), "StartPackage2");
    EXPECT_FLOAT_EQ(paid.availableHours, 48.0f);
    EXPECT_EQ(paid.rewards[6].As<Package::CurrencyReward>()->hardAmount, 300);
    const auto* card = paid.rewards[0].As<Package::CardReward>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->rewardCard.definitionAsset.name(), "CapriCard");
    EXPECT_EQ(card->amount, 10);
    // A fuel that cannot be found is replaced by LowTest and the sheet is still accepted, whereas
    // an unknown card pack or car card gets it refused.
    EXPECT_EQ(paid.rewards[1].As<Package::FuelReward>()->fuel.name(), "LowTest");  // Juice has no asset here
    EXPECT_EQ(paid.rewards[3].As<Package::CardPackReward>()->cardPack.name(), "SilverPack");  // pack id 6
    EXPECT_EQ(paid.rewards[5].As<Package::FuelReward>()->fuel.name(), "LowTest");  // empty fuel type

    // Days run from 0 to 6, so 7 is the first index outside. The lookup logs an error, which is
    // why the check for an empty error list comes before it.
    EXPECT_EQ(paid.GetReward(7), nullptr);
    EXPECT_TRUE(ErrorsContain("Start package has no day with index 7."));
}

TEST_F(RemoteStartPackageTest, RefusesSheetsWithUnusableProductsRewardsOrDays) {
    // The list is built anew on each call, so a changed row does not carry over into another case.
    auto withFreeDay = [](int row, const std::string& day) {
        std::vector<std::string> days = FreeDays();
        days[static_cast<size_t>(row)] = day;
        return days;
    };
    struct Case {
        const char* name;
        std::string csv;
        std::vector<std::string> messages;  // in the order they are logged
    };
    // Row numbers in these messages count the day rows of a block from 0, not the rows of the
    // sheet. Seven rows with different indices from 0 to 6 fill each day exactly once, so the
    // range and repeat checks also rule out a day left empty. In the last case the paid block has
    // no day rows, and its first day reads as index -1. A fault in either streak refuses the whole
    // sheet.
    const std::vector<Case> cases = {
        {"unknown paid product",
         MakeSheet("", FreeDays(), "NoSuchProduct", PaidDays()),
         {"Invalid Start Package Streak data: Could not find product with name NoSuchProduct",
          "Invalid Start Package data: Failed to read Paid Streak settings"}},
        {"card pack without asset",
         MakeSheet("", withFreeDay(3, "3,CardPack,PlatinumPack,1,0"), "", PaidDays()),
         {"Invalid Start Package Reward data: Could not recognize the card pack sub type.",
          "Invalid Start Package Streak data: Could not read reward for day with index 3 at row 3",
          "Invalid Start Package data: Failed to read Free Streak settings"}},
        {"car without card",
         MakeSheet("", withFreeDay(4, "4,CarCard,Delta,1,0"), "", PaidDays()),
         {"Invalid Start Package Reward data: Could not recognize the car card sub type."}},
        {"empty type",
         MakeSheet("", withFreeDay(2, "2,,,5,0"), "", PaidDays()),
         {"Invalid Start Package Reward data: Could not recognize the reward type."}},
        {"undefined type number",
         MakeSheet("", withFreeDay(2, "2,9,,5,0"), "", PaidDays()),
         {"Invalid Start Package Reward data: Could not recognize the reward type."}},
        {"day index out of range",
         MakeSheet("", withFreeDay(6, "7,Soft,,5,0"), "", PaidDays()),
         {"Day index 7 at row 6 is not between 0 and 6"}},
        {"repeated day index",
         MakeSheet("", withFreeDay(6, "2,Soft,,5,0"), "", PaidDays()),
         {"Day index 2 at row 6 repeats an earlier day"}},
        {"paid block missing",
         MakeSheet("", FreeDays(), "", {}),
         {"Day index -1 at row 0 is not between 0 and 6", "Failed to read Paid Streak settings"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        std::unique_ptr<StoreSheetTests::PendingData> data;
        EXPECT_FALSE(sheet->ParseCSV(c.csv, data));
        EXPECT_EQ(data, nullptr);
        // The search only moves forward through the log, so a message logged before its
        // predecessor in the list is not found. Other errors in between are allowed.
        size_t next = 0;
        for (const std::string& message : c.messages) {
            while (next < errors.size() && errors[next].find(message) == std::string::npos) ++next;
            EXPECT_LT(next, errors.size()) << "missing in order: " << message;
        }
    }
}

TEST_F(RemoteStartPackageTest, KeepsTheStreaksThePlayerIsIn) {
    const std::string first = MakeSheet("", FreeDays(), "StartPackage2", PaidDays());
    ASSERT_TRUE(sheet->ParseAndApply(first));
    std::vector<std::string> otherDays = FreeDays();
    otherDays[0] = "0,Soft,,7777,0";
    // Both streaks get the same days here and the paid one has no product, so 7777 on day 0 shows
    // which streak was replaced.
    const std::string second = MakeSheet("", otherDays, "", otherDays);

    Record().numClaimedRewards = 1;  // in the free streak: only the paid streak changes
    // The sheet is accepted and applied even though one of its streaks is left out.
    ASSERT_TRUE(sheet->ParseAndApply(second));
    EXPECT_EQ(sheet->freeStreak.rewards[0].As<Package::CurrencyReward>()->softAmount, 1000);
    EXPECT_EQ(sheet->paidStreak.rewards[0].As<Package::CurrencyReward>()->softAmount, 7777);
    EXPECT_FALSE(sheet->paidStreak.product);

    // The paid streak is not unlocked yet, so the first sheet can put its product and rewards
    // back, which the next step needs as its starting point.
    ASSERT_TRUE(sheet->ParseAndApply(first)) << AllErrors();
    Record().hasUnlockedSecondStreak = true;  // bought: the paid rewards stay fixed
    ASSERT_TRUE(sheet->ParseAndApply(second));
    EXPECT_EQ(sheet->paidStreak.product.name(), "StartPackage2");
    // Day 0 is a car card in the first sheet and soft currency in the second, so finding the card
    // shows that the paid rewards stayed.
    EXPECT_NE(sheet->paidStreak.rewards[0].As<Package::CardReward>(), nullptr);
}

TEST_F(RemoteStartPackageTest, StopsUpdatingOnceTheSecondStreakIsUnlocked) {
    // The pending data is put in place by hand, with a version id, so that the sheet wants
    // activation without any download.
    sheet->pendingData = std::make_unique<Package::PendingStartPackageData>();
    sheet->pendingData->versionId = "2";
    EXPECT_TRUE(sheet->needsActivation());
    // The pending data is still there, so the changed answer comes from the player's record alone.
    Record().hasUnlockedSecondStreak = true;
    EXPECT_FALSE(sheet->needsActivation());
    EXPECT_FALSE(sheet->needsDownload());
}
