// The store-items sheet: which rows it takes, which sheets it refuses, and what applying writes
// into the store item assets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/RemoteStoreItems.h"
#include "online/StoreSheetsTestSupport.h"
#include "store/StoreItem.h"

using namespace Pellucor::Quarnvane;

namespace {

class RemoteStoreItemsTest : public StoreSheetTests::StoreSheetWorld {
protected:
    void SetUp() override {
        StoreSheetWorld::SetUp();
        LoadStore(R"({"type": "RemoteStoreItems", "name": "RemoteStoreItems", "baseKey": "StoreItems"})");
        sheet = Find<RemoteStoreItems>("RemoteStoreItems");
        ASSERT_NE(sheet, nullptr);
    }
    RemoteStoreItems* sheet = nullptr;
};

}  // namespace

TEST_F(RemoteStoreItemsTest, AppliedSheetWritesTypeAmountsSubTypeAndSavingsAndSkipsRowsItCannotUse) {
    const std::string csv =
        "ItemName,RewardType,SubType,TierAmounts,Savings\n"
        "GoldCoins1,Gold,0,100;150;200,5\n"
        "NoSuchItem,Gold,0,1,0\n"         // unknown asset: warning, skipped
        "GemsCurrencyPack,Bogus,3,9,9\n"  // unknown reward type: warning, item unchanged
        "\n"                              // blank row
        "JapanOfferItem,10,2,1;1,60\n";   // a zone-offer item, its type given as a number
    ASSERT_TRUE(sheet->ParseAndApply(csv));

    StoreItem* gold = Find<StoreItem>("GoldCoins1");
    EXPECT_EQ(gold->rewardType, RewardType::Gold);
    EXPECT_EQ(gold->rewardAmount.amountPerZone, (std::vector<int>{100, 150, 200}));
    EXPECT_EQ(gold->savings, 5);
    // Zones beyond the amounts take the first zone's amount.
    EXPECT_EQ(gold->GetRewardAmount(Zone::Spain), 200);
    EXPECT_EQ(gold->GetRewardAmount(Zone::USA), 100);

    StoreItem* gems = Find<StoreItem>("GemsCurrencyPack");
    EXPECT_EQ(gems->rewardType, RewardType::Gems);
    EXPECT_EQ(gems->rewardAmount.amountPerZone, (std::vector<int>{450}));
    EXPECT_EQ(gems->savings, 15);

    StoreItem* japan = Find<StoreItem>("JapanOfferItem");
    EXPECT_EQ(japan->rewardType, RewardType::ZoneOffer);
    EXPECT_EQ(japan->subType, 2);
    EXPECT_EQ(japan->savings, 60);
    EXPECT_EQ(japan->id, "JapanOffer");  // not the sheet's to change

    EXPECT_TRUE(WarningsContain("Live StoreItems sheet contained an undefined item (NoSuchItem)"));
    EXPECT_TRUE(
        WarningsContain("Live StoreItems sheet contained an item (GemsCurrencyPack) with Undefined "
                        "reward category. Leaving it unchanged."));
    EXPECT_TRUE(errors.empty());
}

TEST_F(RemoteStoreItemsTest, InvalidSheetsAreRefusedWithTheirReasonAndChangeNothing) {
    struct Case {
        const char* name;
        std::string body;
        std::string message;
    };
    const std::string header = "ItemName,RewardType,SubType,TierAmounts,Savings\n";
    const std::vector<Case> cases = {
        {"empty amounts", header + "GoldCoins1,Gold,0,,0\n",
         "Invalid StoreItems data: Remote entry for StoreItem GoldCoins1 did not contain any amount data."},
        {"empty amounts of an unknown type", header + "GoldCoins1,Bogus,0,,0\n",
         "did not contain any amount data."},
        {"first amount empty", header + "GoldCoins1,Gold,0,;5,0\n", "did not contain any amount data."},
        {"second amount not a number", header + "GoldCoins1,Gold,0,100;abc;200,0\n",
         "Invalid StoreItems data: Remote entry for StoreItem GoldCoins1 had invalid Tier Amount value at "
         "tier 1."},
        {"only unusable rows", header + "NoSuchItem,Gold,0,1,0\nGoldCoins1,Unknown,0,1,0\n",
         "Invalid StoreItems data: Sheet didn't contain any valid store items."},
        {"header only", header, "Sheet didn't contain any valid store items."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        std::unique_ptr<StoreSheetTests::PendingData> data;
        EXPECT_FALSE(sheet->ParseCSV(c.body, data));
        EXPECT_EQ(data, nullptr);
        EXPECT_TRUE(ErrorsContain(c.message)) << (errors.empty() ? "no error" : errors.back());
        EXPECT_FALSE(sheet->ParseAndApply(c.body));
        EXPECT_EQ(Find<StoreItem>("GoldCoins1")->rewardAmount.amountPerZone, (std::vector<int>{500}));
    }
}

TEST_F(RemoteStoreItemsTest, AmountCellsAcceptNumberStylesAndTrailingLineEndings) {
    // "12.0" is a whole number; a carriage return ends the last cell of a row saved on Windows.
    ASSERT_TRUE(sheet->ParseAndApply("h\r\nGoldCoins1,Gold,0, 12.0;7\r\n\r\n"));
    EXPECT_EQ(Find<StoreItem>("GoldCoins1")->rewardAmount.amountPerZone, (std::vector<int>{12, 7}));
}
