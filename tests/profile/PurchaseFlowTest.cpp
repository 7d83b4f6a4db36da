// Purchases through the store channels: paying in each currency, paying with an advert, granting a
// completed purchase and forcing its upload, counting offers, and granting race rewards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/TimeUtil.h"
#include "engine/core/Time.h"
#include "hub/assets/Events/Profile.h"
#include "hub/assets/Events/Store.h"
#include "online/RemoteRaceRewards.h"
#include "profile/PurchaseTestSupport.h"
#include "profile/events/CardPackAwardedEventChannel.h"
#include "store/events/DynamicSoftPurchaseStartedChannel.h"
#include "store/events/SoftPurchaseStartedChannel.h"
#include "store/events/VideoPurchaseStartedChannel.h"

namespace PurchaseTests {
namespace {

using Currency = Wallet::Currency;
using Status = PurchaseUpdatedChannel::Status;
using AdPlacement = Ads::AdManager::Placements::AdPlacement;

// Purchases start the way the game starts them, by raising a channel with a product. The result is
// then read from the wallet, the records and the lists that PurchaseWorld fills.
class PurchaseFlowTest : public PurchaseWorld {
protected:
    // A product of the 1000-gold item at a price.
    SoftProduct GoldFor(Currency currency, int cost) {
        // The product is built in memory and only its item comes from the loaded assets, so each
        // case can choose its own currency and cost.
        SoftProduct product;
        product.item = Engine::AssetRef<StoreItem>(Find<StoreItem>("GoldItem"));
        product.currency = currency;
        product.cost = cost;
        return product;
    }
    VideoProduct VideoOf(const char* item) {
        VideoProduct product;
        product.item = Engine::AssetRef<StoreItem>(Find<StoreItem>(item));
        return product;
    }
    // Passes a pointer to the caller's product, which therefore has to live until the purchase has
    // been handled.
    void Buy(SoftProduct& product) { DVAssets::SoftPurchaseStartedChannel()->RaiseEvent(&product); }
    // A price of 0 gems means that paying cannot fail and takes nothing, so any change in the
    // wallet comes from the grant. The product lives only during this call, so the purchase has to
    // be finished when RaiseEvent returns.
    void Buy(StoreItem* item) {
        Store::DynamicSoftProduct product(item, Currency::GEMS, 0);
        DVAssets::DynamicSoftPurchaseStartedChannel()->RaiseEvent(&product);
    }
};

TEST_F(PurchaseFlowTest, SoftProductsPayInTheirOwnCurrencyAndAreGrantedOnlyWhenPaid) {
    struct Case {
        const char* what;
        Currency currency;
        int cost;
        int held;
        const char* status;
        bool sound;
        int heldAfter;  // of the paying currency, the 1000 granted gold included
    };
    // With 600 gold and a cost of 500, 100 is left and the granted 1000 makes 1100. A balance
    // equal to the cost is enough, as 30 gems for 30 shows, while 19 points for 20 is refused and
    // keeps all 19.
    const std::vector<Case> cases = {
        {"500 gold with 400", Currency::GOLD, 500, 400, "NotEnoughSoftCurrency", false, 400},
        {"500 gold with 600", Currency::GOLD, 500, 600, "Completed", true, 1100},
        {"30 gems with 30", Currency::GEMS, 30, 30, "Completed", true, 0},
        {"20 podium points with 25", Currency::PODIUM_POINTS, 20, 25, "Completed", true, 5},
        {"20 podium points with 19", Currency::PODIUM_POINTS, 20, 19, "NotEnoughSoftCurrency", false, 19},
        {"free", Currency::GOLD, 0, 0, "Completed", false, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh wallet keeps gold granted in an earlier case out of this one.
        wallet() = Wallet{};
        *(c.currency == Currency::GOLD   ? &wallet().gold
          : c.currency == Currency::GEMS ? &wallet().gems
                                         : &wallet().podiumPoints) = c.held;
        events.clear();
        ClearForcedUpload();
        // The transaction log grows from case to case, so only the difference from this size is
        // checked.
        const std::size_t logged = logEntries().size();

        SoftProduct product = GoldFor(c.currency, c.cost);
        Buy(product);

        // The free product is the one completed case without a sound. Comparing whole lists also
        // proves that no second status was raised.
        std::vector<std::string> expected = {c.status};
        if (c.sound) expected.push_back("sound BUY");
        EXPECT_EQ(events, expected);  // the sound follows the grant
        EXPECT_EQ(wallet().GetAmount(c.currency), c.heldAfter);
        const bool completed = std::string(c.status) == "Completed";
        EXPECT_EQ(forcedUpload(), completed);
        // The free case expects two new entries as well, although its cost is 0. A refused
        // purchase adds none.
        EXPECT_EQ(logEntries().size(), completed ? logged + 2 : logged);  // the spend and the gain
    }
}

TEST_F(PurchaseFlowTest, AVideoProductIsGrantedOnlyWhenTheAdvertWasWatched) {
    Add(R"({"assets": [{"type": "StoreItem", "name": "AdGold", "rewardType": "Gold",
                        "rewardAmount": {"amountPerZone": [250]}}]})");
    // Declared outside the lambda because the channel receives its address, and in the delayed
    // case below the answer arrives after watch() has returned.
    VideoProduct product = VideoOf("AdGold");
    auto watch = [&] {
        DVAssets::VideoPurchaseStartedChannel()->RaiseEvent(AdPlacement::daily_deals, &product);
    };

