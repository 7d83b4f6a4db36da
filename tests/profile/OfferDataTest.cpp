// The price texts of the offer-data classes and their data form, and the level-up reward images.
#include "store/OfferData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "profile/Colors.h"
#include "profile/LevelUpRewardImages.h"
#include "profile/Wallet.h"
#include "support/fakes/FakeIapStore.h"

namespace Pellucor::Quarnvane {
namespace {

using Currency = Wallet::Currency;

// An amount of 0 gives the claim text before the currency matters. Other amounts give the
// currency's sprite tag, a space and the number with comma groups, so 1234567 reads 1,234,567.
// Podium points are expected to show the same coins tag as gold.
TEST(OfferData, CurrencyPricesReadTheClaimTextOrTheSpriteTagAndTheFormattedNumber) {
    struct Case {
        int amount;
        Currency currency;
        const char* text;
    };
    for (const Case& c :
         std::vector<Case>{{0, Currency::GEMS, "Claim"},
                           {1500, Currency::GEMS, "<sprite name=gems> 1,500"},
                           {250, Currency::GOLD, "<sprite name=coins> 250"},
                           {1234567, Currency::PODIUM_POINTS, "<sprite name=coins> 1,234,567"}}) {
        // The amount is streamed so that a failure names its row of the table.
        EXPECT_EQ(OfferData::GetCurrencyString(c.amount, c.currency), c.text) << c.amount;
    }
}

// The products are plain locals that the offers refer to. The soft and video prices come from the
// product or a fixed text, while the real-money price comes from whichever store is current.
TEST(OfferData, EachClassReadsItsOwnPrice) {
    SoftProduct soft;
    soft.currency = Currency::GEMS;
    soft.cost = 1500;
    VideoProduct video;
    IapProduct iap;
    iap.id = "gems.large";
    Platform::FakeIapStore store;
    // The store is a local registered by address, so it has to be unregistered before the test
    // ends. The checks in between are EXPECTs, which do not leave the test early, so the reset at
    // the end is reached.
    Store::IIapStore::SetCurrent(&store);

    SoftCurrencyOfferData softOffer;
    softOffer.product = Engine::AssetRef<SoftProduct>(&soft);
    EXPECT_EQ(softOffer.GetPriceString(), "<sprite name=gems> 1,500");

    FuelOfferData fuelOffer;
    fuelOffer.productNormal = Engine::AssetRef<SoftProduct>(&soft);
    EXPECT_EQ(fuelOffer.GetPriceString(), "<sprite name=gems> 1,500");

    DynamicSoftCurrencyOfferData dynamicOffer;
    // Without a product the dynamic offer reads as free instead of failing.
    EXPECT_EQ(dynamicOffer.GetPriceString(), "Claim");
    dynamicOffer.product = std::make_shared<Store::DynamicSoftProduct>(nullptr, Currency::GEMS, 40);
    EXPECT_EQ(dynamicOffer.GetPriceString(), "<sprite name=gems> 40");

    EXPECT_EQ(VideoOfferData().GetPriceString(), "Watch ad");

    IapOfferData iapOffer;
    iapOffer.product = Engine::AssetRef<IapProduct>(&iap);
    EXPECT_EQ(iapOffer.GetPriceString(), "");  // the store has no price yet
    store.prices["gems.large"] = "4,99 EUR";
    // The same offer object now gives a text, so the earlier empty answer was not kept: the price
    // is looked up by product id at the time of the call.
    EXPECT_EQ(iapOffer.GetPriceString(), "4,99 EUR");

    // A repeating offer reads its current product: soft, advert, real money, none.
    RepeatingOffer repeating;
    repeating.products = {Engine::AssetRef<Engine::Asset>(&soft), Engine::AssetRef<Engine::Asset>(&video),
                          Engine::AssetRef<Engine::Asset>(&iap)};
    // One text for each index. Index 2 expects an empty text even though the store has a price for
    // gems.large by now, and index 3 lies one past the three products.
    const std::vector<std::string> expected = {"<sprite name=gems> 1,500", "Watch ad", "", ""};
    for (int index = 0; index < 4; ++index) {
        repeating.productIndex = index;
        EXPECT_EQ(repeating.GetPriceString(), expected[static_cast<std::size_t>(index)]) << index;
    }
    // An index below the range gives the empty text too, like the one past the end.
    repeating.productIndex = -1;
    EXPECT_EQ(repeating.GetPriceString(), "");
    Store::IIapStore::SetCurrent(nullptr);
}

// The $type entry chooses the class to create and the other entries fill its fields. A failed read
// returns false and leaves its reason in the error string.
TEST(OfferData, AnEntryIsWrittenAndReadBackByItsClassName) {
    OfferDataRef ref;
    std::string error;
    ASSERT_TRUE(ref.FromJsonValue(
        Engine::JsonValue::parse(
            R"({"$type": "VideoOfferData", "sprite": "ad_gold", "placement": "daily_deals"})"),
        error))
        << error;
    // The cast shows that the object really has the named class. The null check is an ASSERT
    // because the next lines read through the pointer.
    auto* video = dynamic_cast<VideoOfferData*>(ref.get());
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->sprite, "ad_gold");
    EXPECT_EQ(video->placement, Ads::AdManager::Placements::AdPlacement::daily_deals);
    EXPECT_EQ(ref.ToJsonValue()["$type"], "VideoOfferData");

    // An unknown class name is refused and named in the error, so bad data can be traced to its
    // entry.
    EXPECT_FALSE(ref.FromJsonValue(Engine::JsonValue::parse(R"({"$type": "NoSuchOffer"})"), error));
    EXPECT_NE(error.find("NoSuchOffer"), std::string::npos);
    // A known field is not enough to guess the class: without $type the read fails.
    EXPECT_FALSE(ref.FromJsonValue(Engine::JsonValue::parse(R"({"sprite": "x"})"), error));
}

// Only the background and tag sprites are named, so the frame is the picture that has to be
// switched off.
TEST(LevelUpRewardImages, TheBackgroundShowsOnlyThePicturesThatExist) {
    Engine::Runtime runtime;
    Engine::GameObject* object = Engine::GameObject::Create("card");
    auto* background = object->AddComponent<Engine::Image>();
    auto* frame = Engine::GameObject::Create("frame")->AddComponent<Engine::Image>();
    auto* tag = Engine::GameObject::Create("tag")->AddComponent<Engine::Image>();

    LevelUpRewardImages::SpriteImage image;
    image.backgroundSprite = "bg_epic";
    image.rarityTagSprite = "tag";
    image.ApplyBackgroundToImage(*background, *frame, *tag, Rarity::Epic);
    EXPECT_TRUE(background->enabled());
    ASSERT_NE(background->sprite, nullptr);
    EXPECT_EQ(background->sprite->name, "bg_epic");
    EXPECT_FALSE(frame->enabled());
    EXPECT_TRUE(tag->enabled());
    // The tint comes from the rarity passed to the call, since the image itself is given none
    // here.
    EXPECT_EQ(tag->color, RarityExtensions::ToColor(Rarity::Epic));
}

}  // namespace
}  // namespace Pellucor::Quarnvane
