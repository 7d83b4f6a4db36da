// The shipped store data: every reference resolves, each store sheet in data/sheets reproduces the
// authored values it would overwrite, and the offers the profile grants exist.
#include <gtest/gtest.h>

#include <string>

#include "engine/serialization/Json.h"
#include "hub/assets/Economy.h"
#include "online/RemoteHardProducts.h"
#include "online/RemoteSoftProducts.h"
#include "online/RemoteStartPackage.h"
#include "online/RemoteStoreItems.h"
#include "online/RemoteStoreOffers.h"
#include "online/StoreSheetsTestSupport.h"
#include "store/IapProduct.h"
#include "store/OfferData.h"
#include "store/SoftProduct.h"
#include "store/StoreItem.h"
#include "store/StoreOfferSetting.h"
#include "store/VideoProduct.h"

using namespace Pellucor::Quarnvane;

namespace {

// Checks the shipped store assets against each other and against the sheets that describe the same
// values. SetUp loads the data folder and starts the hub, so lookups go to the real catalogue.
// Parse turns one sheet into pending data held by the fixture, and the tests compare that, row by
// row, with the assets already loaded. The remaining tests follow references from products and
// offers, and look up offers by id and zone.
class StoreDataTest : public StoreSheetTests::StoreSheetWorld {
protected:
    void SetUp() override {
        StoreSheetWorld::SetUp();
        LoadDataFolder();
    }
    // Pending has to be the type this sheet's ParseCSV produces. The dynamic_cast gives null for
    // another type or when parsing left nothing, so callers assert on the result before using it.
    template <class Sheet, class Pending>
    const Pending* Parse(Sheet* sheet, const std::string& file) {
        EXPECT_NE(sheet, nullptr);
        // An ASSERT can't be used in a function that returns a value, so the null case is reported
        // by the EXPECT and then left by hand.
        if (!sheet) return nullptr;
        // Ties the file to the table: a base key of StoreItems must give storeitems.csv, so a
        // renamed key or a mismatched call shows up here.
        EXPECT_EQ(ToLower(sheet->baseKey) + ".csv", file);
        std::string csv = ReadSheet(file);
        // ReadSheet returns an empty string for a missing file, so this tells a missing sheet
        // apart from one that fails to parse.
        EXPECT_FALSE(csv.empty()) << file;
        EXPECT_TRUE(sheet->ParseCSV(csv, pending_)) << AllErrors();
        return dynamic_cast<const Pending*>(pending_.get());
    }
    static std::string ToLower(std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

private:
    // Owns the data behind the pointer Parse returns. There is a single slot, so a result is good
    // only until the next Parse in the same test.
    std::unique_ptr<StoreSheetTests::PendingData> pending_;
};

}  // namespace

TEST_F(StoreDataTest, ProductsAndOffersReferToExistingAssets) {
    Engine::AssetStore& store = Engine::AssetStore::Current();
    for (SoftProduct* product : store.All<SoftProduct>()) EXPECT_TRUE(product->item) << product->name;
    for (VideoProduct* product : store.All<VideoProduct>()) EXPECT_TRUE(product->item) << product->name;
    // An item must be present exactly when the product isn't itemless, so an unexpected item fails
    // as well as a missing one. Searching backwards from position 0 makes rfind a prefix test:
    // QuarnStashTier3 would count as itemless, OldQuarnStashTier3 would not.
    for (IapProduct* product : store.All<IapProduct>()) {
        // Reward-track tiers and the paid start package are granted by their product, not an item.
        const bool itemless =
            product->name.rfind("QuarnStashTier", 0) == 0 || product->name == "StartPackage2";
        EXPECT_EQ(static_cast<bool>(product->item), !itemless) << product->name;
        EXPECT_FALSE(product->id.empty()) << product->name;
    }
    for (StoreItem* item : store.All<StoreItem>()) {
        EXPECT_NE(item->rewardType, RewardType::Unknown) << item->name;
        EXPECT_FALSE(item->rewardAmount.amountPerZone.empty()) << item->name;
    }
    for (StoreOfferSetting* setting : store.All<StoreOfferSetting>()) {
        EXPECT_NE(setting->offerCategory, OfferCategory::Undefined) << setting->name;
        EXPECT_FALSE(setting->offers.empty()) << setting->name;
        for (const OfferDataRef& offer : setting->offers) {
            // This must be an ASSERT, because the check below dereferences the offer.
            ASSERT_TRUE(offer) << setting->name;
            // Offers in the start-package category may lack an item, in line with the itemless
            // StartPackage2 product above.
            if (setting->offerCategory != OfferCategory::StartPackage) {
                EXPECT_TRUE(offer->item) << setting->name;
            }
        }
    }
    // Loading ran in SetUp, so an asset that loaded but logged an error is caught here too.
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

// For all three sheets, equal counts together with a successful lookup for each row show that rows
// and assets match one to one, provided the names in a sheet are unique.
TEST_F(StoreDataTest, ItemAndProductSheetsMatchTheAuthoredCatalogue) {
    using ItemsData = RemoteStoreItems::PendingStoreItemsData;
    const ItemsData* items =
        Parse<RemoteStoreItems, ItemsData>(DVAssets::RemoteStoreItems(), "storeitems.csv");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->storeItems.size(), Engine::AssetStore::Current().All<StoreItem>().size());
    for (const auto& row : items->storeItems) {
        const StoreItem* item = RemoteStoreItems::FindStoreItem(row.itemName);
        ASSERT_NE(item, nullptr) << row.itemName;
        EXPECT_EQ(row.rewardType, item->rewardType) << row.itemName;
        EXPECT_EQ(row.subType, item->subType) << row.itemName;
        // The whole list is compared, so the number and order of the amounts must agree, not just
        // the values.
        EXPECT_EQ(row.tierAmounts, item->rewardAmount.amountPerZone) << row.itemName;
        EXPECT_EQ(row.savings, item->savings) << row.itemName;
    }

    using SoftData = RemoteSoftProducts::PendingSoftProductsData;
    // This parse reuses the fixture's slot, so items must not be used from here on. The same holds
    // for soft once the hard products are parsed.
    const SoftData* soft =
        Parse<RemoteSoftProducts, SoftData>(DVAssets::RemoteSoftProducts(), "softproducts.csv");
    ASSERT_NE(soft, nullptr);
    EXPECT_EQ(soft->productList.size(), Engine::AssetStore::Current().All<SoftProduct>().size());
    for (const auto& row : soft->productList) {
        const SoftProduct* product = RemoteSoftProducts::FindSoftProduct(row.productName);
        ASSERT_NE(product, nullptr) << row.productName;
        EXPECT_EQ(row.currency, product->currency) << row.productName;
        EXPECT_EQ(row.cost, product->cost) << row.productName;
    }

    using HardData = RemoteHardProducts::PendingHardProductsData;
    const HardData* hard =
        Parse<RemoteHardProducts, HardData>(DVAssets::RemoteHardProducts(), "hardproducts.csv");
    ASSERT_NE(hard, nullptr);
    // Counting IapProduct assets means that itemless products such as StartPackage2 need a row
    // too.
    EXPECT_EQ(hard->productList.size(), Engine::AssetStore::Current().All<IapProduct>().size());
    for (const auto& row : hard->productList) {
        const IapProduct* product = RemoteHardProducts::FindHardProduct(row.productName);
        ASSERT_NE(product, nullptr) << row.productName;
        EXPECT_EQ(row.productId, product->id) << row.productName;
        EXPECT_EQ(row.priceTier, product->priceTier) << row.productName;
    }
}

TEST_F(StoreDataTest, StartPackageAndOfferSheetsMatchTheAuthoredAssets) {
    RemoteStartPackage* startPackage = DVAssets::RemoteStartPackage();
    using StartData = RemoteStartPackage::PendingStartPackageData;
    const StartData* streaks = Parse<RemoteStartPackage, StartData>(startPackage, "startpackage.csv");
    ASSERT_NE(streaks, nullptr);
    // Comparing the written JSON covers nested values in one check and prints both sides as text
    // when they differ.
    EXPECT_EQ(Engine::Json::Write(streaks->freeStreak), Engine::Json::Write(startPackage->freeStreak));
    EXPECT_EQ(Engine::Json::Write(streaks->paidStreak), Engine::Json::Write(startPackage->paidStreak));
    // The name has to agree with the one treated as itemless in the reference test, or that
    // exemption would apply to the wrong product.
    EXPECT_EQ(startPackage->paidStreak.product.name(), "StartPackage2");

    RemoteStoreOffers* offers = DVAssets::RemoteStoreOffers();
    using OfferData = RemoteStoreOffers::PendingStoreOfferData;
    const OfferData* parsed = Parse<RemoteStoreOffers, OfferData>(offers, "storeoffers.csv");
    ASSERT_NE(parsed, nullptr);
    // The loop indexes both lists with the same i, so unequal sizes have to stop the test before
    // it reads past the shorter one.
    ASSERT_EQ(parsed->offers.size(), offers->offers.size());
    for (size_t i = 0; i < parsed->offers.size(); ++i) {
        // Pairs are matched by position, so sheet rows must be in the order of the authored
        // offers.
        EXPECT_EQ(parsed->offers[i].first, offers->offers[i].id);
        EXPECT_EQ(parsed->offers[i].second, offers->offers[i].contents) << offers->offers[i].id;
    }
}

TEST_F(StoreDataTest, EveryOfferTheProfileGrantsExists) {
    const RemoteStoreOffers* offers = DVAssets::RemoteStoreOffers();
    ASSERT_NE(offers, nullptr);
    ASSERT_NE(offers->GetWelcomePack(), nullptr);
    ASSERT_NE(offers->GetSingleOffer(StoreOfferIds::FirstPurchaseGift), nullptr);
    // Stepping through the numbers relies on the zones from Japan to USA having consecutive enum
    // values. The same number is then expected as the item's subType.
    for (int z = static_cast<int>(Zone::Japan); z <= static_cast<int>(Zone::USA); ++z) {
        const Zone zone = static_cast<Zone>(z);
        EXPECT_NE(offers->GetZoneOffer(zone), nullptr) << z;
        const IapOfferData* iap = offers->GetZoneOfferIap(zone);
        ASSERT_NE(iap, nullptr) << z;
        ASSERT_TRUE(iap->item) << z;
        EXPECT_EQ(iap->item->rewardType, RewardType::ZoneOffer);
        EXPECT_EQ(iap->item->subType, z);
        // The dereference needs a zone that has an offer id. The id must match the item's own id,
        // not the product's.
        EXPECT_EQ(iap->item->id, *RemoteStoreOffers::ZoneToOfferId(zone));
    }
    // A zone without a paid offer answers null, so callers have to check before using the result.
    EXPECT_EQ(offers->GetZoneOfferIap(Zone::NewZealand), nullptr);
    // The contents and the offer itself come from separate lookups, so the count of three is
    // checked on each. The product that buys all of them is held apart from the three single
    // products.
    for (const char* id : {StoreOfferIds::QuarnRiches, StoreOfferIds::QuarnRoyalty}) {
        ASSERT_NE(offers->GetTrifoldOfferContents(id), nullptr) << id;
        EXPECT_EQ(offers->GetTrifoldOfferContents(id)->size(), 3u) << id;
        const TrifoldOffer* trifold = offers->GetTrifoldOffer(id);
        ASSERT_NE(trifold, nullptr) << id;
        EXPECT_EQ(trifold->items.size(), 3u);
        EXPECT_EQ(trifold->products.size(), 3u);
        EXPECT_TRUE(trifold->buyAllProduct);
    }
}
