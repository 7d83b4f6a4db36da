// The soft-products and hard-products sheets: which rows they take, which sheets they refuse, and
// what applying writes into the product assets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/RemoteHardProducts.h"
#include "online/RemoteSoftProducts.h"
#include "online/StoreSheetsTestSupport.h"
#include "store/IapProduct.h"
#include "store/SoftProduct.h"

using namespace Pellucor::Quarnvane;

namespace {

// Adds the two product sheets to the store assets that the shared world loads, GoldCoins1Product
// at a cost of 20 among them. Tests call ParseAndApply, which returns false for a refused sheet,
// and then look up the product assets by name to see what was written.
class ProductSheetsTest : public StoreSheetTests::StoreSheetWorld {
protected:
    void SetUp() override {
        StoreSheetWorld::SetUp();
        LoadStore(R"({"assets": [
            {"type": "RemoteSoftProducts", "name": "RemoteSoftProducts", "baseKey": "SoftProducts"},
            {"type": "RemoteHardProducts", "name": "RemoteHardProducts", "baseKey": "HardProducts"}]})");
        soft = Find<RemoteSoftProducts>("RemoteSoftProducts");
        hard = Find<RemoteHardProducts>("RemoteHardProducts");
        // If either sheet were not found, the fatal failure would keep the test body from running
        // with a null pointer.
        ASSERT_TRUE(soft && hard);
    }
    RemoteSoftProducts* soft = nullptr;
    RemoteHardProducts* hard = nullptr;
};

}  // namespace

TEST_F(ProductSheetsTest, SoftSheetSetsCurrencyAndCostOfNamedProducts) {
    // Rows find their product by asset name. An unknown name costs only its own row and a warning,
    // as long as another row names a known product. The link from product to item has no column,
    // so it must come through unchanged.
    ASSERT_TRUE(
        soft->ParseAndApply("ProductName,Currency,Cost\n"
                            "GoldCoins1Product,GOLD,0\n"  // a free product is allowed
                            "FuelProduct_Pronto,2,750\n"  // currency as a number
                            "NoSuchProduct,GEMS,10\n"));
    SoftProduct* coins = Find<SoftProduct>("GoldCoins1Product");
    EXPECT_EQ(coins->currency, Wallet::Currency::GOLD);
    EXPECT_EQ(coins->cost, 0);
    EXPECT_EQ(coins->item.name(), "GoldCoins1");
    SoftProduct* fuel = Find<SoftProduct>("FuelProduct_Pronto");
    EXPECT_EQ(fuel->currency, Wallet::Currency::GEMS);
    EXPECT_EQ(fuel->cost, 750);
    EXPECT_TRUE(WarningsContain("Live SoftProduct sheet contained an undefined product (NoSuchProduct)"));
}

TEST_F(ProductSheetsTest, SoftSheetRefusesNegativeOrMissingCostsAndSheetsWithoutProducts) {
    struct Case {
        const char* name;
        std::string body;
        std::string message;
    };
    // The first row is skipped as the header whatever it says, so a single "h" will do.
    const std::vector<Case> cases = {
        {"negative cost", "h\nGoldCoins1Product,GEMS,-5\n",
         "Invalid SoftProduct data: Sheet contained a product (GoldCoins1Product) with a negative cost "
         "(GEMS, -5)."},
        // An empty cost reads as the smallest integer and an unknown currency as PODIUM_POINTS.
        {"empty cost", "h\nGoldCoins1Product,Diamonds,\n",
         "(GoldCoins1Product) with a negative cost (PODIUM_POINTS, -2147483648)."},
        {"no known product", "h\nNoSuchProduct,GEMS,10\n",
         "Invalid SoftProduct data: Sheet didn't contain any valid products."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Errors from the case before would otherwise count for this one.
        errors.clear();
        EXPECT_FALSE(soft->ParseAndApply(c.body));
        EXPECT_TRUE(ErrorsContain(c.message)) << (errors.empty() ? "no error" : errors.front());
        // 20 is the cost the store was loaded with. Checking it after each case shows that a
        // refused sheet wrote nothing.
        EXPECT_EQ(Find<SoftProduct>("GoldCoins1Product")->cost, 20);
    }
}

TEST_F(ProductSheetsTest, HardSheetSetsProductIdAndPriceTierAndRefusesNegativeTiers) {
    ASSERT_TRUE(hard->ParseAndApply("h\nGems2,gems2_sale,3\nJapanOffer,,7\n"));
    EXPECT_EQ(Find<IapProduct>("Gems2")->id, "gems2_sale");
    EXPECT_EQ(Find<IapProduct>("Gems2")->priceTier, 3);
    EXPECT_EQ(Find<IapProduct>("JapanOffer")->id, "japan_offer");  // an empty id cell keeps the id
    EXPECT_EQ(Find<IapProduct>("JapanOffer")->priceTier, 7);
    EXPECT_EQ(Find<IapProduct>("JapanOffer")->item.name(), "JapanOfferItem");

    // The price tier cell is empty and counts as negative, just as an empty cost does in the soft
    // sheet. The id "gems2" in the same row is not reported as a fault.
    EXPECT_FALSE(hard->ParseAndApply("h\nGems2,gems2,\n"));
    EXPECT_TRUE(ErrorsContain(
        "Invalid HardProduct data: Sheet contained a product (Gems2) with a negative price tier"));
    EXPECT_FALSE(hard->ParseAndApply("h\nNoSuchProduct,x,1\n"));
    EXPECT_TRUE(ErrorsContain("Invalid HardProduct data: Sheet didn't contain any valid products."));
    // 3 comes from the first sheet, so neither of the refused ones touched the product.
    EXPECT_EQ(Find<IapProduct>("Gems2")->priceTier, 3);
}