    watch();
    EXPECT_EQ(events, (std::vector<std::string>{"Completed"}));
    EXPECT_EQ(wallet().gold, 250);
    // Only text parameters appear in these lines. The order shows that the advert was requested
    // before the currency was received.
    EXPECT_EQ(analytics,
              (std::vector<std::string>{"ad_rewarded_requested ad_format=daily_deals",
                                        "currency_received source=purchase item_id=Currency_GOLD"}));
    EXPECT_EQ(adverts->shownPlacements, (std::vector<AdPlacement>{AdPlacement::daily_deals}));

    events.clear();
    ClearForcedUpload();
    // From here the fake reports an advert that was not watched to the end: the gold stays at 250,
    // no upload is forced and the player sees one popup about it.
    adverts->watchResult = false;
    watch();
    EXPECT_EQ(events, (std::vector<std::string>{"UserCancelled"}));
    EXPECT_EQ(adverts->watchTillTheEndPopups, 1);
    EXPECT_EQ(wallet().gold, 250);
    EXPECT_FALSE(forcedUpload());

    // The answer comes when the advert closes.
    events.clear();
    adverts->answerLater = true;
    watch();
    // While the advert is open there must be neither a status nor a grant.
    EXPECT_TRUE(events.empty());
    // An assertion, because the checks below make sense only if an advert was really waiting for
    // its answer. The grant then takes the gold from 250 to 500.
    ASSERT_TRUE(adverts->FinishAdvert(true));
    EXPECT_EQ(events, (std::vector<std::string>{"Completed"}));
    EXPECT_EQ(wallet().gold, 500);

    events.clear();
    adverts->rewardedAvailable = false;
    watch();
    EXPECT_EQ(events, (std::vector<std::string>{"NoRewardedVideoAvailable"}));
    // The fake belongs to the ad manager slot that is emptied here, so adverts must not be used
    // after this line. Having no manager gives the same status as having no video, and events, not
    // cleared in between, holds it twice.
    DV::SetAdManager(nullptr);
    watch();
    EXPECT_EQ(events, (std::vector<std::string>{"NoRewardedVideoAvailable", "NoRewardedVideoAvailable"}));
    EXPECT_EQ(wallet().gold, 500);
}

