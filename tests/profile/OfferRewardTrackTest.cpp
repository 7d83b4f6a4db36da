// The reward track (QuarnStash): paying tokens into a tier, its deadline, claiming, resetting and
// the saving shown with its price; and the bonus cards given after a card pack.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "hub/assets/Events/UI.h"
#include "online/RemoteBonusCardRotation.h"
#include "profile/PurchaseTestSupport.h"

namespace PurchaseTests {
namespace {

// Tier 0: 0 to 100 tokens, 40 % saving, a product, 1440 minutes to claim; tier 1: from 20 to 200,
// no deadline; no further tier.
class OfferRewardTrackTest : public PurchaseWorld {
protected:
    // gtest calls only the most derived SetUp, so the base one must be called by hand. The
    // listeners write into one list in the order the events arrive, which lets a test compare the
    // whole sequence, including events that should not have come.
    void SetUp() override {
        PurchaseWorld::SetUp();
        auto* channel = DVAssets::QuarnStashEventChannel();
        // The number carried by the event is what was really added, not what was offered.
        channel->OnTokensReceivedEventRaised.Add(Callback<int>(
            this, "tokens", [this](int n) { notices.push_back("tokens " + std::to_string(n)); }));
        channel->OnStashClaimedEventRaised.Add(
            Callback<int, int>(this, "claimed", [this](int gems, int tier) {
                notices.push_back("claimed " + std::to_string(gems) + " of tier " + std::to_string(tier));
            }));
        channel->OnStashResetEventRaised.Add(Callback<int>(
            this, "reset", [this](int tier) { notices.push_back("reset " + std::to_string(tier)); }));
    }
    // This returns a reference into the live record, so assigning through it puts the track in any
    // state directly, without raising an event or marking an upload.
    PlayerProfile::QuarnStash& stash() const { return data().quarnStash; }

