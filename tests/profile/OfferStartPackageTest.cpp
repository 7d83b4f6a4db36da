// The start package's questions on the server clock's local calendar days, and the daily deals'
// renewal when their day has passed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RemoteConfigService.h"
#include "profile/PurchaseTestSupport.h"
#include "remoteconfig/RemoteConfig.h"

namespace PurchaseTests {
namespace {

// A local wall-clock time of this machine as a UTC instant.
Engine::DateTime Local(int day, int hour, int minute = 0) {
    return Engine::DateTime(2026, 3, day, hour, minute).ToUniversalTime();  // 2 March 2026 is a Monday
}

class OfferStartPackageTest : public PurchaseWorld {
protected:
    void SetUp() override {
        PurchaseWorld::SetUp();
        data().firstInstallDateUTC.dateTime = Local(2, 9);
    }
    void CompleteRaces(int n) { data().trackStatistics["Zone1_Track1"].numCompletedRaces = n; }
    void Now(Engine::DateTime utc) { SetServerTime(utc); }
    PlayerProfile::StartPackage& package() const { return data().startPackage; }
};

TEST_F(OfferStartPackageTest, ThePackageOpensOnTheUnlockDayAfterEnoughRacesAndNeedsServerTime) {
    CompleteRaces(3);
    EXPECT_FALSE(package().isUnlocked());  // no server time yet
    Now(Local(2, 12));
    CompleteRaces(2);
    EXPECT_FALSE(package().isUnlocked());
    CompleteRaces(3);
    EXPECT_TRUE(package().isUnlocked());
    EXPECT_TRUE(package().canClaimReward());
    EXPECT_TRUE(package().isTimeToShowPopup());

    // Two days after the install: not before Wednesday, local dates.
    DV::RemoteConfig()->values["startpackage_unlock_days_after_install"] = Platform::RemoteConfigValue("2");
    EXPECT_FALSE(package().isUnlocked());
    Now(Local(3, 23, 59));
    EXPECT_FALSE(package().isUnlocked());
    Now(Local(4, 0, 0));
    EXPECT_TRUE(package().isUnlocked());
    EXPECT_EQ(package().unlockDate(), Engine::DateTime(2026, 3, 4));
}

TEST_F(OfferStartPackageTest, OneClaimPerLocalDaySevenFreeThenTheOfferThenSevenPaid) {
    CompleteRaces(3);
    package().numClaimedRewards = 1;
    package().lastClaimedDateUtc = Local(2, 23, 50);
    Now(Local(2, 23, 59));
    EXPECT_FALSE(package().canClaimReward());
    Now(Local(3, 0, 0));
    EXPECT_TRUE(package().canClaimReward());

    // Seven claimed, nothing bought: the offer is due once per local day.
    package().numClaimedRewards = 7;
    EXPECT_FALSE(package().canClaimReward());
    EXPECT_TRUE(package().shouldShowBuyOffer());
    EXPECT_FALSE(package().isBuyOfferActive());
    EXPECT_TRUE(package().isTimeToShowPopup());
    package().SetLastShownDateUtc(Local(3, 8));
    EXPECT_EQ(package().GetLastShownDateUtc(), Local(3, 8));
    EXPECT_FALSE(package().isTimeToShowPopup());
    Now(Local(4, 0, 1));
    EXPECT_TRUE(package().isTimeToShowPopup());

    // The offer runs for the paid streak's 48 hours from its first showing.
    package().offerActivatedDateUtc = Local(4, 0, 1);
    EXPECT_TRUE(package().isBuyOfferActive());
    Now(Local(6, 0, 1));
    EXPECT_FALSE(package().isLastChance());
    Now(Local(6, 0, 2));
    EXPECT_TRUE(package().isLastChance());

    package().hasUnlockedSecondStreak = true;
    EXPECT_FALSE(package().shouldShowBuyOffer());
    EXPECT_TRUE(package().canClaimReward());
    package().numClaimedRewards = 14;
    EXPECT_FALSE(package().canClaimReward());
}

TEST_F(OfferStartPackageTest, DontShowAgainSilencesEverythingButTheUnlock) {
    CompleteRaces(3);
    Now(Local(5, 12));
    package().numClaimedRewards = 7;
    package().offerActivatedDateUtc = Local(2, 12);
    package().dontShowAgain = true;
    EXPECT_TRUE(package().isUnlocked());
    EXPECT_FALSE(package().canClaimReward());
    EXPECT_FALSE(package().shouldShowBuyOffer());
    EXPECT_FALSE(package().isBuyOfferActive());
    EXPECT_FALSE(package().isTimeToShowPopup());
    EXPECT_FALSE(package().isLastChance());
}

using OfferDailyDealsTest = PurchaseWorld;

TEST_F(OfferDailyDealsTest, ASetIsRenewedOnlyOnceItsDayHasEndedOnTheServerClock) {
    // No set yet, no server time: a set ending a day after the device's now.
    data().dailyDeals = {};
    profile->UpdateDailyDeals();
    ASSERT_TRUE(data().dailyDeals.currentDeals.has_value());
    EXPECT_EQ(data().dailyDeals.endTime.dateTime, DeviceNow().AddDays(1));
    EXPECT_TRUE(data().dailyDeals.isActive);

    // The server clock decides once it is known, whatever the device says.
    const Engine::DateTime server(2026, 6, 1, 12, 0, 0, 0, Engine::DateTimeKind::Utc);
    SetServerTime(server);
    std::vector<PlayerProfile::DailyDeal> bought(6);
    bought[2].numPurchases = 2;
    data().dailyDeals.currentDeals = bought;
    data().dailyDeals.endTime.dateTime = server.AddHours(1);
    profile->UpdateDailyDeals();
    EXPECT_EQ((*data().dailyDeals.currentDeals)[2].numPurchases, 2);  // ends in an hour: kept

    data().dailyDeals.endTime.dateTime = server.AddDays(-1);
    profile->UpdateDailyDeals();
    EXPECT_EQ(data().dailyDeals.endTime.dateTime, server.AddDays(1));
    for (const auto& deal : *data().dailyDeals.currentDeals) EXPECT_EQ(deal.numPurchases, 0);
    EXPECT_TRUE(Logged(Engine::LogType::Log, "Daily deals ended at"));
}

}  // namespace
}  // namespace PurchaseTests
