/*
 * Checks how a card pack turns its settings into concrete reward cards: rarity rolls, conditions,
 * copies per zone, fuel rolls, gold and gems. MakePack points a pack at the fixture's two reward
 * lists, and the test passes in a seeded generator, so DrawCards and GetContents give the same
 * result on every run. Copy counts and level-up amounts come from shared assets that a test edits
 * in place before it asks for contents. The last tests cover level-up packs, which look amounts up
 * by level, and the race cycle, which keeps its position in the profile data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CardPackTestSupport.h"
#include "hub/assets/CardPacks.h"
#include "hub/assets/CardPacks/LevelUp.h"
#include "hub/assets/Rewards.h"
#include "profile/CardGainRarityMultiplierSettings.h"
#include "profile/LevelUpPackRewardList.h"
#include "profile/RaceRewardCardPackCycle.h"
#include "profile/definitions/CardPackRewards.h"

namespace ProfileTests {
namespace {

// Small reward lists over shipped parts and fuels: MastHood Rare, MomentSpoiler Epic, SkullyHood
// Legendary; LowTest Common, Juice Rare, Hyper Epic.
class CardPackContentsTest : public CardPackWorld {
protected:
    // The default zone is the first one, which leaves the card unlocked in later zones too.
    static RewardCard Part(const char* name, Zone unlock = Zone::NewZealand) {
        return RewardCard(name, unlock, CardType::CarPart, 1, Engine::AssetStore::Current().FindAny(name));
    }
    static RewardCard FuelCard(const char* name, int amount = 1) {
        return RewardCard(name, Zone::NewZealand, CardType::Fuel, amount,
                          Engine::AssetStore::Current().FindAny(name));
    }
    // The pack refers to the fixture's lists instead of copying them, so a later change to
    // lootList shows up in a pack already made, and a second call replaces the loot of the first.
    // fuelList is left as the test set it.
    CardPack MakePack(std::vector<RewardCard> loot, int cards) {
        lootList.lootCardList = std::move(loot);
        CardPack pack;
        pack.name = "TestPack";
        pack.packId = CardPackId::BronzePack;
        pack.lootList = Engine::AssetRef<CardPackRewards>(&lootList);
        pack.fuelList = Engine::AssetRef<CardPackRewards>(&fuelList);
        pack.NumUniqueCards = cards;
        return pack;
    }
    // Fuel cards have rarities too, so the type check keeps them out of the count.
    static int CountRarity(const std::vector<RewardCard>& cards, Rarity rarity) {
        return static_cast<int>(std::count_if(cards.begin(), cards.end(), [&](const RewardCard& c) {
            return c.cardType == CardType::CarPart && c.rarity() == rarity;
        }));
    }

    // Members rather than locals, because the packs from MakePack point here for the whole test.
    CardPackRewards lootList;
    CardPackRewards fuelList;
};

// One roll from 0 to 99 serves both tables, with fuel one rarity below the part. The default bands
// are Rare 0-74, Epic 75-94 and Legendary 95-99, and the rolls tested are the two ends of each
// band.
TEST_F(CardPackContentsTest, RarityRollsFollowTheChancesAndTheRemainderFallsBack) {
    CardPackRewards list;
    // roll, part rarity, fuel rarity
    const std::vector<std::tuple<int, Rarity, Rarity>> standard = {
        {0, Rarity::Rare, Rarity::Common},     {74, Rarity::Rare, Rarity::Common},
        {75, Rarity::Epic, Rarity::Rare},      {94, Rarity::Epic, Rarity::Rare},
        {95, Rarity::Legendary, Rarity::Epic}, {99, Rarity::Legendary, Rarity::Epic}};
    for (const auto& [roll, part, fuel] : standard) {
        EXPECT_EQ(list.RollToPartRarity(roll), part) << roll;
        EXPECT_EQ(list.RollToFuelRarity(roll), fuel) << roll;
    }
    list.probabilityRare = 50;  // 50/20/5: rolls 75-99 fall to the remainder
    // The bands are cumulative: Rare ends at 50, Epic at 50 + 20 = 70 and Legendary at 70 + 5 =
    // 75. Rolls above that get the lowest pair, Rare part and Common fuel, not the highest.
    const std::vector<std::tuple<int, Rarity, Rarity>> short_ = {{49, Rarity::Rare, Rarity::Common},
                                                                 {50, Rarity::Epic, Rarity::Rare},
                                                                 {70, Rarity::Legendary, Rarity::Epic},
                                                                 {75, Rarity::Rare, Rarity::Common},
                                                                 {99, Rarity::Rare, Rarity::Common}};
    for (const auto& [roll, part, fuel] : short_) {
        EXPECT_EQ(list.RollToPartRarity(roll), part) << roll;
        EXPECT_EQ(list.RollToFuelRarity(roll), fuel) << roll;
    }
}

TEST_F(CardPackContentsTest, PicksKeepToTheZoneAndSkipExcludedCards) {
    lootList.lootCardList = {Part("MastHood", Zone::France), Part("MastHood"), Part("MobySpoiler")};
    Engine::RandomGenerator rng(3);
    // No Legendary card is unlocked in this list, and the result is an empty card rather than one
    // of another rarity.
    EXPECT_TRUE(lootList.GetRandomUnlockedCardBasedOnRarity(Rarity::Legendary, Zone::USA, {}, rng).isEmpty());
    // The pick is random, so it is repeated on one advancing generator; a single try could hit the
    // right copy by luck.
    for (int i = 0; i < 20; ++i) {
        // MobySpoiler excluded, MastHood only unlocked from France: the first-zone copy is the one left.
        RewardCard card = lootList.GetRandomUnlockedCardBasedOnRarity(Rarity::Rare, Zone::Japan,
                                                                      {Part("MobySpoiler")}, rng);
        EXPECT_EQ(card.name, "MastHood");
        EXPECT_EQ(card.unlockRequirement, Zone::NewZealand);
    }
    CardPackRewards empty;
    EXPECT_TRUE(empty.GetRandomUnlockedCardBasedOnProbability(Zone::USA, {}, rng).isEmpty());
}

// A condition's cards are always in the pack, shuffled among the rolled ones.
TEST_F(CardPackContentsTest, ConditionCardsComeFirstAndAreShuffledIn) {
    CardPack pack = MakePack({Part("MastHood"), Part("SkullyHood")}, 3);
    // With every roll Rare, the one Legendary card can only come from the condition.
    lootList.probabilityRare = 100;  // rolls give Rare only
    pack.conditions = {{CardPackConditionType::Legendary, 1, 1}};
    // Collects where the condition's card lands. The condition's card counts towards the three, so
    // two rolled cards join it and the index is 0, 1 or 2.
    std::set<std::size_t> positions;
    for (int seed = 0; seed < 30; ++seed) {
        Engine::RandomGenerator rng(seed);
        std::vector<RewardCard> drawn = pack.DrawCards(pack.NumUniqueCards, Zone::NewZealand, rng);
        ASSERT_EQ(drawn.size(), 3u);
        ASSERT_EQ(CountRarity(drawn, Rarity::Legendary), 1);
        positions.insert(static_cast<std::size_t>(
            std::find_if(drawn.begin(), drawn.end(), [](auto& c) { return c.name == "SkullyHood"; }) -
            drawn.begin()));
    }
    // All three places must turn up over the 30 seeds; a card left in front would give just one.
    EXPECT_EQ(positions.size(), 3u);

    // {Epic, 1, 3} gives one to three epic picks; more than NumUniqueCards is kept.
    pack = MakePack({Part("MomentSpoiler")}, 0);
    pack.conditions = {{CardPackConditionType::Epic, 1, 3}};
    std::set<std::size_t> counts;
    for (int seed = 0; seed < 40; ++seed) {
        Engine::RandomGenerator rng(seed);
        // With no cards asked for, the size is the condition's own random count.
        counts.insert(pack.DrawCards(0, Zone::NewZealand, rng).size());
    }
    EXPECT_EQ(counts, (std::set<std::size_t>{1, 2, 3}));
}

TEST_F(CardPackContentsTest, ContentsExpandPartCopiesFuelRollsGoldAndGems) {
    CardGainRarityMultiplierSettings& copies = *DVAssets::CardGainRarityMultiplierSettings();
    // Indexed by zone: the first zone gives 1 copy of a rare part, and Japan, the second, gives 3.
    copies.rareMultipliers = {1, 3, 3, 3, 3, 3, 3, 3};
    copies.fuelGainCommon = 2;
    fuelList.lootCardList = {FuelCard("LowTest")};
    CardPack pack = MakePack({Part("MastHood")}, 1);
    pack.fuelRolls = 1;
    pack.goldAmount = 100;
    pack.gemsAmount = 4;
    pack.goldMultiplierPerZone = 1.5f;
    Engine::RandomGenerator rng(1);

    std::vector<RewardCard> contents = pack.GetContents(Zone::Japan, rng);
    std::vector<std::string> names;
    for (auto& card : contents) names.push_back(card.name + " " + std::to_string(card.amount));
    // Copies are separate cards of amount 1, not one card of amount 3. The order is parts, fuel,
    // gold, gems. One fuel roll of a Common fuel gives fuelGainCommon = 2 cards, and gold is 100 x
    // 1.5 for one zone past the first.
    EXPECT_EQ(names, (std::vector<std::string>{"MastHood 1", "MastHood 1", "MastHood 1", "LowTest 1",
                                               "LowTest 1", "Gold 150", "Gems 4"}));

    // Only the id changes here; the copy table still says 3 for Japan, so the single copy comes
    // from the pack being the tutorial one.
    pack.packId = CardPackId::TutorialPack;  // one copy per part, whatever the zone
    EXPECT_EQ(CountRarity(pack.GetContents(Zone::Japan, rng), Rarity::Rare), 1);

    // A zone beyond the copy table gives one copy and says so.
    pack.packId = CardPackId::BronzePack;
    copies.rareMultipliers = {2};
    EXPECT_EQ(CountRarity(pack.GetContents(Zone::USA, rng), Rarity::Rare), 1);
    EXPECT_FALSE(Errors().empty());
}

// The Fuel condition uses up the pack's single card on Hyper, which is then left out of the
// contents. That leaves 3 - 1 = 2 fuel rolls of one LowTest each, hence two cards.
TEST_F(CardPackContentsTest, ADrawnFuelCardIsDroppedAndCostsOneFuelRoll) {
    DVAssets::CardGainRarityMultiplierSettings()->fuelGainCommon = 1;
    fuelList.lootCardList = {FuelCard("LowTest")};
    CardPack pack = MakePack({FuelCard("Hyper")}, 1);
    pack.conditions = {{CardPackConditionType::Fuel, 1, 1}};
    pack.fuelRolls = 3;
    Engine::RandomGenerator rng(5);
    std::vector<RewardCard> contents = pack.GetContents(Zone::NewZealand, rng);
    ASSERT_EQ(contents.size(), 2u);
    for (auto& card : contents) EXPECT_EQ(card.name, "LowTest");
}

// The multiplier is applied once per zone past the first: Spain is two steps, so 100 x 1.5 x 1.5 =
// 225, and New Zealand is none, so 80 stays 80. 2.5 rounds to 2 and 3.5 to 4, where rounding
// halves up would give 3 and 4. A result too large for an int is held at its maximum.
TEST_F(CardPackContentsTest, GoldGrowsPerZoneAndRoundsHalvesToEven) {
    // gold, multiplier, zone, expected
    const std::vector<std::tuple<int, float, Zone, int>> cases = {{100, 1.5f, Zone::Spain, 225},
                                                                  {1, 2.5f, Zone::Japan, 2},
                                                                  {1, 3.5f, Zone::Japan, 4},
                                                                  {80, 3.0f, Zone::NewZealand, 80},
                                                                  {2000000000, 10.0f, Zone::USA, 2147483647}};
    for (const auto& [gold, multiplier, zone, expected] : cases) {
        // No loot and no cards, so gold is the sole content.
        CardPack pack = MakePack({}, 0);
        pack.goldAmount = gold;
        pack.goldMultiplierPerZone = multiplier;
        Engine::RandomGenerator rng(0);
        std::vector<RewardCard> contents = pack.GetContents(zone, rng);
        ASSERT_EQ(contents.size(), 1u);
        EXPECT_EQ(contents[0].cardType, CardType::SoftCurrency);
        EXPECT_EQ(contents[0].amount, expected) << gold << " x " << multiplier;
    }
}

TEST_F(CardPackContentsTest, TheSummaryCountsConditionsAndCopiesAndRefusesOtherCards) {
    CardGainRarityMultiplierSettings& copies = *DVAssets::CardGainRarityMultiplierSettings();
    copies.rareMultipliers = {2};
    copies.epicMultipliers = {1};
    copies.legendaryMultipliers = {3};  // also the copies of the unconditioned cards
    CardPack pack = MakePack({Part("MastHood")}, 6);
    pack.conditions = {{CardPackConditionType::Rare, 1, 2},
                       {CardPackConditionType::Legendary, 1, 1},
                       {CardPackConditionType::Car, 1, 1}};
    // Each condition counts with its minimum, so 6 - 3 = 3 cards are unconditioned and give 3 x 3
    // = 9. The rare condition gives 1 x 2 = 2, the legendary 1 x 3 = 3, no epic condition gives 0,
    // and the car counts once without copies.
    EXPECT_EQ(pack.GetCardRarityCount(Zone::NewZealand), (CardPack::CardAmounts{9, 2, 3, 0, 1}));

    lootList.lootCardList.push_back(FuelCard("Juice"));
    // A single fuel card in the loot list voids the whole summary, not just its own share.
    EXPECT_EQ(pack.GetCardRarityCount(Zone::NewZealand), CardPack::CardAmounts{});
    EXPECT_EQ(Errors().back(), "Only car parts are supported in the calculation of content pack info");
}

TEST_F(CardPackContentsTest, LevelUpPacksGiveTheLevelsFuelGoldAndGems) {
    LevelUpPackRewardList& rewards = *DVAssets::LevelUpRewards();
    // Each table pairs a level with an amount.
    rewards.silver.lowTestPerLevel = {{3, 4}};
    rewards.silver.scPerLevel = {{3, 250}};
    rewards.silver.hcPerLevel = {{3, 0}};
    CardPack& pack = *DVAssets::LevelUpSilverPack();
    std::vector<RewardCard> contents = pack.GetLevelUpContent(3);
    // The gem amount for level 3 is 0, and a zero amount adds no card.
    ASSERT_EQ(contents.size(), 2u);
    EXPECT_EQ(contents[0].name, "LowTest");
    EXPECT_EQ(contents[0].cardType, CardType::Fuel);
    EXPECT_EQ(contents[0].amount, 4);
    EXPECT_EQ(contents[1].name, "Gold");
    EXPECT_EQ(contents[1].amount, 250);
    // The call also writes the level's gold into the shared pack asset, so the pack keeps it
    // afterwards.
    EXPECT_EQ(pack.goldAmount, 250);
    // A level the table leaves out gives nothing, with an error, instead of failing.
    EXPECT_TRUE(pack.GetLevelUpContent(77).empty());
    EXPECT_FALSE(Errors().empty());
    // A pack that is not a level-up pack has no fuel table and gives an empty list.
    EXPECT_TRUE(rewards.GetFuelReward(CardPackId::BronzePack, 3).empty());
}

TEST_F(CardPackContentsTest, TheRaceCycleHandsOutPacksInTurn) {
    RaceRewardCardPackCycle cycle;
    cycle.cardPackList = {DVAssets::BronzePack(), DVAssets::SilverPack(), DVAssets::GoldPack()};
    EXPECT_EQ(data().lastReceivedLootBoxListIndex, -1);
    // With false the cycle only looks ahead: the stored index stays at -1, so asking twice gives
    // the same pack.
    EXPECT_EQ(cycle.GetNextCardPack(false), DVAssets::BronzePack());
    EXPECT_EQ(cycle.GetNextCardPack(false), DVAssets::BronzePack());
    // Clears earlier saves, so the check below sees just those made by handing out packs.
    ForgetSaves();
    std::vector<CardPack*> handedOut;
    // With true each call stores the new index: 0, 1, 2, then back to 0 after the third pack.
    for (int i = 0; i < 4; ++i) handedOut.push_back(cycle.GetNextCardPack(true));
    EXPECT_EQ(handedOut, (std::vector<CardPack*>{DVAssets::BronzePack(), DVAssets::SilverPack(),
                                                 DVAssets::GoldPack(), DVAssets::BronzePack()}));
    EXPECT_TRUE(ProfileSaved());
    data().lastReceivedLootBoxListIndex = 57;  // from a longer cycle: starts over
    EXPECT_EQ(cycle.GetNextCardPack(false), DVAssets::BronzePack());
    // An empty cycle has nothing to advance to and gives null.
    EXPECT_EQ(RaceRewardCardPackCycle().GetNextCardPack(true), nullptr);
}

}  // namespace
}  // namespace ProfileTests