    std::vector<std::string> notices;
};

// The first 60 tokens fit. Of the next 60 only 40 do, because 60 + 60 would pass the maximum of
// 100. Reaching the maximum sets the stamp and marks the record for upload, which a partial fill
// does not.
TEST_F(OfferRewardTrackTest, TokensFillATierUpToItsMaximumAndStampTheMomentItBecameFull) {
    profile->AddQuarnStashTokens(60);
    EXPECT_EQ(stash().tokens, 60);
    EXPECT_EQ(stash().becameFullTime.Ticks(), 0);
    EXPECT_FALSE(profile->profileDataObject->needsUpload);  // the count waits for the caller's save

    // The time is read before the call, and the exact comparison below holds only while the device
    // clock stands still between the two.
    const Engine::DateTime full = DeviceNow();
    profile->AddQuarnStashTokens(60);
    EXPECT_EQ(stash().tokens, 100);
    EXPECT_EQ(stash().becameFullTime, full);
    EXPECT_TRUE(profile->profileDataObject->needsUpload);

    // Frames are run first so that a second stamp would differ from the first and be noticed.
    rt.RunFrames(2);
    profile->AddQuarnStashTokens(5);  // full: nothing more, the stamp stays
    EXPECT_EQ(stash().becameFullTime, full);

    stash().tierIndex = 2;  // past the last tier
    // The count is set to 0 so that room in the tier cannot be the reason for refusing tokens;
    // being past the last tier is.
    stash().tokens = 0;
    EXPECT_TRUE(stash().isMaxTier());
    profile->AddQuarnStashTokens(10);
    EXPECT_EQ(stash().tokens, 0);
    // Each of the four calls raises the event, even the two that added nothing and report 0.
    EXPECT_EQ(notices, (std::vector<std::string>{"tokens 60", "tokens 40", "tokens 0", "tokens 0"}));
}

// The window of 1440 minutes is exactly one day. At the last moment the tier can still be claimed,
// and one second later it has expired, so the comparison is strict.
TEST_F(OfferRewardTrackTest, AFullTierExpiresOnlyAfterItsClaimWindow) {
    const Engine::DateTime tenOClock(2026, 3, 2, 10, 0, 0, 0, Engine::DateTimeKind::Utc);
    stash().tokens = 100;
    stash().becameFullTime = tenOClock;
    SetDeviceTime(tenOClock.AddDays(1));
    EXPECT_FALSE(stash().HasExpired());
    SetDeviceTime(tenOClock.AddDays(1).AddSeconds(1));
    EXPECT_TRUE(stash().HasExpired());

    // The clock stays past the window, so the missing token alone makes the difference.
    stash().tokens = 99;  // not full
    EXPECT_FALSE(stash().HasExpired());
    stash().tokens = 100;
    // A zero stamp means the tier was never marked full. Read as a real time it would lie far in
    // the past and the tier would expire at once.
    stash().becameFullTime = {};  // never stamped
    EXPECT_FALSE(stash().HasExpired());

    // Tier 1 is full and stamped here, so only its lack of a deadline keeps it alive after 400
    // days.
    stash().tierIndex = 1;  // no deadline
    stash().tokens = 200;
    stash().becameFullTime = tenOClock;
    SetDeviceTime(tenOClock.AddDays(400));
    EXPECT_FALSE(stash().HasExpired());
}

// A claim pays 100 gems for the 100 tokens, then starts the next tier at that tier's own minimum
// of 20 and clears the stamp. A reset also goes back to the minimum and clears the stamp, but
// stays in its tier and pays nothing.
TEST_F(OfferRewardTrackTest, ClaimingPaysTheSavedTokensAsGemsAndMovesOnResettingFallsBack) {
    stash().tokens = 100;
    stash().becameFullTime = DeviceNow();
    stash().ClaimCurrentTier();
    EXPECT_EQ(wallet().gems, 100);
    ASSERT_FALSE(logEntries().empty());
    // The log source counts tiers from 1, while the claimed event carries the index, which is 0
    // for the same claim.
    EXPECT_EQ(logEntries().back().source, "quarn_stash_tier1");
    EXPECT_EQ(stash().tierIndex, 1);
    EXPECT_EQ(stash().tokens, 20);
    EXPECT_EQ(stash().becameFullTime.Ticks(), 0);

    stash().tokens = 150;
    stash().becameFullTime = DeviceNow();
    // The flag is cleared so that the check below sees the reset's own mark and not one left from
    // earlier.
    profile->profileDataObject->needsUpload = false;
    stash().ResetCurrentTier();
    EXPECT_EQ(stash().tierIndex, 1);
    EXPECT_EQ(stash().tokens, 20);
    EXPECT_EQ(stash().becameFullTime.Ticks(), 0);
    EXPECT_TRUE(profile->profileDataObject->needsUpload);
    EXPECT_EQ(notices, (std::vector<std::string>{"claimed 100 of tier 0", "reset 1"}));
}

// At 100 tokens the saving is the tier's 40 %, so the price stands for 60 tokens. With 80 tokens
// the saving is 1 - 60 / 80 = 0.25.
TEST_F(OfferRewardTrackTest, TheSavingNeedsAProductAPercentAndAStorePrice) {
    iapStore.prices["stash.tier0"] = "1,99 EUR";
    stash().tokens = 100;
    EXPECT_FLOAT_EQ(stash().CalculateCurrentSavings(), 0.4f);
    stash().tokens = 80;
    EXPECT_FLOAT_EQ(stash().CalculateCurrentSavings(), 0.25f);
    iapStore.prices.clear();
    // The value -1 means that no saving can be shown. Here the percent and product are still set
    // and only the store price is gone.
    EXPECT_FLOAT_EQ(stash().CalculateCurrentSavings(), -1.0f);
    stash().tierIndex = 1;  // no product, no percent
    EXPECT_FLOAT_EQ(stash().CalculateCurrentSavings(), -1.0f);
}

class OfferBonusCardTest : public PurchaseWorld {
protected:
    // The old entry is removed before a new one is added, so a type has at most one. An amount of
    // 0 leaves no entry at all, which is how a fuel counts as not held.
    void Hold(FuelType type, int amount) {
        auto& fuel = data().inventory.fuel;
        std::erase_if(fuel, [type](const PlayerProfile::FuelData& f) { return f.fuel == type; });
        if (amount > 0) fuel.push_back({type, amount});
    }
    RemoteBonusCardRotation::BonusType Bonus(CardType type, int amount) {
        RemoteBonusCardRotation::BonusType bonus;
        bonus.cardType = type;
        bonus.amount = amount;
        return bonus;
    }
};

TEST_F(OfferBonusCardTest, AFuelBonusGivesOneOfTheFuelsHeldLeastAndProntoWhenNoneIsHeld) {
    std::set<std::string> given;
    // The stocks are set again in each round because the draw before added 2 to one of the fuels,
    // which would then no longer be among the least held. Twenty rounds make it very unlikely that
    // an even pick misses one of the two.
    for (int draw = 0; draw < 20; ++draw) {
        Hold(FuelType::Pronto, 3);
        Hold(FuelType::Juice, 1);
        Hold(FuelType::Torpedo, 1);
        Hold(FuelType::LowTest, 0);
        const UpgradeCardContents contents =
            data().bonusCards.EvaluateAndAddBonusToInventory(Bonus(CardType::Fuel, 2));
        given.insert(contents.card.name);
        EXPECT_EQ(contents.amount, 2);
    }
    EXPECT_EQ(given, (std::set<std::string>{"Juice", "Torpedo"}));

    for (FuelType type : {FuelType::Pronto, FuelType::Juice, FuelType::Torpedo}) Hold(type, 0);
    Hold(FuelType::LowTest, 4);  // the starter fuel does not count
    const UpgradeCardContents contents =
        data().bonusCards.EvaluateAndAddBonusToInventory(Bonus(CardType::Fuel, 2));
    EXPECT_EQ(contents.card.name, "Pronto");
    EXPECT_EQ(profile->GetFuelAmount(FuelType::Pronto), 2);
    // The twenty draws of the loop and this one are all counted, whichever fuel they gave.
    EXPECT_EQ(data().bonusCards.GetNumCollectedCardsOfType(CardType::Fuel), 21);
}

// Two gold bonuses of 150 and 50 add up to 200 gold but stay two log entries and a count of 2;
// they are not merged.
TEST_F(OfferBonusCardTest, BonusesAreCountedByTypeAndGrantedAsOneTransactionEach) {
    auto& bonusCards = data().bonusCards;
    bonusCards.EvaluateAndAddBonusToInventory(Bonus(CardType::SoftCurrency, 150));
    bonusCards.EvaluateAndAddBonusToInventory(Bonus(CardType::SoftCurrency, 50));
    EXPECT_EQ(wallet().gold, 200);
    EXPECT_EQ(bonusCards.GetNumCollectedCardsOfType(CardType::SoftCurrency), 2);
    ASSERT_EQ(logEntries().size(), 2u);
    EXPECT_EQ(logEntries().back().source, "bonus_card");

    // A part bonus with nothing to give in the zone yields the empty card: counted, granted nothing,
    // still logged. An avatar bonus is counted under its own type and grants nothing.
    const UpgradeCardContents part = bonusCards.EvaluateAndAddBonusToInventory(Bonus(CardType::CarPart, 3));
    EXPECT_EQ(part.card.cardType, CardType::Invalid);
    const UpgradeCardContents avatar = bonusCards.EvaluateAndAddBonusToInventory(Bonus(CardType::Avatar, 1));
    EXPECT_EQ(avatar.card.cardType, CardType::Avatar);
    // The count goes by the type of the card that came out, so the part bonus that found nothing
    // is counted as Invalid.
    EXPECT_EQ(bonusCards.GetNumCollectedCardsOfType(CardType::Invalid), 1);
    EXPECT_EQ(bonusCards.GetNumCollectedCardsOfType(CardType::Avatar), 1);
    EXPECT_EQ(bonusCards.GetNumCollectedCardsOfType(CardType::HardCurrency), 0);
    // Two gold bonuses, the empty card and the avatar make 4, and the log holds as many entries.
    EXPECT_EQ(bonusCards.GetNumCollectedCards(), 4);
    EXPECT_EQ(logEntries().size(), 4u);
    EXPECT_EQ(wallet().gold, 200);
}

}  // namespace
}  // namespace PurchaseTests
