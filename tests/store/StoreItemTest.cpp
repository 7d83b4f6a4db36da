// The store item's own rules: amounts per zone with the first-gems bonus, the visibility window and
// the analytics source texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/TimeUtil.h"
#include "engine/time/DateTime.h"
#include "hub/assets/Variables.h"
#include "online/StoreSheetsTestSupport.h"
#include "profile/PlayerProfile.h"
#include "store/StoreItem.h"

using namespace Pellucor::Quarnvane;

namespace {

// Server time is static state shared by all tests in the process, so it is cleared on both sides
// of each test. Otherwise a time set by one test would reach the next, and the check for an item
// without server time would depend on test order.
class StoreItemTest : public StoreSheetTests::StoreSheetWorld {
protected:
    void SetUp() override {
        StoreSheetWorld::SetUp();
        Utils::TimeUtil::Reset();
    }
    // Undone in the reverse order of SetUp: the time first, then the world beneath it.
    void TearDown() override {
        Utils::TimeUtil::Reset();
        StoreSheetWorld::TearDown();
    }
    // Sets only the type and the amounts; the name, subtype, duration and purchase flag keep their
    // defaults until a test changes them.
    static StoreItem Item(RewardType type, std::vector<int> amounts) {
        StoreItem item;
        item.rewardType = type;
        item.rewardAmount.amountPerZone = std::move(amounts);
        return item;
    }
};

}  // namespace

TEST_F(StoreItemTest, ZonesOutsideTheTableGetTheFirstAmountAndNoAmountsGrantNothing) {
    // The zone's number is the index into the amounts: New Zealand is 0 and Spain is 2, giving
    // 200. Argentina lies past the three entries and -1 lies before them, so both fall back to
    // entry 0.
    const StoreItem gold = Item(RewardType::Gold, {100, 150, 200});
    EXPECT_EQ(gold.GetRewardAmount(Zone::NewZealand), 100);
    EXPECT_EQ(gold.GetRewardAmount(Zone::Spain), 200);
    EXPECT_EQ(gold.GetRewardAmount(Zone::Argentina), 100);
    EXPECT_EQ(gold.GetRewardAmount(static_cast<Zone>(-1)), 100);
    EXPECT_EQ(gold.GetRewardAmountForCurrentZone(), 100);  // no hub: the first zone

    // With no first entry to fall back on, the result is 0 and an error is logged.
    const StoreItem empty = Item(RewardType::Gold, {});
    EXPECT_EQ(empty.GetRewardAmount(Zone::Japan), 0);
    EXPECT_TRUE(ErrorsContain("has no reward amounts"));
}

TEST_F(StoreItemTest, GemItemsGrantDoubleUntilTheFirstGemPurchaseInThePlayersZone) {
    LoadStore();
    // A pointer into the live profile, so the zone set through it is what the items read
    // afterwards.
    ProfileData* data = DVAssets::PlayerProfile()->profileData();
    data->unlockedZone = Zone::Japan;
    const StoreItem gems = Item(RewardType::Gems, {100, 120});
    const StoreItem gold = Item(RewardType::Gold, {100, 120});
    // Japan is index 1, so the gem item grants 120 * 2 = 240, while the gold item with the same
    // amounts stays at 120.
    EXPECT_EQ(gems.GetBonusMultiplier(), 2);
    EXPECT_EQ(gems.GetRewardAmountForCurrentZone(), 240);
    EXPECT_EQ(gold.GetRewardAmountForCurrentZone(), 120);

    // The bonus is worked out at each call and not stored in the item: once the flag is set, the
    // same const item drops from 240 to 120.
    DVAssets::PlayerProfile()->inventory()->hasBoughtGems = true;
    EXPECT_EQ(gems.GetRewardAmountForCurrentZone(), 120);
    EXPECT_EQ(gems.GetRewardAmount(Zone::NewZealand), 100);
}