TEST_F(PurchaseFlowTest, APaidRealMoneyPurchaseIsGrantedMarkedAndForcesTheUpload) {
    // The product refers to GemsItem from the shared registry, which is worth 80 gems.
    Add(R"({"assets": [{"type": "IapProduct", "name": "GemsProduct", "id": "gems.small", "item": "GemsItem"}]})");
    IapProduct* gems = Find<IapProduct>("GemsProduct");

    // A purchase that did not complete changes nothing.
    DVAssets::PurchaseUpdatedChannel()->RaiseEvent(gems, Status::UserCancelled);
    EXPECT_EQ(wallet().gems, 0);
    EXPECT_FALSE(profile->profileDataObject->needsUpload);
    EXPECT_FALSE(forcedUpload());

    DVAssets::PurchaseUpdatedChannel()->RaiseEvent(gems, Status::Completed);
    EXPECT_EQ(wallet().gems, 160);  // the first gem purchase is doubled
    EXPECT_TRUE(data().inventory.hasBoughtIap);
    EXPECT_TRUE(data().inventory.hasBoughtGems);
    EXPECT_TRUE(data().botDifficultyRaceStatistics.hasMadeIapRecently);
    EXPECT_TRUE(forcedUpload());
    EXPECT_TRUE(profile->profileDataObject->needsUpload);

    // Set only now, so it counts the second purchase alone. The lambda refers to this local
    // variable, and TearDown puts empty links back.
    int noted = 0;
    PlayerProfile::SetPurchaseLinks({.registerIap = [&] { ++noted; }, .updateTrophies = {}});
    DVAssets::PurchaseUpdatedChannel()->RaiseEvent(gems, Status::Completed);
    // The second purchase is not doubled: 160 + 80 = 240.
    EXPECT_EQ(wallet().gems, 240);
    EXPECT_EQ(noted, 1);
}

TEST_F(PurchaseFlowTest, AProductWithoutItemClaimsTheStashTierOrUnlocksThePaidStreak) {
    // 100 tokens is the maxTokens of tier 0 in the shared registry. After the claim the stash is
    // on tier 1, the token count equals that tier's startTokens of 20, and the wallet has gained
    // 100 gems.
    data().quarnStash.tokens = 100;
    DVAssets::PurchaseUpdatedChannel()->RaiseEvent(Find<IapProduct>("StashTier0"), Status::Completed);
    EXPECT_EQ(data().quarnStash.tierIndex, 1);
    EXPECT_EQ(data().quarnStash.tokens, 20);
    EXPECT_EQ(wallet().gems, 100);

    // StreakProduct has no item either; the registry names it as the product of the paid streak,
    // and that is what tells the two products apart.
    DVAssets::PurchaseUpdatedChannel()->RaiseEvent(Find<IapProduct>("StreakProduct"), Status::Completed);
    EXPECT_TRUE(data().startPackage.hasUnlockedSecondStreak);

    // Nothing to grant at all: logged, and the paid purchase is still uploaded.
    ClearForcedUpload();
    // The cast gives the first null a type, so that the overload taking an IapProduct can be
    // chosen.
    DVAssets::PurchaseUpdatedChannel()->RaiseEvent(static_cast<IapProduct*>(nullptr), nullptr, nullptr,
                                                   nullptr, Status::Completed);
    EXPECT_TRUE(Logged(Engine::LogType::Error, "item is null"));
    EXPECT_TRUE(forcedUpload());
}

TEST_F(PurchaseFlowTest, TheFirstPurchaseOfARecurringOfferIsStampedEvenWithoutServerTime) {
    // DailyGold recurs (built-in offer periods); without a server time the device clock stamps it.
    Add(R"({"assets": [{"type": "StoreItem", "name": "DailyGold", "id": "DailyGold", "rewardType": "Gold",
                        "purchaseLimit": 4, "rewardAmount": {"amountPerZone": [100]}}]})");
    StoreItem* item = Find<StoreItem>("DailyGold");
    // Guards the premise: with a server time set, the stamp below would say nothing about the
    // device clock.
    ASSERT_FALSE(Utils::TimeUtil::hasServerTime());
    // The virtual clock does not move between this line and the purchase, which is why the stamp
    // can be compared for exact equality.
    const Engine::DateTime first = DeviceNow();
    Buy(item);
    EXPECT_EQ(data().GetOfferStartTime("DailyGold"), first);
    EXPECT_EQ(data().inventory.GetNumOfferPurchases("DailyGold"), 1);

    rt.RunFrames(3);
    // Five hours on, a second stamp would differ clearly from the first, so an unchanged start
    // time proves that it was not written again.
    SetServerTime(first.AddHours(5));
    events.clear();
    Buy(item);
    EXPECT_EQ(events, (std::vector<std::string>{"Completed"}));
    EXPECT_EQ(data().GetOfferStartTime("DailyGold"), first);  // only the first purchase stamps
    EXPECT_EQ(data().inventory.GetNumOfferPurchases("DailyGold"), 2);
    EXPECT_EQ(wallet().gold, 200);
}

