// The store-offers sheet: how rows become offers, the sheets it refuses, and the lookups of offers
// by id, zone and category.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "online/RemoteStoreOffers.h"
#include "online/StoreSheetsTestSupport.h"
#include "store/OfferData.h"

using namespace Pellucor::Quarnvane;

namespace {

using Content = RemoteStoreOffers::OfferContent;

// Offer settings for the category lookups: a real-money Japan offer, a Spain setting whose first
// offer is not a real-money one, and two trifold settings that both hold the "QuarnRiches" offer.
const char* kOfferSettings = R"({"assets": [
    {"type": "StoreItem", "name": "QuarnRichesAll", "id": "QuarnRiches", "rewardType": "Trifold", "subType": -1},
    {"type": "StoreItem", "name": "QuarnRoyaltyAll", "id": "QuarnRoyalty", "rewardType": "Trifold", "subType": -1},
    {"type": "StoreOfferSetting", "name": "ZoneJapan", "offerCategory": "JapanOffer",
     "offers": [{"$type": "IapOfferData", "item": "JapanOfferItem", "product": "JapanOffer"}]},
    {"type": "StoreOfferSetting", "name": "ZoneSpain", "offerCategory": "SpainOffer",
     "offers": [{"$type": "SoftCurrencyOfferData", "item": "GoldCoins1", "product": "GoldCoins1Product"}]},
    {"type": "StoreOfferSetting", "name": "RichesA", "offerCategory": "TrifoldOffers",
     "offers": [{"$type": "TrifoldOffer", "item": "QuarnRoyaltyAll"},
                {"$type": "TrifoldOffer", "item": "QuarnRichesAll", "buyAllProduct": "Gems2"}]},
    {"type": "StoreOfferSetting", "name": "RichesB", "offerCategory": "TrifoldOffers",
     "offers": [{"$type": "TrifoldOffer", "item": "QuarnRichesAll", "buyAllProduct": "JapanOffer"}]},
    {"type": "RemoteStoreOffers", "name": "RemoteStoreOffers", "baseKey": "StoreOffers",
     "storeOfferSettings": ["GoldOfferSettings", "ZoneJapan", "ZoneSpain", "RichesA", "RichesB"],
     "offers": [{"id": "WelcomeOffer", "contents": [{"id": "WelcomeOffer", "gemsAmount": 5}]}]}
]})";

const char* kHeader =
    "Id,Index,Category,Gems,Gold,PodiumPoints,NumCarCards,CarName,FuelType,FuelAmount,CardPackType,"
    "CardPackAmount,Savings,CardPack,AvatarSpins\n";

class RemoteStoreOffersTest : public StoreSheetTests::StoreSheetWorld {
protected:
    void SetUp() override {
        StoreSheetWorld::SetUp();
        LoadStore(kOfferSettings);
        sheet = Find<RemoteStoreOffers>("RemoteStoreOffers");
        ASSERT_NE(sheet, nullptr);
    }
    RemoteStoreOffers* sheet = nullptr;
};

}  // namespace

TEST_F(RemoteStoreOffersTest, RowsJoinTheirOffersInSheetOrderWithDefaultsAndDerivedPacks) {
    const std::string csv =
        std::string(kHeader) +
        "QuarnRiches,0,TrifoldOffers,0,12000,0,0,,,0,,0,30,,0\n"
        "WelcomeOffer,0,3,250,2500,0,0,Falcon,LowTest,0,PlatinumPackWelcome,1,80,,0\n"
        "QuarnRiches,1,TrifoldOffers,300,0,0,0,,,0,Silver,2,40,,0\n"      // grade only: SilverPack
        "QuarnRiches,2,,0,0,10,5,Delta,Hyper,4,Silver,1,50,GoldPack,3\n"  // the pack column wins
        "JapanOffer,7,Bogus,150,4000,0,15,99,Torpedo,5,,0,65,,0\n"        // unknown names: defaults
        "\n";
    ASSERT_TRUE(sheet->ParseAndApply(csv));
    ASSERT_EQ(sheet->offers.size(), 3u);
    EXPECT_EQ(sheet->offers[0].id, "QuarnRiches");
    EXPECT_EQ(sheet->offers[1].id, "WelcomeOffer");
    EXPECT_EQ(sheet->offers[2].id, "JapanOffer");

    const std::vector<Content>* riches = sheet->GetTrifoldOfferContents("QuarnRiches");
    ASSERT_NE(riches, nullptr);
    ASSERT_EQ(riches->size(), 3u);
    EXPECT_EQ((*riches)[0].goldAmount, 12000);
    EXPECT_EQ((*riches)[0].cardPack, CardPackId::Undefined);
    EXPECT_EQ((*riches)[1].gemsAmount, 300);
    EXPECT_EQ((*riches)[1].cardPack, CardPackId::SilverPack);
    const Content& third = (*riches)[2];
    EXPECT_EQ(third.index, 2);
    EXPECT_EQ(third.category, OfferCategory::Gold);
    EXPECT_EQ(third.podiumPointsAmount, 10);
    EXPECT_EQ(third.numCarCards, 5);
    EXPECT_EQ(third.carName, CarName::Delta);
    EXPECT_EQ(third.fuelType, FuelType::Hyper);
    EXPECT_EQ(third.fuelAmount, 4);
    EXPECT_EQ(third.cardPackType, CardPackRarity::Silver);
    EXPECT_EQ(third.cardPack, CardPackId::GoldPack);
    EXPECT_EQ(third.cardPackAmount, 1);
    EXPECT_EQ(third.savings, 50);
    EXPECT_EQ(third.avatarSpins, 3);

    const Content* welcome = sheet->GetWelcomePack();
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->category, OfferCategory::WelcomePackOffer);
    EXPECT_EQ(welcome->cardPack, CardPackId::WelcomePack);
    EXPECT_EQ(sheet->GetSingleOffer("QuarnRiches"), &riches->front());

    const Content* japan = sheet->GetZoneOffer(Zone::Japan);
    ASSERT_NE(japan, nullptr);
    EXPECT_EQ(japan->index, 7);
    EXPECT_EQ(japan->category, OfferCategory::Gold);
    EXPECT_EQ(japan->carName, CarName::Falcon);  // 99 names no car
    EXPECT_EQ(japan->fuelType, FuelType::Torpedo);
    EXPECT_EQ(sheet->GetZoneOffer(Zone::Spain), nullptr);
    EXPECT_EQ(sheet->GetSingleOffer("FirstPurchaseGift"), nullptr);
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

