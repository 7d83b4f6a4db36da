#include "online/RemoteCarPackRotation.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CardAndDealSheetsTestSupport.h"
#include "engine/math/RandomGenerator.h"
#include "profile/definitions/CardPack.h"
#include "profile/records/ProfileData.h"

namespace Pellucor::Quarnvane {
namespace {

using SheetTests::LoadAuthored;
using SheetTests::ReadDataFile;

using Kind = RemoteCarPackRotation::CardType;
using Content = RemoteCarPackRotation::CarPackContent;
using Rotation = RemoteCarPackRotation::Rotation;
using Pending = RemoteCarPackRotation::PendingCarPackRotationData;

class RemoteCarPackRotationTest : public SheetTests::SheetTest {
protected:
    // Car cards of Falcon (first zone), Capri (Japan), Delta (Spain) and Orion (Australia), a fuel
    // card that is never a candidate; the player owns Falcon and Delta; Capri and Delta are maxed.
    RemoteCarPackRotation::CarCardPool Pool() const {
        RemoteCarPackRotation::CarCardPool pool;
        pool.cards = {{"Falcon", Zone::NewZealand, CardType::CarCard, 1},
                      {"Juice", Zone::NewZealand, CardType::Fuel, 1},
                      {"Capri", Zone::Japan, CardType::CarCard, 1},
                      {"Delta", Zone::Spain, CardType::CarCard, 1},
                      {"Orion", Zone::Australia, CardType::CarCard, 1}};
        pool.canGiveCard = [this](const RewardCard& card, Zone zone) {
            return card.unlockRequirement <= zone && !maxed.count(card.name);
        };
        pool.ownsCar = [this](CarName car) { return owned.count(car) > 0; };
        pool.highestPlayableZone = Zone::France;
        return pool;
    }
    // Every name a kind gave over many draws.
    std::set<std::string> Draws(Kind kind, Zone unlockedZone) const {
        const auto pool = Pool();
        std::set<std::string> names;
        for (int seed = 1; seed <= 40; ++seed) {
            Engine::RandomGenerator rng(seed);
            names.insert(RemoteCarPackRotation::FindCarCardToGive(kind, unlockedZone, pool, rng).name);
        }
        return names;
    }

    std::set<std::string> maxed{"Capri", "Delta"};
    std::set<CarName> owned{CarName::Falcon, CarName::Delta};
};

TEST_F(RemoteCarPackRotationTest, PredefinedEntriesComeFirstThenTheDefaultListRepeats) {
    const Rotation predefined{{1, Kind::Capri}, {2, Kind::Owned}, {3, Kind::Any}};
    const Rotation defaults{{4, Kind::Unlocked}, {5, Kind::OwnedUnlocked}};
    int opened = 0;
    std::vector<int> cards;
    for (int pack = 1; pack <= 7; ++pack)
        cards.push_back(RemoteCarPackRotation::PopCarPackContent(defaults, predefined, opened).cards);
    EXPECT_EQ(cards, (std::vector<int>{1, 2, 3, 4, 5, 4, 5}));
    EXPECT_EQ(opened, 7);

    int none = 4;
    EXPECT_EQ(RemoteCarPackRotation::PopCarPackContent({}, predefined, none), (Content{0, Kind::Any}));
    EXPECT_EQ(none, 4) << "without a default list the counter stays";
    EXPECT_EQ(RemoteCarPackRotation::PopCarPackContent({}, {}, none), (Content{0, Kind::Any}));

    int damaged = -6;
    EXPECT_EQ(RemoteCarPackRotation::PopCarPackContent(defaults, predefined, damaged).cards, 1);
    EXPECT_EQ(damaged, 1);
}

TEST_F(RemoteCarPackRotationTest, TheSheetHasADefaultBlockAndAfterThreeRowsAPredefinedBlock) {
    const std::string header = "title\nnotes\nindex,bc,bt,sc,st,gc,gt,pc,pt\n";
    const std::string defaults =
        "0,1,Unlocked,2,Owned,3,OwnedUnlocked,4,Any\n"
        "1,0,Capri,2,101,,,5,Thunder\n"  // 0 cards and an empty entry are dropped; kinds by number
        "2,1,capri,1,77,1,Thunder\n";    // wrong case and numbers of no kind read as Any
    const std::string predefined = "0,1,Falcon,1,Falcon,1,Falcon,1,Falcon\n1,2,Owned,,,,,,\n";

    RemoteCarPackRotation sheet;
    auto pending = Parse<Pending>(sheet, header + defaults + ",,,,\nPredefined\nnotes\nindex\n" + predefined);
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->bronzeDefaultRotation, (Rotation{{1, Kind::Unlocked}, {1, Kind::Any}}));
    EXPECT_EQ(pending->silverDefaultRotation, (Rotation{{2, Kind::Owned}, {2, Kind::Capri}, {1, Kind::Any}}));
    EXPECT_EQ(pending->goldDefaultRotation, (Rotation{{3, Kind::OwnedUnlocked}, {1, Kind::Thunder}}));
    EXPECT_EQ(pending->platinumDefaultRotation, (Rotation{{4, Kind::Any}, {5, Kind::Thunder}}));
    EXPECT_EQ(pending->bronzePredefinedRotation, (Rotation{{1, Kind::Falcon}, {2, Kind::Owned}}));
    EXPECT_EQ(pending->platinumPredefinedRotation, (Rotation{{1, Kind::Falcon}}));