TEST_F(PurchaseFlowTest, ATrifoldItemGrantsOneContentByIndexOrAllForAnyOtherIndex) {
    Add(R"({"assets": [
        {"type": "StoreItem", "name": "TrioSecond", "id": "Trio", "rewardType": "Trifold", "subType": 1},
        {"type": "StoreItem", "name": "TrioAll", "id": "Trio", "rewardType": "Trifold", "subType": -1}]})");
    // The index counts from zero, so subType 1 picks the second content of the Trio offer, 200
    // gold, and leaves the gems and points of the others alone.
    Buy(Find<StoreItem>("TrioSecond"));
    EXPECT_EQ(wallet().gold, 200);
    EXPECT_EQ(wallet().gems, 0);
    EXPECT_EQ(wallet().podiumPoints, 0);
    // -1 matches no content, so all three are granted: 10 gems, 30 points and another 200 gold on
    // top of the first 200.
    Buy(Find<StoreItem>("TrioAll"));
    EXPECT_EQ(wallet().gold, 400);
    EXPECT_EQ(wallet().gems, 10);
    EXPECT_EQ(wallet().podiumPoints, 30);
    // Both items carry the id Trio, so their purchases add up under one offer.
    EXPECT_EQ(data().inventory.GetNumOfferPurchases("Trio"), 2);
}

TEST_F(PurchaseFlowTest, AWelcomePackGrantsItsOfferAndOpensTheAvatarPopup) {
    Add(R"({"assets": [{"type": "StoreItem", "name": "Welcome", "id": "WelcomeOffer", "rewardType": "WelcomePack"}]})");
    Buy(Find<StoreItem>("Welcome"));
    // The amounts come from WelcomeOffer in the shared registry, found through the item's id: 50
    // gems, 2 Juice and one avatar spin.
    EXPECT_EQ(wallet().gems, 50);
    EXPECT_EQ(profile->GetFuelAmount(FuelType::Juice), 2);
    EXPECT_EQ(data().inventory.numFreeAvatarSpins, 1);
    EXPECT_EQ(popups.shown, (std::vector<std::string>{"AvatarPopup"}));
}