TEST_F(RemoteStoreOffersTest, RefusedSheetsKeepThePreviousOffers) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string(kHeader) + "JapanOffer,0,JapanOffer,1,0,0,0,,,0,,0,0,,0\n,0,Gold,5,0,0,0,,,0,,0,0,,0\n",
         "Invalid Store Offer data: id is null"},
        {kHeader, "Invalid Store Offer data: Sheet didn't contain any offers."},
        {"", "Invalid Store Offer data: Sheet didn't contain any offers."},
    };
    for (const auto& [csv, message] : cases) {
        SCOPED_TRACE(message);
        errors.clear();
        EXPECT_FALSE(sheet->ParseAndApply(csv));
        EXPECT_TRUE(ErrorsContain(message));
        ASSERT_EQ(sheet->offers.size(), 1u);
        EXPECT_EQ(sheet->GetWelcomePack()->gemsAmount, 5);
    }
}

TEST_F(RemoteStoreOffersTest, AnEmptyOfferHidesALaterOfferWithTheSameId) {
    Content gift;
    gift.id = "FirstPurchaseGift";
    sheet->offers = {RemoteStoreOffers::Offer{"FirstPurchaseGift", {}},
                     RemoteStoreOffers::Offer{"FirstPurchaseGift", {gift}}};
    EXPECT_EQ(sheet->GetSingleOffer("FirstPurchaseGift"), nullptr);
    ASSERT_NE(sheet->GetTrifoldOfferContents("FirstPurchaseGift"), nullptr);
    EXPECT_TRUE(sheet->GetTrifoldOfferContents("FirstPurchaseGift")->empty());
}

TEST_F(RemoteStoreOffersTest, ZonesMapToTheirOfferIdsCategoriesAndRealMoneyOffers) {
    struct Case {
        Zone zone;
        std::optional<std::string> offerId;
        OfferCategory category;
    };
    const std::vector<Case> cases = {
        {Zone::NewZealand, std::nullopt, OfferCategory::Undefined},
        {Zone::Japan, "JapanOffer", OfferCategory::JapanOffer},
        {Zone::Spain, "SpainOffer", OfferCategory::SpainOffer},
        {Zone::France, "FranceOffer", OfferCategory::FranceOffer},
        {Zone::Australia, "AustraliaOffer", OfferCategory::AustraliaOffer},
        {Zone::Argentina, "ArgentinaOffer", OfferCategory::ArgentinaOffer},
        {Zone::Sweden, "SwedenOffer", OfferCategory::SwedenOffer},
        {Zone::USA, "USAOffer", OfferCategory::USAOffer},
        {static_cast<Zone>(8), std::nullopt, OfferCategory::Undefined},
        {static_cast<Zone>(-3), std::nullopt, OfferCategory::Undefined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.zone));
        EXPECT_EQ(RemoteStoreOffers::ZoneToOfferId(c.zone), c.offerId);
        EXPECT_EQ(RemoteStoreOffers::ZoneToOfferCategory(c.zone), c.category);
        if (c.offerId) {
            EXPECT_EQ(static_cast<int>(c.category), static_cast<int>(c.zone) + 4);
        }
    }
    EXPECT_TRUE(ErrorsContain("No zone offer for zone 8."));

    IapOfferData* japan = sheet->GetZoneOfferIap(Zone::Japan);
    ASSERT_NE(japan, nullptr);
    EXPECT_EQ(japan->product.name(), "JapanOffer");
    EXPECT_EQ(sheet->GetZoneOfferIap(Zone::Spain), nullptr);   // first offer is not a real-money one
    EXPECT_EQ(sheet->GetZoneOfferIap(Zone::France), nullptr);  // no setting of that category
    EXPECT_EQ(sheet->GetZoneOfferIap(Zone::NewZealand), nullptr);
    EXPECT_EQ(sheet->GetZoneOffer(Zone::NewZealand), nullptr);
}

TEST_F(RemoteStoreOffersTest, TrifoldAndCategoryLookupsSearchTheOfferSettings) {
    TrifoldOffer* riches = sheet->GetTrifoldOffer("QuarnRiches");
    ASSERT_NE(riches, nullptr);
    EXPECT_EQ(riches->buyAllProduct.name(), "JapanOffer");  // the last setting holding it wins
    ASSERT_NE(sheet->GetTrifoldOffer("QuarnRoyalty"), nullptr);
    EXPECT_EQ(sheet->GetTrifoldOffer("WelcomeOffer"), nullptr);

    EXPECT_EQ(sheet->GetOfferSettings(OfferCategory::TrifoldOffers), Find<StoreOfferSetting>("RichesA"));
    EXPECT_EQ(sheet->GetOfferSettings(OfferCategory::Gold), Find<StoreOfferSetting>("GoldOfferSettings"));
    EXPECT_EQ(sheet->GetOfferSettings(OfferCategory::Avatars), nullptr);
}