    // A predefined block right after the empty row loses its first three rows to the skip.
    auto tight = Parse<Pending>(
        sheet, header + defaults + "\n" + "0,1,Any,,,,,,\n1,1,Any,,,,,,\n2,1,Any,,,,,,\n" + predefined);
    ASSERT_NE(tight, nullptr);
    EXPECT_EQ(tight->bronzePredefinedRotation, (Rotation{{1, Kind::Falcon}, {2, Kind::Owned}}));

    // Only a default block, ending with the text: no predefined entries; still valid.
    auto onlyDefaults = Parse<Pending>(sheet, header + defaults);
    ASSERT_NE(onlyDefaults, nullptr);
    EXPECT_TRUE(onlyDefaults->bronzePredefinedRotation.empty());
    EXPECT_EQ(onlyDefaults->bronzeDefaultRotation.size(), 2u);

    sheet.ApplyData(pending.get());
    EXPECT_EQ(sheet.silverDefaultRotation, pending->silverDefaultRotation);
    EXPECT_EQ(sheet.bronzePredefinedRotation, pending->bronzePredefinedRotation);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RemoteCarPackRotationTest, EachKindChoosesAmongItsCandidates) {
    using Names = std::set<std::string>;
    struct Case {
        Kind kind;
        Zone unlockedZone;
        Names expected;
    };
    const Case cases[] = {
        // Cards that can be given in the last zone: Falcon and Orion (Capri and Delta are maxed).
        {Kind::Any, Zone::NewZealand, {"Falcon", "Orion"}},
        {Kind::Unlocked, Zone::Spain, {"Falcon"}},
        {Kind::Unlocked, Zone::Australia, {"Falcon", "Orion"}},
        // Owned: Falcon can be given in the highest playable zone.
        {Kind::Owned, Zone::NewZealand, {"Falcon"}},
        // Owned-or-unlocked in Japan: Falcon, Capri (unlocked) and Delta (owned); only Falcon can be given.
        {Kind::OwnedUnlocked, Zone::Japan, {"Falcon"}},
        {Kind::Capri, Zone::NewZealand, {"Capri"}},  // a named car even when maxed and locked
        {Kind::Thunder, Zone::USA, {""}},            // no card of that car
        {static_cast<Kind>(7), Zone::USA, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Draws(c.kind, c.unlockedZone), c.expected)
            << Engine::EnumToString(c.kind) << " in " << Engine::EnumToString(c.unlockedZone);

    // Nothing can be given: each kind falls back to its whole base list.
    maxed = {"Falcon", "Capri", "Delta", "Orion"};
    EXPECT_EQ(Draws(Kind::Owned, Zone::NewZealand), (Names{"Falcon", "Delta"})) << "every owned car is maxed";
    EXPECT_EQ(Draws(Kind::Unlocked, Zone::Japan), (Names{"Falcon", "Capri"}));
    EXPECT_EQ(Draws(Kind::Any, Zone::NewZealand), (Names{"Falcon", "Capri", "Delta", "Orion"}));
    EXPECT_EQ(Draws(Kind::OwnedUnlocked, Zone::NewZealand), (Names{"Falcon", "Delta"}));
    // Owned-or-unlocked prefers the unlocked zone, then the highest playable zone.
    maxed = {"Falcon"};
    EXPECT_EQ(Draws(Kind::OwnedUnlocked, Zone::NewZealand), (Names{"Delta"}));
    owned.clear();
    EXPECT_EQ(Draws(Kind::Owned, Zone::USA), (Names{""})) << "no car owned";
}

TEST_F(RemoteCarPackRotationTest, CarPacksTakeTheirGradesEntryAndAdvanceItsCounter) {
    RemoteCarPackRotation sheet;
    sheet.bronzePredefinedRotation = {{3, Kind::Capri}, {0, Kind::Capri}};
    sheet.bronzeDefaultRotation = {{2, Kind::Thunder}};
    sheet.goldDefaultRotation = {{5, Kind::Owned}};
    ProfileData profile = ProfileData::DefaultProfile();
    const auto pool = Pool();
    Engine::RandomGenerator rng(3);

    CardPack bronze;
    bronze.packId = CardPackId::CarBronzePack;
    auto first = sheet.GetCarCardsFromRotation(bronze, profile, pool, rng);
    EXPECT_EQ(first.amount, 3);
    EXPECT_EQ(first.carReward.name, "Capri");
    EXPECT_EQ(profile.bronzeCarPacksOpened, 1);
    // An entry without cards and an entry whose car has no card give nothing, but count.
    EXPECT_EQ(sheet.GetCarCardsFromRotation(bronze, profile, pool, rng).amount, 0);
    EXPECT_EQ(sheet.GetCarCardsFromRotation(bronze, profile, pool, rng).amount, 0);
    EXPECT_EQ(profile.bronzeCarPacksOpened, 3);

    CardPack gold;
    gold.packId = CardPackId::CarGoldPack;
    auto goldCards = sheet.GetCarCardsFromRotation(gold, profile, pool, rng);
    EXPECT_EQ(goldCards.amount, 5);
    EXPECT_EQ(goldCards.carReward.name, "Falcon");
    EXPECT_EQ(profile.goldCarPacksOpened, 1);

    // Silver has no entries, and other packs are no car packs: no cards, no counting.
    CardPack silver;
    silver.packId = CardPackId::CarSilverPack;
    CardPack regular;
    regular.packId = CardPackId::GoldPack;
    EXPECT_EQ(sheet.GetCarCardsFromRotation(silver, profile, pool, rng).amount, 0);
    EXPECT_EQ(sheet.GetCarCardsFromRotation(regular, profile, pool, rng).carReward.cardType,
              CardType::Invalid);
    EXPECT_EQ(profile.silverCarPacksOpened, 0);
    EXPECT_EQ(profile.bronzeCarPacksOpened, 3);
}

TEST_F(RemoteCarPackRotationTest, TheShippedSheetHoldsTheAuthoredRotations) {
    auto* authored = LoadAuthored<RemoteCarPackRotation>("RemoteCarPackRotation", "RemoteCarPackRotation");
    ASSERT_NE(authored, nullptr);
    RemoteCarPackRotation sheet;
    auto pending = Parse<Pending>(sheet, ReadDataFile("sheets/carpackrotation.csv"));
    ASSERT_NE(pending, nullptr);
    sheet.ApplyData(pending.get());
    for (auto [parsed, expected] :
         {std::pair<Rotation*, Rotation*>{&sheet.bronzePredefinedRotation,
                                          &authored->bronzePredefinedRotation},
          {&sheet.silverPredefinedRotation, &authored->silverPredefinedRotation},
          {&sheet.goldPredefinedRotation, &authored->goldPredefinedRotation},
          {&sheet.platinumPredefinedRotation, &authored->platinumPredefinedRotation},
          {&sheet.bronzeDefaultRotation, &authored->bronzeDefaultRotation},
          {&sheet.silverDefaultRotation, &authored->silverDefaultRotation},
          {&sheet.goldDefaultRotation, &authored->goldDefaultRotation},
          {&sheet.platinumDefaultRotation, &authored->platinumDefaultRotation}}) {
        EXPECT_FALSE(expected->empty());
        EXPECT_EQ(*parsed, *expected);
    }
}

}  // namespace
}  // namespace Pellucor::Quarnvane
