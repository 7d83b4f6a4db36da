// What the player holds and how lineups are equipped, on the shipped data and the real channels.
#include <gtest/gtest.h>

#include "engine/io/PlayerPrefs.h"
#include "hub/assets/CarParts.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/Profile.h"
#include "hub/assets/Events/UI.h"
#include "profile/PlayerProfileFixture.h"
#include "profile/definitions/Avatars.h"
#include "profile/definitions/CarDefinitionList.h"
#include "profile/definitions/CarPartList.h"
#include "profile/events/ChangedLineupEventChannel.h"
#include "profile/events/FuelChangedEventChannel.h"
#include "profile/events/SelectedCarPartChangedEvent.h"
#include "ui/framework/events/MenuSoundEventChannel.h"

namespace ProfileTests {
namespace {

using Lineup = PlayerProfile::Lineup;

// Drives the profile's inventory and lineup operations, then checks both the stored records and
// the side effects those calls leave. Tests often write cars or lineup fields straight into the
// data first, because the rules under test read those records. The upload marks and the channel
// counters are sticky, so a test clears them with ForgetSaves or by zeroing a count just before
// the call it wants to judge. Lineup changes arrive through a listener that is added once the base
// set-up is done, and the tests compare the whole list of received indexes.
class PlayerProfileInventoryTest : public ProfileWorld {
protected:
    void SetUp() override {
        ProfileWorld::SetUp();
        if (auto* channel = DVAssets::ChangedLineupEventChannel())
            channel->OnEventRaised.Add(
                {this, "lineup", [this](int index) { lineupEvents.push_back(index); }});
    }
    // Keeps the index of each raise in order, so one comparison checks how often the channel fired
    // and for which lineup.
    std::vector<int> lineupEvents;
};

TEST_F(PlayerProfileInventoryTest, TheStartingCarIsAlwaysOwnedAndCarsAreAskedByNameOrNumber) {
    inventory().carsData.clear();
    ForgetSaves();
    // The question itself writes: with the list emptied, asking for the starting car puts its
    // record back and marks the profile for upload. The size check below depends on this call
    // having run.
    EXPECT_TRUE(profile->DoesPlayerOwnCar(CarName::Falcon));
    ASSERT_EQ(inventory().carsData.size(), 1u);
    EXPECT_EQ(inventory().carsData[0].amount, 1);
    EXPECT_EQ(inventory().carsData[0].level, 1);
    EXPECT_TRUE(ProfileSaved());

    // The record has no cards and level 0, yet the car counts as owned below, so the presence of a
    // record decides and not its amount.
    inventory().carsData.push_back({CarName::Delta, 0, 0});
    struct Case {
        const char* text;
        bool owned;
    };
    // Names match by exact case, so "delta" fails where "Delta" succeeds, and digits are read as
    // the car's number. Text that names no car, the empty text and a number without an owned car
    // all answer false instead of failing.
    for (const Case& c : {Case{"Delta", true}, Case{"2", true}, Case{"delta", false}, Case{"Capri", false},
                          Case{"Nowhere", false}, Case{"", false}, Case{"99", false}})
        EXPECT_EQ(profile->DoesPlayerOwnCar(std::string(c.text)), c.owned) << c.text;

    // Adding cards of a car the list does not know changes nothing; of a known one starts at level 1.
    profile->AddCarToInventory(static_cast<CarName>(17), 3);
    profile->AddCarToInventory(CarName::Orion, 3);
    // Falcon and Delta were there before, so a size of 3 proves that only Orion was added and that
    // the unknown number 17 left no record.
    ASSERT_EQ(inventory().carsData.size(), 3u);
    EXPECT_EQ(inventory().carsData[2].carName, CarName::Orion);
    EXPECT_EQ(inventory().carsData[2].amount, 3);
    EXPECT_EQ(inventory().carsData[2].level, 1);
}

TEST_F(PlayerProfileInventoryTest, StarterPartsNeedNoRecordAndNewPartsEnterAtTheirStartLevelMarkedNew) {
    // The starter's data comes back although carParts is empty, so callers can read an amount and
    // level without the inventory holding a record for it.
    PlayerProfile::CarPartData* starter =
        profile->GetCarPartInventoryData(CarPartType::Engine, "Starter Engine");
    ASSERT_NE(starter, nullptr);
    EXPECT_EQ(starter->amount, 1);
    EXPECT_EQ(starter->level, 1);
    EXPECT_TRUE(profile->DoesPlayerOwnCarPart(CarPartType::Engine, "Starter Engine"));
    EXPECT_TRUE(inventory().carParts.empty());
    // A part that is neither a starter nor held gives null, so a caller has to check before
    // reading the result.
    EXPECT_EQ(profile->GetCarPartInventoryData(CarPartType::Engine, "Cobra"), nullptr);

    CarPartList* parts = DVAssets::CarPartList();
    // Cards for a starter part are dropped: five are offered and the list stays empty.
    profile->AddCarPartToInventory(*parts->GetStarterPart(CarPartType::Engine), 5);
    EXPECT_TRUE(inventory().carParts.empty());

    std::unique_ptr<CarPart> cobra = parts->GetPart(CarPartType::Engine, "Cobra");
    // The part's key must be absent from the preferences beforehand, or the new mark checked after
    // the adds could be left over from elsewhere.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(cobra->key()));
    profile->AddCarPartToInventory(*cobra, 2);
    profile->AddCarPartToInventory(*cobra, 3);
    // The second add finds the record of the first and raises it, 2 + 3 = 5, instead of appending
    // another one.
    ASSERT_EQ(inventory().carParts.size(), 1u);
    EXPECT_EQ(inventory().carParts[0].amount, 5);
    // The start level is asked from the part, so this holds for parts that do not begin at level
    // 1.
    EXPECT_EQ(inventory().carParts[0].level, cobra->GetCarPartStartLevel());
    EXPECT_TRUE(cobra->IsNew());
    // Counts distinct parts and not cards: five Cobra cards are one part.
    EXPECT_EQ(inventory().GetDifferentCarPartCount(), 1);
}

TEST_F(PlayerProfileInventoryTest, FuelIsAddedToOneEntryAndConsumedAllOrNothingWithATransaction) {
    auto fuelChanges = Count(DVAssets::FuelChangedEventChannel());
    profile->AddFuelToInventory(FuelType::Pronto, 2, false);
    *fuelChanges = 0;
    // Clears the mark left by earlier calls, so the check below judges the second add alone.
    ForgetSaves();
    profile->AddFuelToInventory(FuelType::Pronto, 3, false);
    ASSERT_EQ(inventory().fuel.size(), 1u);
    EXPECT_EQ(profile->GetFuelAmount(FuelType::Pronto), 5);
    EXPECT_EQ(*fuelChanges, 1);
    EXPECT_FALSE(ProfileSaved());

    // Six are asked for and five are held, so nothing is taken and no transaction is written.
    EXPECT_FALSE(profile->ConsumeFuel(FuelType::Pronto, 6));
    EXPECT_EQ(profile->GetFuelAmount(FuelType::Pronto), 5);
    EXPECT_TRUE(transactions.value->entries.empty());

    EXPECT_TRUE(profile->ConsumeFuel(FuelType::Pronto, 5));
    // Using the last unit removes the entry instead of keeping it at zero.
    EXPECT_TRUE(inventory().fuel.empty());
    EXPECT_TRUE(ProfileSaved());
    ASSERT_EQ(transactions.value->entries.size(), 1u);
    const TransactionLogEntry& entry = transactions.value->entries[0];
    EXPECT_EQ(entry.type, TransactionType::Spent);
    EXPECT_EQ(entry.source, "consume_fuel");
    EXPECT_EQ(entry.items, (std::map<std::string, int>{{"Pronto", 5}}));
    EXPECT_FALSE(profile->ConsumeFuel(FuelType::Pronto, 1));
    // The two raises since the reset are the second add and the successful use; both refusals stay
    // silent.
    EXPECT_EQ(*fuelChanges, 2);
}

TEST_F(PlayerProfileInventoryTest, SelectingTheSameCarOnlyReloadsItAndAnUnownedCarIsRefused) {
    auto carChanges = Count(DVAssets::PlayerDidChangeCarChannel());
    ForgetSaves();
    profile->SelectCar(CarName::Falcon, true);
    EXPECT_EQ(*carChanges, 1);
    // Choosing the car already in use announces it again but changes no setting, so nothing is
    // saved and no lineup event follows.
    EXPECT_FALSE(SettingsSaved());
    EXPECT_TRUE(lineupEvents.empty());

    profile->SelectCar(CarName::Thunder, false);
    EXPECT_EQ(profile->CurrentCar(), CarName::Falcon);
    EXPECT_EQ(*carChanges, 1);

    inventory().carsData.push_back({CarName::Thunder, 1, 1});
    profile->SelectCar(CarName::Thunder, false);
    EXPECT_EQ(profile->CurrentCar(), CarName::Thunder);
    EXPECT_EQ(*carChanges, 2);
    EXPECT_TRUE(SettingsSaved());
    // The single event comes from the real switch; the reload and the refusal added none.
    EXPECT_EQ(lineupEvents, std::vector<int>{0});
}

TEST_F(PlayerProfileInventoryTest, EquippingALineupFillsItsEmptySlotsAndSelectsItsCar) {
    inventory().carsData.push_back({CarName::Capri, 1, 1});
    // Taken by reference, so the checks below see what EquipLineup writes into the stored lineup.
    Lineup& third = *(*settings().lineups)[3];
    third.engine = "";
    third.car = CarName::Capri;
    ForgetSaves();
    profile->EquipLineup(3);
    EXPECT_EQ(profile->GetCurrentLineupIndex(), 3);
    EXPECT_EQ(third.engine, "Starter Engine");
    EXPECT_TRUE(third.IsUsingStarterPart(CarPartType::Engine));
    EXPECT_EQ(profile->CurrentCar(), CarName::Capri);
    EXPECT_TRUE(SettingsSaved());
    // The lineup already names its car, so only the lineup change is announced.
    EXPECT_EQ(lineupEvents, std::vector<int>{3});

    // Lineup 3 is already equipped, and -1 and 5 are not accepted as indexes, so all three leave
    // the selection alone.
    for (int refused : {3, -1, 5}) profile->EquipLineup(refused);
    EXPECT_EQ(profile->GetCurrentLineupIndex(), 3);

    // A stored index without a lineup falls back to the first one, and the index then reads 0.
    settings().currentLineupIndex = 7;
    EXPECT_EQ(profile->GetCurrentLineup(), &*(*settings().lineups)[0]);
    EXPECT_EQ(profile->GetCurrentLineupIndex(), 0);
}

TEST_F(PlayerProfileInventoryTest, EquippingAPartReportsTheStarterAsPreviousForAnUnknownName) {
    std::string equipped, previous;
    DVAssets::EquippedCarPartChangedEvent()->OnEventRaised.Add(
        {this, "equip", [&](CarPart* now, CarPart* before) {
             // The names are copied during the raise, so the checks do not rely on the parts
             // living on afterwards.
             equipped = now ? now->name : "";
             previous = before ? before->name : "";
         }});
    std::vector<UI::MenuSoundID> sounds;
    DVAssets::MenuSoundEventChannel()->OnEventRaised.Add(
        {this, "sound", [&](UI::MenuSoundID id, float) { sounds.push_back(id); }});

    Lineup* lineup = profile->GetCurrentLineup();
    // No part has this name, so the lookup of the previous part ends at the starter.
    lineup->wheels = "Retired Rims";
    ForgetSaves();
    lineup->EquipCarPart(*DVAssets::CarPartList()->GetPart(CarPartType::Wheels, "Aurora"));
    EXPECT_EQ(lineup->wheels, "Aurora");
    EXPECT_EQ(equipped, "Aurora");
    EXPECT_EQ(previous, "Starter Wheels");
    EXPECT_TRUE(SettingsSaved());
    EXPECT_EQ(lineupEvents, std::vector<int>{0});
    EXPECT_EQ(sounds, std::vector<UI::MenuSoundID>{UI::MenuSoundID::EQUIP});
    EXPECT_TRUE(lineup->IsCarPartEquipped(CarPartType::Wheels, "Aurora"));

    // An unknown fuel name reads as LowTest.
    lineup->fuel = "Moonshine";
    EXPECT_EQ(lineup->GetCurrentFuelType(), FuelType::LowTest);
    lineup->EquipFuel(FuelType::Torpedo);
    EXPECT_EQ(lineup->fuel, "Torpedo");
    EXPECT_TRUE(lineup->IsFuelEquipped(FuelType::Torpedo));
}

TEST_F(PlayerProfileInventoryTest, AvatarsAndPurchaseFlags) {
    PlayerProfile::Inventory& held = inventory();
    held.AddAvatar(AvatarId::Starter1);
    held.AddAvatar(AvatarId::Starter1);
    EXPECT_EQ(held.unlockedAvatars.size(), 1u);
    EXPECT_TRUE(held.IsAvatarNew(AvatarId::Starter1));
    held.MarkAvatarAsSeen(AvatarId::Starter1);
    EXPECT_FALSE(held.IsAvatarNew(AvatarId::Starter1));
    EXPECT_TRUE(held.IsAvatarUnlocked(AvatarId::Starter1));

    const std::size_t all = Avatars::GetAllAvatars().size();
    // One avatar is already held, so the loop makes one draw fewer than there are avatars.
    // Reaching the full count proves that no draw was spent on a duplicate.
    for (std::size_t i = 1; i < all; ++i) held.AddRandomAvatar();
    EXPECT_EQ(held.unlockedAvatars.size(), all);
    EXPECT_TRUE(Warnings().empty());
    // With nothing left to unlock, the call adds nothing and logs one warning.
    held.AddRandomAvatar();
    EXPECT_EQ(held.unlockedAvatars.size(), all);
    EXPECT_EQ(Warnings().size(), 1u);

    ForgetSaves();
    held.SetHasBoughtIap();
    EXPECT_TRUE(ProfileSaved());
    ForgetSaves();
    // The flag is already set, so the repeated call does not save.
    held.SetHasBoughtIap();
    EXPECT_FALSE(ProfileSaved());
    held.SetHasBoughtGems();
    EXPECT_TRUE(held.hasBoughtGems);
    EXPECT_TRUE(ProfileSaved());
}

}  // namespace
}  // namespace ProfileTests
