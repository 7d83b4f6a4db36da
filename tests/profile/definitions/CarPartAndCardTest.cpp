// Level lookups, upgrade counting, new/seen marks and the copying lookups of parts, cards and fuels.
#include <gtest/gtest.h>

#include "engine/io/PlayerPrefs.h"
#include "profile/definitions/CarDefinitionList.h"
#include "profile/definitions/CarPartList.h"
#include "profile/definitions/DefinitionTestSupport.h"

using namespace Pellucor::Quarnvane;
using Engine::PlayerPrefs;

namespace {

std::unique_ptr<CarPart> MakePart(std::string name, std::vector<int> levels, std::vector<int> cards = {}) {
    auto part = std::make_unique<CarPart>();
    // A part has its own name besides the one inherited from Engine::Object. Both are set so that
    // they agree whichever one a lookup reads.
    part->name = part->Engine::Object::name = std::move(name);
    part->type = CarPartType::Engine;
    // Costs and bonuses follow from the level number: level 4 costs 400 gold and gives 8 top
    // speed. Levels without a matching card count cost 0 cards.
    for (size_t i = 0; i < levels.size(); ++i)
        part->carPartLevels.push_back({levels[i],
                                       i < cards.size() ? cards[i] : 0,
                                       100 * levels[i],
                                       {{CarAttributeType::TopSpeed, levels[i] * 2}}});
    return part;
}

class CarPartAndCardTest : public DefinitionTests::PrefsFixture {};

}  // namespace

