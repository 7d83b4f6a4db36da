#include <gtest/gtest.h>

#include "CardPackTestSupport.h"
#include "hub/assets/CardPacks.h"
#include "platform/RemoteConfigService.h"
#include "remoteconfig/RemoteConfig.h"

namespace ProfileTests {
namespace {

class CardPackSlotsTest : public CardPackWorld {};

TEST_F(CardPackSlotsTest, AnAwardFillsTheFirstEmptySlotLogsItAndIsLostWhenAllAreFull) {
    Slot(0) =
        PlayerProfile::CardPackSlot::NewSlot("bronze_pack", CardPackId::BronzePack, Hours(3), Zone::Spain);
    Slot(2) = PlayerProfile::CardPackSlot::NewSlot("gold_pack", CardPackId::GoldPack, Hours(8), Zone::Spain);
    ForgetSaves();
    const std::size_t logged = Transactions().size();

    Award(DVAssets::PlatinumPack(), Zone::Japan, "race_reward");
    EXPECT_EQ(SlotPacks(), (std::vector<std::string>{"bronze_pack", "platinum_pack", "gold_pack", "-"}));
    EXPECT_EQ(Slot(1).zone, Zone::Japan);
    EXPECT_EQ(Slot(1).timeToUnlock, DVAssets::PlatinumPack()->timeToUnlock.ToTimeSpan());
    EXPECT_FALSE(Slot(1).isOpening());
    EXPECT_EQ(Slot(1).unlockTime, DateTime::MinValue());
    ASSERT_EQ(Transactions().size(), logged + 1);
    EXPECT_EQ(Transactions().back().source, "race_reward");
    EXPECT_EQ(Transactions().back().items, (std::map<std::string, int>{{"PlatinumPack", 1}}));
    EXPECT_TRUE(ProfileSaved());

    Award(DVAssets::BronzePack());
    EXPECT_FALSE(profile->CanGetCardPack());
    ForgetSaves();
    Award(DVAssets::GoldPack());
    EXPECT_EQ(SlotPacks(),
              (std::vector<std::string>{"bronze_pack", "platinum_pack", "gold_pack", "bronze_pack"}));
    EXPECT_EQ(Transactions().size(), logged + 2);
    EXPECT_FALSE(ProfileSaved());
}

TEST_F(CardPackSlotsTest, ANewPlayersFirstPacksGetTheTutorialTimer) {
    data().trackStatistics.clear();
    data().trackStatistics["Track"].numCompletedRaces = 1;
    Award(DVAssets::PlatinumPack());
    EXPECT_EQ(Slot(0).timeToUnlock, DVAssets::TutorialPack()->timeToUnlock.ToTimeSpan());
    data().trackStatistics["Track"].numCompletedRaces = 2;
    Award(DVAssets::PlatinumPack());
    EXPECT_EQ(Slot(1).timeToUnlock, DVAssets::PlatinumPack()->timeToUnlock.ToTimeSpan());
}

// One pack opens, one waits in the queue (default size 1), and the queued one starts by itself
// when the first is ready; opening the ready pack empties its slot.
TEST_F(CardPackSlotsTest, TheUnlockQueueRunsOnTheServerClock) {
    GiveServerTime();
    Award(DVAssets::BronzePack());  // 3 h
    Award(DVAssets::SilverPack());  // 6 h
    Award(DVAssets::GoldPack());    // 8 h
    EXPECT_FALSE(profile->isOpeningCardPack());
    EXPECT_FALSE(profile->CanQueueCardPack(1));  // nothing opening yet

    profile->StartOpeningCardPack(0);
    EXPECT_TRUE(profile->IsCardPackBeingOpened(0));
    EXPECT_EQ(profile->GetCardPackUnlockTime(0), kServerStart + Hours(3));
    EXPECT_EQ(profile->GetSlotTimeLeft(0), Hours(3));
    EXPECT_TRUE(profile->isOpeningCardPack());
    EXPECT_FALSE(profile->CanStartOpeningCardPack(1));  // one timer at a time

    ASSERT_TRUE(profile->CanQueueCardPack(1));
    profile->AddCardPackToQueue(1);
    EXPECT_TRUE(profile->IsCardPackSlotQueued(1));
    EXPECT_EQ(Slot(1).queueIndex, 1);
    EXPECT_EQ(Slot(1).unlockTime, kServerStart + Hours(3) + Hours(6));  // chained behind slot 0
    EXPECT_FALSE(profile->CanQueueCardPack(2));                         // queue full
    EXPECT_EQ(profile->GetCardPackSlotFromQueueIndex(1), 1);

    Wait(Hours(1));
    EXPECT_EQ(profile->GetSlotTimeLeft(0), Hours(2));
    EXPECT_FALSE(profile->CanOpenCardPack(0));
    profile->ReduceUnlockTime(0, Minutes(30));  // the queue behind it moves as well
    EXPECT_EQ(profile->GetSlotTimeLeft(0), Minutes(90));
    EXPECT_EQ(Slot(1).unlockTime, kServerStart + Hours(2.5) + Hours(6));

    Wait(Minutes(90));
    EXPECT_TRUE(profile->CanOpenCardPack(0));
    EXPECT_FALSE(profile->isOpeningCardPack());
    // Still queued until its turn is noticed; then it opens on its own, ending 6 h after slot 0.
    EXPECT_TRUE(profile->IsCardPackSlotQueued(1));
    profile->StartOpeningQueuedCardPackIfNeeded(1);
    EXPECT_TRUE(profile->IsCardPackBeingOpened(1));
    EXPECT_EQ(Slot(1).queueIndex, 0);
    EXPECT_EQ(profile->GetSlotTimeLeft(1), Hours(6));
    EXPECT_TRUE(profile->CanQueueCardPack(2));

    const auto before = Transactions().size();
    std::vector<RewardCard> contents = profile->OpenCardPackInSlot(0);
    EXPECT_FALSE(contents.empty());
    EXPECT_EQ(Transactions().size(), before + 1);
    // The slots moved up: the opening Silver pack is now in slot 0.
    EXPECT_EQ(SlotPacks(), (std::vector<std::string>{"silver_pack", "gold_pack", "-", "-"}));
    EXPECT_TRUE(profile->IsCardPackBeingOpened(0));
    EXPECT_EQ(profile->GetSlotTimeLeft(0), Hours(6));
}

TEST_F(CardPackSlotsTest, OpeningTheReadyPackStartsTheQueuedOneAtOnceWithItsFullLength) {
    GiveServerTime();
    Award(DVAssets::BronzePack());
    Award(DVAssets::SilverPack());
    profile->StartOpeningCardPack(0);
    profile->AddCardPackToQueue(1);
    Wait(Hours(3));
    profile->OpenCardPackInSlot(0);  // the refresh after the clearing starts the next one
    EXPECT_TRUE(profile->IsCardPackBeingOpened(0));
    EXPECT_EQ(Slot(0).queueIndex, 0);
    EXPECT_EQ(Slot(0).unlockTime, ServerNow() + Hours(6));
}

// With a remote queue size of 2, B and C unlock one after the other behind the opening pack A.
TEST_F(CardPackSlotsTest, QueuedPacksChainTheirUnlockTimesBehindTheOpeningPack) {
    ASSERT_NE(DV::RemoteConfig(), nullptr);
    DV::RemoteConfig()->values["cardpacks_max_queue_size"] = Platform::RemoteConfigValue("2");
    GiveServerTime();
    Award(DVAssets::BronzePack());  // A, 3 h
    Award(DVAssets::SilverPack());  // B
    Award(DVAssets::GoldPack());    // C
    Award(DVAssets::PlatinumPack());
    Slot(1).timeToUnlock = Hours(2);
    Slot(2).timeToUnlock = Hours(3);
    profile->StartOpeningCardPack(0);
    const DateTime T = Slot(0).unlockTime;
    profile->AddCardPackToQueue(1);
    profile->AddCardPackToQueue(2);
    EXPECT_EQ(Slot(2).queueIndex, 2);
    EXPECT_EQ(Slot(1).unlockTime, T + Hours(2));
    EXPECT_EQ(Slot(2).unlockTime, T + Hours(5));
    EXPECT_FALSE(profile->CanQueueCardPack(3));  // the queue is full at two

    profile->ReduceUnlockTime(0, Minutes(30));
    EXPECT_EQ(Slot(1).unlockTime, T + Hours(1.5));
    EXPECT_EQ(Slot(2).unlockTime, T + Hours(4.5));

    // While packs wait in the queue no idle pack may start, even with nothing opening.
    Slot(0) = PlayerProfile::CardPackSlot::EmptySlot();
    EXPECT_FALSE(profile->CanStartOpeningCardPack(3));

    // Once B's turn has come it starts, and C moves up to the first place.
    Wait(Hours(3));
    profile->StartOpeningQueuedCardPackIfNeeded(1);
    EXPECT_TRUE(profile->IsCardPackBeingOpened(1));
    EXPECT_EQ(Slot(2).queueIndex, 1);
    EXPECT_FALSE(profile->IsCardPackBeingOpened(2));
}

TEST_F(CardPackSlotsTest, ClearingASlotCompactsTheOthersWithTheirTimersAndQueuePlaces) {
    GiveServerTime();
    Award(DVAssets::BronzePack());
    Award(DVAssets::SilverPack());
    Award(DVAssets::GoldPack());
    Award(DVAssets::PlatinumPack());
    profile->StartOpeningCardPack(0);
    profile->AddCardPackToQueue(2);
    const PlayerProfile::CardPackSlot opening = Slot(0), queued = Slot(2), idle = Slot(3);

    profile->ClearSlot(1);
    EXPECT_EQ(SlotPacks(), (std::vector<std::string>{"bronze_pack", "gold_pack", "platinum_pack", "-"}));
    EXPECT_EQ(Slot(0).unlockTime, opening.unlockTime);
    EXPECT_EQ(Slot(1).queueIndex, queued.queueIndex);
    EXPECT_EQ(Slot(1).unlockTime, queued.unlockTime);
    EXPECT_EQ(Slot(2).timeToUnlock, idle.timeToUnlock);
    EXPECT_FALSE(Slot(3).hasCardPack);
}

TEST_F(CardPackSlotsTest, WithoutServerTimeOnlyTheTutorialPackRuns) {
    Award(DVAssets::BronzePack());
    EXPECT_FALSE(profile->CanStartOpeningCardPack(0));
    profile->StartOpeningCardPack(0);
    EXPECT_FALSE(profile->IsCardPackBeingOpened(0));
    EXPECT_EQ(profile->GetSlotTimeLeft(0), Hours(3));  // never runs down
    profile->ClearSlot(0);

    Award(DVAssets::TutorialPack());  // 30 s on the device clock
    ASSERT_TRUE(profile->CanStartOpeningCardPack(0));
    profile->StartOpeningCardPack(0);
    EXPECT_EQ(profile->GetSlotTimeLeft(0), TimeSpan::FromSeconds(30));
    Wait(TimeSpan::FromSeconds(31));
    EXPECT_TRUE(profile->CanOpenCardPack(0));
    EXPECT_EQ(DVAssets::TutorialPack()->GetGemCostToUnlock(Hours(5)), 0);
}

TEST_F(CardPackSlotsTest, TheGemPriceIsTheSmallestEntryAboveTheTimeLeft) {
    CardPack pack;
    pack.packId = CardPackId::GoldPack;
    EXPECT_EQ(pack.GetGemCostToUnlock(Hours(1)), 100);  // empty list
    pack.timeReductionGemCosts = {{Hours(4).Ticks(), 30}, {Hours(1).Ticks(), 10}, {Hours(8).Ticks(), 60}};
    const std::vector<std::pair<TimeSpan, int>> cases = {{Minutes(30), 10}, {Hours(1), 30}, {Hours(2), 30},
                                                         {Hours(4), 60},    {Hours(9), 60}, {TimeSpan(), 10}};
    for (const auto& [left, gems] : cases)
        EXPECT_EQ(pack.GetGemCostToUnlock(left), gems) << left.TotalMinutes();
    // Equal entries: the first in list order.
    pack.timeReductionGemCosts = {{Hours(1).Ticks(), 7}, {Hours(1).Ticks(), 9}};
    EXPECT_EQ(pack.GetGemCostToUnlock(Minutes(5)), 7);
    EXPECT_EQ(pack.GetGemCostToUnlock(Hours(3)), 7);
}

// A loaded profile loses the slots of packs the game no longer has, and only those; two unknown
// packs next to each other are both found although clearing moves the slots.
TEST_F(CardPackSlotsTest, LoadingClearsOnlyTheSlotsOfUnknownPacks) {
    auto unknown = [](const char* name) {
        return PlayerProfile::CardPackSlot::NewSlot(name, CardPackId::Undefined, Hours(1), Zone::NewZealand);
    };
    const auto bronze =
        PlayerProfile::CardPackSlot::NewSlot("bronze_pack", CardPackId::BronzePack, Hours(3), Zone::Spain);
    const auto gold =
        PlayerProfile::CardPackSlot::NewSlot("gold_pack", CardPackId::GoldPack, Hours(8), Zone::Japan);
    inventory().cardPackSlots = {bronze, unknown("old_pack_a"), unknown("old_pack_b"), gold};
    profile->ClearUnknownCardPackSlots();
    EXPECT_EQ(SlotPacks(), (std::vector<std::string>{"bronze_pack", "gold_pack", "-", "-"}));
    EXPECT_EQ(Slot(0).zone, Zone::Spain);
    EXPECT_EQ(Slot(1).zone, Zone::Japan);

    // An empty slot in front of a known pack is left alone; a short slot array is padded.
    inventory().cardPackSlots = {PlayerProfile::CardPackSlot::EmptySlot(), gold};
    profile->ClearUnknownCardPackSlots();
    EXPECT_EQ(SlotPacks(), (std::vector<std::string>{"-", "gold_pack", "-", "-"}));
}

TEST_F(CardPackSlotsTest, BadSlotIndexesAreRefusedWithoutHarm) {
    for (int index : {-1, 4, 1000}) {
        EXPECT_EQ(profile->GetCardPackFromSlot(index), nullptr);
        EXPECT_FALSE(profile->CanStartOpeningCardPack(index));
        EXPECT_FALSE(profile->CanOpenCardPack(index));
        EXPECT_FALSE(profile->CanQueueCardPack(index));
        EXPECT_FALSE(profile->IsCardPackBeingOpened(index));
        profile->StartOpeningCardPack(index);
        profile->ReduceUnlockTime(index, Hours(1));
        profile->ClearSlot(index);
        EXPECT_TRUE(profile->OpenCardPackInSlot(index).empty());
    }
    EXPECT_FALSE(profile->HasCardPacks());
}

}  // namespace
}  // namespace ProfileTests
