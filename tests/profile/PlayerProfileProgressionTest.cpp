// Part and car upgrades with their experience, level-up reward bookkeeping, the card queries, and
// the tutorial progress with the developer actions, on the shipped data and progression sheet.
#include <gtest/gtest.h>

#include "hub/assets/CarCards.h"
#include "hub/assets/CarParts.h"
#include "hub/assets/CarParts/Engine.h"
#include "hub/assets/CarParts/Glass.h"
#include "hub/assets/Economy.h"
#include "hub/assets/Events/Profile.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Fuel.h"
#include "hub/assets/Tutorial.h"
#include "online/RemotePlayerProgression.h"
#include "profile/PlayerProfileFixture.h"
#include "profile/RaceTutorialSteps.h"
#include "profile/TutorialStepsList.h"
#include "profile/definitions/CarPartList.h"
#include "profile/events/ChangedLineupEventChannel.h"
#include "ui/framework/events/MenuSoundEventChannel.h"

namespace ProfileTests {
namespace {

using CardType = PlayerProfileRecords::CardType;

// Checks upgrades, level-up rewards, card queries and tutorial progress against values read from
// the shipped definitions, so most expectations follow the data instead of repeating it. A test
// places part records with Hold, sets the gold it needs, calls the profile and then compares
// records, wallet, experience and transactions. The set-up fetches the progression sheet and the
// Jet part that several tests share, and listens for menu sounds and lineup changes, since a
// successful upgrade reports itself through both.
class PlayerProfileProgressionTest : public ProfileWorld {
protected:
    void SetUp() override {
        ProfileWorld::SetUp();
        sheet = DVAssets::RemotePlayerProgression();
        ASSERT_NE(sheet, nullptr);
        jet = DVAssets::CarPartList()->GetPart(CarPartType::Engine, "Jet");
        // The experience checks below look up rewards for Rare, so they hold only while this part
        // has that rarity.
        ASSERT_EQ(jet->rarity, Rarity::Rare);
        DVAssets::MenuSoundEventChannel()->OnEventRaised.Add(
            {this, "sound", [this](UI::MenuSoundID id, float) { sounds.push_back(id); }});
        lineupEvents = 0;
        DVAssets::ChangedLineupEventChannel()->OnEventRaised.Add(
            {this, "lineup", [this](int) { ++lineupEvents; }});
    }
    // Appends a record directly, without the profile's own rules. The returned reference points
    // into the list, so use it before the list grows again or is cleared.
    PlayerProfile::CarPartData& Hold(const CarPart& part, int amount, int level) {
        inventory().carParts.push_back({part.name, part.type, amount, level});
        return inventory().carParts.back();
    }