TEST_F(CarPartAndCardTest, LevelLookupTakesTheLastAboveTheTopAndDefaultForGaps) {
    auto part = MakePart("Cobra", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // Levels are clamped only at the top: 12 gives the last level, while 0 gives a default level
    // whose number is 0.
    EXPECT_EQ(part->GetCarPartLevel(12).level, 10);
    EXPECT_EQ(part->GetCarPartLevel(0).level, 0);
    EXPECT_EQ(part->GetCarPartLevel(7).level, 7);
    EXPECT_EQ(part->GetAttributeBonusAtLevel(4, CarAttributeType::TopSpeed), 8);
    EXPECT_EQ(part->GetAttributeBonusAtLevel(4, CarAttributeType::Handling), 0);
    EXPECT_EQ(part->GetAttributeValueAtMaxLevel(CarAttributeType::TopSpeed), 20);

    // Level 3 is missing, so the third element is level 4. The lookup has to match the level
    // number and return the default, not go by position.
    auto gappy = MakePart("Jet", {1, 2, 4});
    const CarPartLevel& gap = gappy->GetCarPartLevel(3);
    EXPECT_EQ(gap.level, 0);
    EXPECT_EQ(gap.GetTotalSumForAllAttributes(), 0);
    EXPECT_EQ(MakePart("Empty", {})->GetCarPartLevel(1).level, 0);
}

TEST_F(CarPartAndCardTest, StarterPartsStayAtLevelOne) {
    auto starter = MakePart("StarterEngine", {1, 2, 3});
    EXPECT_TRUE(starter->IsStarterPart());
    // The word may stand anywhere in the name and in any case for the part to count as a starter.
    EXPECT_TRUE(MakePart("mySTARTERthing", {1})->IsStarterPart());
    EXPECT_EQ(starter->GetMinLevel(), 1);
    EXPECT_EQ(starter->GetMaxLevel(), 1);
    EXPECT_EQ(starter->GetDisplayName(), "Starter");
    // The list holds levels up to 3, but a starter part answers every request with level 1.
    EXPECT_EQ(starter->GetCarPartLevel(3).level, 1);
    // OwnedCards holds the card amount first and the level second, so this is a part at level 3
    // with no spare cards.
    EXPECT_EQ(starter->GetCurrentLevelCappedToZone(OwnedCards{0, 3}, 5), 1);

    auto part = MakePart("Cobra", {2, 3, 4});
    EXPECT_EQ(part->GetDisplayName(), "Cobra");
    part->displayName = "Cobra V8";
    EXPECT_EQ(part->GetDisplayName(), "Cobra V8");
    EXPECT_EQ(part->GetMinLevel(), 2);
    EXPECT_EQ(part->GetCarPartStartLevel(), 2);
    // A part the player does not own counts as level 1, even though this part's lowest level is 2.
    EXPECT_EQ(part->GetCurrentLevelCappedToZone(std::nullopt, 5), 1);
    EXPECT_EQ(part->GetCurrentLevelCappedToZone(OwnedCards{0, 4}, 3), 3);
    // A zone without a row in the reward table caps at 0.
    EXPECT_EQ(part->GetCurrentLevelCappedToZone(OwnedCards{0, 4}, 0), 0);
}

TEST_F(CarPartAndCardTest, UpgradesPlayerCanAffordCountSuccessiveLevelsUpToTheTop) {
    // The card cost is stored with the level it leads to. From level 3, the next steps cost 10 and
    // 20: 25 cards pay for one and 30 for both, while 999 still give two because level 5 is the
    // top. From level 1, all four steps cost 5 + 5 + 10 + 20 = 40.
    auto part = MakePart("Cobra", {1, 2, 3, 4, 5}, {0, 5, 5, 10, 20});
    struct Case {
        std::optional<OwnedCards> owned;
        int expected;
    } cases[] = {{OwnedCards{25, 3}, 1}, {OwnedCards{30, 3}, 2}, {OwnedCards{999, 3}, 2},
                 {OwnedCards{9, 3}, 0},  {OwnedCards{99, 5}, 0}, {std::nullopt, 0},
                 {OwnedCards{40, 1}, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(part->GetAmountOfUpgradesPlayerCanAfford(c.owned), c.expected)
            << (c.owned ? c.owned->amount : -1) << " cards at " << (c.owned ? c.owned->level : -1);

    EXPECT_EQ(part->GetCardCostToUpgrade(OwnedCards{0, 3}), 10);
    EXPECT_EQ(part->GetCardCostToUpgrade(OwnedCards{0, 5}), 0);
    // Without owned cards the cost is that of reaching level 2, as if the part were at level 1.
    EXPECT_EQ(part->GetCardCostToUpgrade(std::nullopt), 5);
    EXPECT_TRUE(part->CanBeUpgraded(OwnedCards{10, 3}));
    EXPECT_FALSE(part->CanBeUpgraded(OwnedCards{9, 3}));
    // Having no owned cards refuses the upgrade outright. The gold check below needs only an
    // amount, and exactly 400 is enough for level 4.
    EXPECT_FALSE(CarPart::CanAffordCardsToUpgradeToSpecifiedLevel(part->GetCarPartLevel(4), std::nullopt));
    EXPECT_TRUE(CarPart::CanAffordGoldToUpgradeToSpecifiedLevel(part->GetCarPartLevel(4), 400));
    EXPECT_FALSE(CarPart::CanAffordGoldToUpgradeToSpecifiedLevel(part->GetCarPartLevel(4), 399));
}

TEST_F(CarPartAndCardTest, NewPartMarksLiveInPreferencesAndNeedOwnership) {
    auto part = MakePart("Cobra", {1});
    EXPECT_EQ(part->key(), "carPart_Cobra_typeEngine");
    // No stored key means the part has been seen. Only MarkAsNew writes one, with the value 0, and
    // RemoveNewFlag deletes it again.
    EXPECT_TRUE(part->isSeenByPlayer());
    part->MarkAsNew();
    part->MarkAsNew();
    // The default of -1 tells a stored 0 from a missing key. Marking the part twice must leave the
    // same value.
    EXPECT_EQ(PlayerPrefs::GetInt(part->key(), -1), 0);
    EXPECT_FALSE(part->isSeenByPlayer());
    // The argument says whether the player owns the part; a marked part that is not owned is not
    // shown as new.
    EXPECT_TRUE(part->IsNew(true));
    EXPECT_FALSE(part->IsNew(false));
    part->RemoveNewFlag();
    EXPECT_FALSE(PlayerPrefs::HasKey(part->key()));
    EXPECT_FALSE(part->IsNew(true));
}

TEST_F(CarPartAndCardTest, CarCardsAreBoundsCheckedAndNeverUpgradePastTheTop) {
    CarCard card;
    card.name = "FalconCard";
    card.carName = CarName::Falcon;
    // Positions start at 0 and levels at 1, so level 2 reads the second element, with a top speed
    // bonus of 3.
    card.carLevels = {{{{CarAttributeType::TopSpeed, 1}}},
                      {{{CarAttributeType::TopSpeed, 3}}},
                      {{{CarAttributeType::TopSpeed, 6}, {CarAttributeType::Traction, 2}}}};
    card.cardAmountsPerLevel = {0, 10, 20};
    card.upgradeCostPerLevel = {0, 100, 200};

    EXPECT_EQ(card.GetMaxLevel(), 3);
    EXPECT_EQ(card.GetAttributeBonusAtLevel(2, CarAttributeType::TopSpeed), 3);
    EXPECT_EQ(card.GetAttributeValueAtMaxLevel(CarAttributeType::TopSpeed), 6);
    EXPECT_EQ(card.carLevels[2].GetTotalSumForAllAttributes(), 8);
    // A car without owned cards takes the bonus of level 1.
    EXPECT_EQ(card.GetAttributeBonusAtCurrentLevel(std::nullopt, CarAttributeType::TopSpeed), 1);
    // Unlike the bonuses, costs are read at the position of the current level: going from 2 to 3
    // uses element 2, which asks for 20 cards and 200 gold.
    EXPECT_TRUE(card.CanPlayerAffordToUpgrade(2, OwnedCards{20, 2}, 200));
    EXPECT_FALSE(card.CanPlayerAffordToUpgrade(2, OwnedCards{20, 2}, 199));
    EXPECT_FALSE(card.CanPlayerAffordCardsToUpgrade(1, std::nullopt));
    EXPECT_TRUE(card.showCanUpgradeNotification(OwnedCards{10, 1}));
    EXPECT_FALSE(card.showCanUpgradeNotification(OwnedCards{9999, 3}));
    // Asking about an upgrade at the top level, as just done with 9999 cards, is an ordinary
    // question and must not log an error.
    EXPECT_EQ(Errors(), 0);

    // Out-of-range levels log an error and give a harmless default.
    EXPECT_EQ(card.GetAttributeBonusAtLevel(0, CarAttributeType::TopSpeed), 0);
    EXPECT_EQ(card.GetAttributeBonusAtLevel(4, CarAttributeType::TopSpeed), 0);
    card.cardAmountsPerLevel = {0};  // a short sheet row
    // Level 2 is valid for the car, but the shortened row has no element 2. The answer has to be
    // no, despite 999 cards, instead of a read past the end.
    EXPECT_FALSE(card.CanPlayerAffordCardsToUpgrade(2, OwnedCards{999, 2}));
    EXPECT_EQ(card.GetGoldCostToUpgrade(-1), 0);
    // The four errors come from bonus levels 0 and 4, the short row and the negative gold level.
    EXPECT_EQ(Errors(), 4);

    EXPECT_EQ(card.seenKey(), "seen_car_Falcon");
    // Cars work the other way round from parts: with nothing stored, an owned car counts as new
    // until it is marked as seen.
    EXPECT_TRUE(card.showIsNewNotification(true));
    card.SetIsSeenByPlayer(true);
    EXPECT_EQ(PlayerPrefs::GetInt("seen_car_Falcon"), 1);
    EXPECT_FALSE(card.showIsNewNotification(true));
    card.SetIsSeenByPlayer(false);
    EXPECT_FALSE(card.isSeenByPlayer());
}

TEST_F(CarPartAndCardTest, CarDefinitionLookupIsBoundsChecked) {
    CarDefinitionList list;
    list.carDefinitions.resize(2);
    list.carDefinitions[1].name = CarName::Capri;
    // The lookup uses the car's enum value as its index. Capri finds element 1, while Thunder asks
    // for 5 in a list of two, so it returns null and logs that index.
    EXPECT_EQ(list.GetCarDefinition(CarName::Capri)->name, CarName::Capri);
    EXPECT_EQ(list.GetStartingCar(), &list.carDefinitions[0]);
    EXPECT_EQ(list.GetCarDefinition(CarName::Thunder), nullptr);
    EXPECT_EQ(LastError(), "index out of range:5");
    EXPECT_EQ(list.GetPlayerOwnedCarCount([](CarName c) { return c == CarName::Capri; }), 1);
}

TEST_F(CarPartAndCardTest, PartListHandsOutCopiesAndFallsBackToStarters) {
    auto starter = MakePart("StarterEngine", {1});
    auto cobra = MakePart("Cobra", {1, 2}, {0, 3});
    auto lowTest = std::make_unique<Fuel>();
    lowTest->name = "LowTest";
    lowTest->displayName = "LowTest";
    lowTest->bigIcon = "big";
    auto hyper = std::make_unique<Fuel>();
    hyper->name = hyper->displayName = "Hyper";
    hyper->type = FuelType::Hyper;

    CarPartList list;
    // The starter is placed second here, and LowTest second among the fuels, so a fallback that
    // simply took the first element would fail.
    list.engineList = {Engine::AssetRef<CarPart>(cobra.get()), Engine::AssetRef<CarPart>(starter.get())};
    list.fuelList = {Engine::AssetRef<Fuel>(hyper.get()), Engine::AssetRef<Fuel>(lowTest.get())};

    auto copy = list.GetPart(CarPartType::Engine, "Cobra");
    ASSERT_NE(copy, nullptr);
    // A different address shows that the caller gets its own copy and cannot alter the listed part
    // through it.
    EXPECT_NE(copy.get(), cobra.get());
    EXPECT_EQ(copy->carPartLevels.size(), 2u);
    EXPECT_EQ(list.GetPart(CarPartType::Engine, "NoSuchPart")->name, "StarterEngine");
    EXPECT_EQ(list.GetStarterPart(CarPartType::Wheels), nullptr);
    EXPECT_EQ(LastError(), "Could not find starter car-part for category: Wheels");
    // A part type outside the enum gives an empty list instead of an invalid access.
    EXPECT_TRUE(list.GetAllPartsOfType(static_cast<CarPartType>(42)).empty());

    EXPECT_EQ(list.GetFuel(FuelType::Hyper)->type, FuelType::Hyper);
    // No Special fuel is listed, so the lookup falls back to the starter fuel, as it also does for
    // an unknown name below.
    EXPECT_EQ(list.GetFuel(FuelType::Special)->type, FuelType::LowTest);
    auto byName = list.GetFuel("NoSuchFuel");
    EXPECT_EQ(byName->displayName, "LowTest");
    EXPECT_TRUE(byName->bigIcon.empty());  // copies leave the big icon behind
    // Removes LowTest, the last element. Only Hyper remains, and it must not be offered as the
    // starter fuel.
    list.fuelList.pop_back();
    EXPECT_EQ(list.GetStartFuel(), nullptr);
    EXPECT_EQ(LastError(), "Could not find starter fuel");

    // Cobra has 3 cards at level 1, exactly the cost of level 2. The starter part is reported as
    // not owned, so one part can be upgraded, both in its category and in total.
    auto owned = [](const CarPart& p) -> std::optional<OwnedCards> {
        if (p.name == "Cobra") return OwnedCards{3, 1};
        return std::nullopt;
    };
    EXPECT_EQ(list.GetAmountOfPartsThatCanBeUpgraded(CarPartType::Engine, owned), 1);
    EXPECT_EQ(list.GetTotalAmountOfPartsThatCanBeUpgraded(owned), 1);

    cobra->MarkAsNew();
    // The list holds references to the parts, so clearing through it also removes the mark that
    // was set directly on `cobra`.
    list.ClearUnseenTagForAllCarPartsFromPrefs();
    EXPECT_TRUE(cobra->isSeenByPlayer());
}

TEST_F(CarPartAndCardTest, FuelsClassifyBoostAndKeepTheirSeenMark) {
    Fuel fuel;
    fuel.name = "Twister";
    fuel.type = FuelType::Twister;
    fuel.fuelBoosts = {{CarAttributeType::Handling, 4}, {CarAttributeType::Handling, 9}};
    // When an attribute is listed twice, the first entry counts: the result is 4, neither 9 nor
    // the sum of 13.
    EXPECT_EQ(fuel.GetAttributeBoost(CarAttributeType::Handling), 4);
    EXPECT_EQ(fuel.GetAttributeBoost(CarAttributeType::TopSpeed), 0);
    EXPECT_TRUE(fuel.IsCheapEnhancedFuel());
    EXPECT_FALSE(fuel.IsExpensiveEnhancedFuel());
    EXPECT_EQ(fuel.seenKey(), "seen_fuel_twister");

    // The argument is the number of units held; an unseen fuel is new only while the player has
    // some.
    EXPECT_TRUE(fuel.IsNew(2));
    EXPECT_FALSE(fuel.IsNew(0));
    fuel.SetIsSeenByPlayer(true);
    fuel.SetIsSeenByPlayer(true);
    EXPECT_EQ(PlayerPrefs::GetInt("seen_fuel_twister"), 1);
    EXPECT_FALSE(fuel.IsNew(2));
    // Marking the fuel as unseen deletes the key instead of storing 0, so it returns to the state
    // of a fuel never marked.
    fuel.SetIsSeenByPlayer(false);
    EXPECT_FALSE(PlayerPrefs::HasKey("seen_fuel_twister"));

    // A default Fuel is already the starter fuel, so no type has to be set.
    Fuel lowTest;
    EXPECT_TRUE(lowTest.IsStarterFuel());
    EXPECT_FALSE(lowTest.IsNew(5));  // never new, even unseen and held
    for (FuelType t : {FuelType::Torpedo, FuelType::Hyper, FuelType::Lightning, FuelType::Special}) {
        lowTest.type = t;
        EXPECT_TRUE(lowTest.IsExpensiveEnhancedFuel());
    }
}