TEST_F(StoreItemTest, VisibilityFollowsPurchasesAndTheServerTimeWindow) {
    StoreItem always = Item(RewardType::Gold, {1});
    always.hideAfterPurchase = true;
    const Engine::DateTime start(2026, 3, 1, 12, 0, 0, Engine::DateTimeKind::Utc);
    const Engine::DateTime end = start.AddHours(1);
    // Without a duration the item is not timed, so default dates do not hide it. The last argument
    // is the number of purchases, which counts only while hideAfterPurchase is set.
    EXPECT_TRUE(always.IsVisible({}, {}, 0));
    EXPECT_FALSE(always.IsVisible({}, {}, 1));
    always.hideAfterPurchase = false;
    EXPECT_TRUE(always.IsVisible({}, {}, 5));

    StoreItem timed = Item(RewardType::Gold, {1});
    // A duration makes the item depend on server time. Until one is known it stays hidden, even
    // with a valid start and end.
    timed.duration = Pellucor::Math::Duration(0, 1, 0, 0);
    EXPECT_FALSE(timed.IsVisible(start, end, 0));  // no server time yet

    struct Case {
        Engine::DateTime now;
        bool visible;
    };
    // Both ends of the window are inclusive: the item shows at exactly start and end, and is
    // hidden one tick outside either.
    const std::vector<Case> cases = {{start.AddTicks(-1), false},
                                     {start, true},
                                     {start.AddMinutes(30), true},
                                     {end, true},
                                     {end.AddTicks(1), false}};
    for (const Case& c : cases) {
        // Clearing the time first makes each case stand on its own update and not on the time left
        // by the case before.
        Utils::TimeUtil::Reset();
        Utils::TimeUtil::UpdateServerTime(c.now);
        EXPECT_EQ(timed.IsVisible(start, end, 0), c.visible) << c.now.Ticks();
    }
    timed.hideAfterPurchase = true;
    EXPECT_FALSE(timed.IsVisible(start, end, 1));
}

TEST_F(StoreItemTest, AnalyticSourceNamesTheRewardType) {
    // The subtype matters only for zone offers: 1 gives the zone's name, Japan, while 42 matches
    // no zone and is written as a number. Fuel, Trifold and DailyDeal carry subtypes to show that
    // they are ignored. Types without a text of their own, such as AvatarSpin, report their enum
    // name.
    const std::vector<std::tuple<RewardType, int, std::string>> cases = {
        {RewardType::Unknown, 0, "Unknown"},
        {RewardType::Gold, 0, "get_gold"},
        {RewardType::Gems, 0, "get_gems"},
        {RewardType::SilverPack, 0, "packs"},
        {RewardType::FreePack, 0, "packs"},
        {RewardType::PlatinumPackWelcome, 0, "packs"},
        {RewardType::Fuel, 3, "fuel"},
        {RewardType::InstantUnlockPack, 0, "instant_unlock"},
        {RewardType::WelcomePack, 0, "welcome_pack"},
        {RewardType::ZoneOffer, 1, "zone_offer_Japan"},
        {RewardType::ZoneOffer, 42, "zone_offer_42"},
        {RewardType::Trifold, 2, "Trifold"},
        {RewardType::FirstPurchaseGift, 0, "FirstPurchaseGift"},
        {RewardType::QueueFullPack, 0, "queue_full"},
        {RewardType::AvatarSpin, 0, "AvatarSpin"},
        {RewardType::DailyDeal, 4, "DailyDeal"},
    };
    for (const auto& [type, subType, source] : cases) {
        StoreItem item = Item(type, {1});
        item.subType = subType;
        EXPECT_EQ(item.analyticSource(), source);
    }
    StoreItem named = Item(RewardType::Gold, {1});
    // The item text is the plain name, independent of the reward type that decides the source
    // text.
    named.name = "GoldCoins3";
    EXPECT_EQ(named.analyticItem(), "GoldCoins3");
}