    RemotePlayerProgression* sheet = nullptr;
    std::unique_ptr<CarPart> jet;
    std::vector<UI::MenuSoundID> sounds;
    int lineupEvents = 0;
};

TEST_F(PlayerProfileProgressionTest, UpgradingAPartSpendsTheNextLevelsCostAndEarnsExperience) {
    // The cost of a step is stored with the level it leads to: going from 3 to 4 is priced by
    // level 4.
    const CarPartLevel& level4 = jet->GetCarPartLevel(4);
    // Two cards more than needed, and 100 gold more below, so the remainders show exactly what was
    // spent.
    PlayerProfile::CarPartData& record = Hold(*jet, level4.cardsNeededThisLevel + 2, 3);
    inventory().wallet.gold = level4.costThisLevel + 100;
    const int xpBefore = data().playerProgression.totalXp;
    ForgetSaves();

    profile->UpgradeCarPart(*jet);
    EXPECT_EQ(record.amount, 2);
    EXPECT_EQ(record.level, 4);
    EXPECT_EQ(inventory().wallet.gold, 100);
    ASSERT_EQ(transactions.value->entries.size(), 1u);
    const TransactionLogEntry& entry = transactions.value->entries[0];
    EXPECT_EQ(entry.type, TransactionType::Spent);
    EXPECT_EQ(entry.source, "upgrades");
    EXPECT_EQ(entry.items, (std::map<std::string, int>{{"GOLD", level4.costThisLevel},
                                                       {"Jet", level4.cardsNeededThisLevel}}));
    // Experience is looked up by the level being left, here 3, while the cost came from level 4.
    EXPECT_EQ(data().playerProgression.totalXp - xpBefore, sheet->GetXpRewardAmount(3, Rarity::Rare));
    // Guards the check above, which would also pass if the sheet gave nothing and no experience
    // were added.
    EXPECT_GT(sheet->GetXpRewardAmount(3, Rarity::Rare), 0);
    EXPECT_TRUE(ProfileSaved());
    EXPECT_EQ(sounds, std::vector<UI::MenuSoundID>{UI::MenuSoundID::BUY});
    EXPECT_EQ(lineupEvents, 1);

    // A stored level below the part's lowest prices the clamped level but adds to the stored one.
    record.level = -3;
    record.amount = 100;
    inventory().wallet.gold = 100000;
    profile->UpgradeCarPart(*jet);
    EXPECT_EQ(record.level, -2);
    // Level -3 is clamped to 1 for pricing, so the cards of level 2 are charged, while the stored
    // level moves from -3 to -2.
    EXPECT_EQ(record.amount, 100 - jet->GetCarPartLevel(2).cardsNeededThisLevel);

    // This ends the life of the record referred to above, so it must not be read from here on.
    // Without a record the upgrade logs an error.
    inventory().carParts.clear();
    profile->UpgradeCarPart(*jet);
    EXPECT_FALSE(Errors().empty());
}

TEST_F(PlayerProfileProgressionTest, ACarUpgradesOnlyWhenCardsAndGoldAreThere) {
    const CarCard* card = DVAssets::FalconCard();
    PlayerProfile::CarData* falcon = profile->GetCarInventoryData(CarName::Falcon);
    ASSERT_TRUE(card && falcon);
    // These arrays count from zero, so index 1 holds the step from level 1 to level 2.
    const int cards = card->cardAmountsPerLevel[1];
    const int gold = card->upgradeCostPerLevel[1];
    falcon->amount = cards;
    // The cards suffice and one gold is missing, which must leave level, save mark and sound
    // untouched.
    inventory().wallet.gold = gold - 1;
    ForgetSaves();
    profile->UpgradeCar(CarName::Falcon);
    EXPECT_EQ(falcon->level, 1);
    EXPECT_FALSE(ProfileSaved());
    EXPECT_TRUE(sounds.empty());

    inventory().wallet.gold = gold;
    const int xpBefore = data().playerProgression.totalXp;
    profile->UpgradeCar(CarName::Falcon);
    EXPECT_EQ(falcon->level, 2);
    // Exactly the required cards and gold are enough, and both end at zero.
    EXPECT_EQ(falcon->amount, 0);
    EXPECT_EQ(inventory().wallet.gold, 0);
    EXPECT_EQ(data().playerProgression.totalXp, xpBefore) << "car upgrades earn no experience";
    EXPECT_EQ(sounds, std::vector<UI::MenuSoundID>{UI::MenuSoundID::BUY});
}

TEST_F(PlayerProfileProgressionTest, OldPlayersGetTheExperienceOfTheirPastUpgradesWhenRepaired) {
    Hold(*jet, 0, 4);
    // A part still at level 1 has no past upgrades, so it adds nothing to the expected sum.
    Hold(*DVAssets::CarPartList()->GetStarterPart(CarPartType::Body), 1, 1);
    data().playerProgression.totalXp = 0;
    EXPECT_TRUE(profile->HasUpgradedAnyCarParts());
    ForgetSaves();
    profile->RepairStatisticsFromOldUsers();
    // Level 4 was reached in three steps, leaving levels 1, 2 and 3, and each is paid by the level
    // it left. The held amount of 0 plays no part.
    const int expected = sheet->GetXpRewardAmount(1, Rarity::Rare) +
                         sheet->GetXpRewardAmount(2, Rarity::Rare) +
                         sheet->GetXpRewardAmount(3, Rarity::Rare);
    EXPECT_EQ(data().playerProgression.totalXp, expected);
    EXPECT_TRUE(ProfileSaved());

    inventory().carParts.clear();
    // Holding a part is not enough to count as upgraded; its level must have risen.
    Hold(*jet, 0, 1);
    EXPECT_FALSE(profile->HasUpgradedAnyCarParts());
}

TEST_F(PlayerProfileProgressionTest, LevelUpRewardsAreCountedPerLevelAndClaimedOnce) {
    ProfileData& d = data();
    // Level 1 has no rewards to claim, so a new player has nothing open.
    d.playerProgression.level = 1;
    EXPECT_FALSE(d.HasUnclaimedLevelUpRewards());
    d.playerProgression.level = 3;
    // Entries are written as level_reward. With "2_1", "2_2" and "3_1" present only "3_2" is open,
    // and claiming it closes the list.
    d.playerProgression.claimedLevelUpRewards = std::vector<std::string>{"2_1", "2_2", "3_1"};
    EXPECT_TRUE(d.HasUnclaimedLevelUpRewards());
    d.MarkLevelUpRewardAsClaimed(3, 2);
    EXPECT_FALSE(d.HasUnclaimedLevelUpRewards());

    d.playerProgression.level = 4;
    // A reward above the player's level is not recorded. Once level 5 is reached the same call
    // works, and repeating it adds no second entry.
    d.MarkLevelUpRewardAsClaimed(5, 1);
    EXPECT_FALSE(d.HasClaimedLevelUpReward(5, 1));
    d.playerProgression.level = 5;
    d.MarkLevelUpRewardAsClaimed(5, 1);
    d.MarkLevelUpRewardAsClaimed(5, 1);
    EXPECT_EQ(std::count(d.playerProgression.claimedLevelUpRewards->begin(),
                         d.playerProgression.claimedLevelUpRewards->end(), "5_1"),
              1);

    // A missing list reports nothing unclaimed, and the queries leave an empty list in its place.
    d.playerProgression.claimedLevelUpRewards.reset();
    EXPECT_FALSE(d.HasUnclaimedLevelUpRewards());
    EXPECT_FALSE(d.HasClaimedLevelUpReward("2_1"));
    EXPECT_TRUE(d.playerProgression.claimedLevelUpRewards.has_value());
}

TEST_F(PlayerProfileProgressionTest, CardQueriesByCardType) {
    inventory().wallet.gold = 70;
    inventory().wallet.gems = 8;
    profile->AddFuelToInventory(FuelType::Juice, 4, false);
    Hold(*jet, 6, 3);
    PlayerProfile::CarData* falcon = profile->GetCarInventoryData(CarName::Falcon);
    falcon->amount = 9;
    falcon->level = 4;
    const Engine::Asset* starter = DVAssets::StarterGlass();

    struct Case {
        CardType type;
        const Engine::Asset* asset;
        int amount, required, level;
    };
    // Part requirements come from the level after the held one, so Jet at 3 asks for level 4,
    // while Nailer, not held, asks for level 2. Fuel requires just what is held. Car cards report
    // amount 0 even though Falcon's record holds 9; only their level is passed on. An asset that
    // does not fit its card type gives zeros.
    const Case cases[] = {
        {CardType::SoftCurrency, nullptr, 70, 0, 0},
        {CardType::HardCurrency, nullptr, 8, 0, 0},
        {CardType::Fuel, DVAssets::Juice(), 4, 4, 0},
        {CardType::CarPart, DVAssets::Jet(), 6, jet->GetCarPartLevel(4).cardsNeededThisLevel, 3},
        {CardType::CarPart, starter, 1, 0, 1},
        {CardType::CarPart, DVAssets::Nailer(), 0,
         DVAssets::Nailer()->GetCarPartLevel(2).cardsNeededThisLevel, 0},
        {CardType::CarCard, DVAssets::FalconCard(), 0, 0, 4},
        {CardType::CarCard, DVAssets::ThunderCard(), 0, 0, 1},
        {CardType::Avatar, nullptr, 0, 0, 0},
        {CardType::Fuel, DVAssets::Jet(), 0, 0, 0},  // an asset of the wrong kind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::EnumToString(c.type) + (c.asset ? " " + c.asset->name : std::string()));
        EXPECT_EQ(profile->GetInventoryAmount(c.type, c.asset), c.amount);
        EXPECT_EQ(profile->GetAmountRequiredForLevelUp(c.type, c.asset), c.required);
        EXPECT_EQ(profile->GetCurrentLevel(c.type, c.asset), c.level);
    }
}

TEST_F(PlayerProfileProgressionTest, SkippingAndResettingTheTutorials) {
    EXPECT_FALSE(profile->HasCompletedFirstTutorialStep());
    ForgetSaves();
    profile->SkipTutorial();
    EXPECT_TRUE(ProfileSaved());
    EXPECT_EQ(data().tutorialProgress, PlayerProfileRecords::Step::TutorialComplete);
    // The count includes the entry for none, which the next line looks up.
    EXPECT_EQ(data().completedLooseTutorialSteps.size(), 8u);
    EXPECT_TRUE(data().completedLooseTutorialSteps.at(RaceTutorialSteps::none));
    for (const auto& [step, done] : data().completedLooseTutorialSteps) EXPECT_TRUE(done);
    const TutorialStepsList* steps = DVAssets::TutorialStepsList();
    ASSERT_FALSE(steps->tutorialSteps.empty());
    // Each listed step judges its own completion from the saved record, so a step added to the
    // list must also be covered by SkipTutorial.
    for (const TutorialStep& step : steps->tutorialSteps)
        EXPECT_TRUE(step.IsCompleted(*profile->profileDataObject)) << Engine::EnumToString(step.stepID);
    EXPECT_TRUE(profile->HasCompletedFirstTutorialStep());

    profile->ResetTutorial();
    EXPECT_FALSE(profile->HasCompletedFirstTutorialStep());
    EXPECT_EQ(data().tutorialProgress, PlayerProfileRecords::Step::None);
    EXPECT_TRUE(data().completedMenuTutorialSteps.empty());
}

TEST_F(PlayerProfileProgressionTest, DeveloperUpgradeGivesEveryPartOneRecordAtItsTopLevel) {
    // Jet starts with 40 cards at level 2, to show that an existing record is brought to the same
    // end state and not duplicated.
    Hold(*jet, 40, 2);
    profile->DEBUG_GainAndUpgradeAllParts();
    const CarPartList* parts = DVAssets::CarPartList();
    std::size_t definitions = 0;
    // Counted from the definitions, so the expected size follows the shipped parts.
    for (const auto& type : Engine::EnumEntries<CarPartType>())
        definitions += parts->GetAllPartsOfType(type.value).size();
    EXPECT_EQ(inventory().carParts.size(), definitions);
    for (const PlayerProfile::CarPartData& record : inventory().carParts) {
        EXPECT_EQ(record.amount, 1);
        EXPECT_EQ(record.level, record.GetMaxLevel()) << record.name.value_or("");
        EXPECT_TRUE(record.IsMaxed());
    }
}

}  // namespace
}  // namespace ProfileTests