TEST_F(PurchaseFlowTest, ADailyDealPurchaseCountsThatDealAndKeepsTheSetUntilItEnds) {
    Add(R"({"assets": [
        {"type": "StoreItem", "name": "Deal2", "rewardType": "DailyDeal", "subType": 2},
        {"type": "StoreItem", "name": "Deal9", "rewardType": "DailyDeal", "subType": 9}]})");
    // Six equal deals, so that only the purchase counters can tell which one was bought.
    std::vector<PlayerProfile::DailyDeal> deals(6);
    for (auto& deal : deals) {
        deal.offerType = PlayerProfileRecords::DailyDealsOfferType::HardCurrency;
        deal.rewardAmount = 5;
    }
    data().dailyDeals.currentDeals = deals;
    // The end lies an hour ahead, so the set is still running and its counters must survive both
    // purchases.
    data().dailyDeals.endTime.dateTime = DeviceNow().AddHours(1);

    Buy(Find<StoreItem>("Deal2"));
    Buy(Find<StoreItem>("Deal2"));
    std::vector<int> purchases;
    for (const auto& deal : *data().dailyDeals.currentDeals) purchases.push_back(deal.numPurchases);
    // subType 2 is a zero-based index, so the third deal counts both purchases. Each paid 5 gems,
    // which makes the 10 checked next.
    EXPECT_EQ(purchases, (std::vector<int>{0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(wallet().gems, 10);

    // A deal index outside the set grants nothing but the purchase is still uploaded.
    ClearForcedUpload();
    Buy(Find<StoreItem>("Deal9"));
    EXPECT_TRUE(Logged(Engine::LogType::Error, "No daily deal 9"));
    EXPECT_EQ(wallet().gems, 10);
    EXPECT_TRUE(forcedUpload());
}

TEST_F(PurchaseFlowTest, AnUnknownRewardTypeIsLoggedCountedAndStillUploaded) {
    Add(R"({"assets": [{"type": "StoreItem", "name": "Odd", "id": "OddOffer", "rewardType": "Unknown"}]})");
    Buy(Find<StoreItem>("Odd"));
    EXPECT_TRUE(Logged(Engine::LogType::Error, "Unknown reward type: Unknown"));
    // The purchase is counted under the offer's id even though there was nothing to grant.
    EXPECT_EQ(data().inventory.GetNumOfferPurchases("OddOffer"), 1);
    EXPECT_TRUE(forcedUpload());
}

TEST_F(PurchaseFlowTest, ARaceRewardPaysCurrenciesTokensAndAwardsItsPackInItsOwnZone) {
    Add(R"({"assets": [{"type": "CardPack", "name": "SilverPack", "packId": "SilverPack"}]})");
    std::vector<std::string> awarded;
    // Writes each award as pack name, source and zone in one line, so that a single comparison
    // covers all three arguments.
    DVAssets::CardPackAwardedChannel()->OnEventRaised.Add(Callback<CardPack*, const std::string&, Zone>(
        this, "awarded", [&](CardPack* pack, const std::string& source, Zone zone) {
            awarded.push_back(pack->name + " " + source + " " + Engine::EnumToString(zone));
        }));
    std::vector<int> leaderboard;
    PlayerProfile::SetPurchaseLinks(
        {.registerIap = {}, .updateTrophies = [&](int total) { leaderboard.push_back(total); }});

    RemoteRaceRewards::RaceReward reward;
    reward.positionBasedReward = {
        .gold = 120, .gems = 2, .podiumPoints = 3, .trophies = 0, .quarnStashTokens = 30};
    reward.cardPack = Find<CardPack>("SilverPack");
    // Differs from the zone passed to ApplyReward, so the award shows which of the two is used:
    // the reward's own.
    reward.zone = Zone::Spain;
    profile->ApplyReward(reward, Zone::NewZealand, PlayerProfile::RewardSource::RaceRewardBoost);

    EXPECT_EQ(wallet().gold, 120);
    EXPECT_EQ(wallet().gems, 2);
    EXPECT_EQ(wallet().podiumPoints, 3);
    EXPECT_EQ(data().quarnStash.tokens, 30);
    EXPECT_TRUE(leaderboard.empty());  // no trophies, no leaderboard update
    EXPECT_EQ(awarded, (std::vector<std::string>{"SilverPack race_reward_boost Spain"}));
    ASSERT_FALSE(logEntries().empty());
    EXPECT_EQ(logEntries().back().source, "race_reward_boost");

    // The same reward object is used again, now without a pack and with trophies as its only
    // amount.
    reward.cardPack = nullptr;
    reward.positionBasedReward = {
        .gold = 0, .gems = 0, .podiumPoints = 0, .trophies = 4, .quarnStashTokens = 0};
    profile->ApplyReward(reward, Zone::NewZealand, PlayerProfile::RewardSource::RaceReward);
    // The wallet started without trophies, so the total handed to the leaderboard is the 4 just
    // won.
    EXPECT_EQ(leaderboard, (std::vector<int>{4}));
    EXPECT_EQ(logEntries().back().source, "race_price");
    // 7 is none of the sources used above, and it must be refused with an exception instead of
    // being logged under some other name.
    EXPECT_THROW(profile->ApplyReward(reward, Zone::NewZealand, static_cast<PlayerProfile::RewardSource>(7)),
                 std::invalid_argument);
}

}  // namespace
}  // namespace PurchaseTests
