// The shipped designer data and the avatar, bot-name, colour and curve rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/assets/AssetStore.h"
#include "hub/assets/Avatars.h"
#include "hub/assets/Bots.h"
#include "hub/assets/CarParts.h"
#include "hub/assets/Cars.h"
#include "hub/assets/UI.h"
#include "profile/AttributeCaps.h"
#include "profile/BotUsernameList.h"
#include "profile/Colors.h"
#include "profile/PublicProfile.h"
#include "profile/definitions/Avatars.h"
#include "profile/definitions/CarDefinitionList.h"
#include "profile/definitions/CarPartList.h"
#include "support/TestWorld.h"
#include "ui/framework/buttons/ScaleCurveTypes.h"

using namespace Pellucor::Quarnvane;

namespace {

// The shipped data behind a hub (not started: the getters find the registry at once).
class DefinitionDataTest : public ::testing::Test {
protected:
    // The world is built with hub = false, so the hub first appears here, before each test body
    // asks DVAssets for data.
    void SetUp() override { world.CreateHub(); }

    // Error lines logged so far (the log event is delivered on the main thread).
    int Errors() {
        world.log.Dispatch();
        return world.log.Count(Engine::LogType::Error);
    }
    // Reads what has been delivered so far and does not dispatch itself, so call Errors() first
    // when the newest line matters.
    std::string LastError() const { return world.log.Last(Engine::LogType::Error); }

    TestSupport::TestWorld world{{.tag = "qv-defs", .hub = false}};
};

}  // namespace

TEST_F(DefinitionDataTest, EveryCarHasTenLevelsWithRisingCostsAndFasterCarsAreFaster) {
    const CarDefinitionList* cars = DVAssets::CarDefinitionList();
    ASSERT_NE(cars, nullptr);
    ASSERT_EQ(cars->numCarDefinitions(), 6);
    float lastTopSpeed = 0.0f;
    // The index doubles as the CarName value, so the list order must match the enum; the check on
    // car->name below pins this.
    for (int i = 0; i < cars->numCarDefinitions(); ++i) {
        const CarDefinition* car = cars->GetCarDefinition(static_cast<CarName>(i));
        ASSERT_NE(car, nullptr);
        SCOPED_TRACE(Engine::EnumToString(car->name));
        EXPECT_EQ(static_cast<int>(car->name), i);
        ASSERT_TRUE(car->carCard && car->physicsSettings);
        const CarCard& card = *car->carCard;
        EXPECT_EQ(card.carName, car->name);
        // These three sizes are asserted, not just expected, because the loop below indexes both
        // tables up to 9.
        ASSERT_EQ(card.GetMaxLevel(), 10);
        ASSERT_EQ(card.cardAmountsPerLevel.size(), 10u);
        ASSERT_EQ(card.upgradeCostPerLevel.size(), 10u);
        // Starts at 2, so entry 2 is compared with entry 1 and so on up to 9 with 8. Entry 0 takes
        // no part in the rising order.
        for (size_t l = 2; l < 10; ++l) {
            EXPECT_GT(card.cardAmountsPerLevel[l], card.cardAmountsPerLevel[l - 1]);
            EXPECT_GT(card.upgradeCostPerLevel[l], card.upgradeCostPerLevel[l - 1]);
        }
        for (CarAttributeType a : kAllCarAttributes)
            EXPECT_GT(AttributeCaps::GetAttributeLevelCap(a, car), 0) << Engine::EnumToString(a);
        // Each car must beat the one before it strictly, so the list runs from slowest to fastest
        // and a tie fails. The start value 0 makes the first car need a positive top speed.
        EXPECT_GT(car->physicsSettings->TopSpeed.max, lastTopSpeed);
        lastTopSpeed = car->physicsSettings->TopSpeed.max;
    }
    // The getters report bad data through the log, so a clean pass also needs an error count of
    // zero.
    EXPECT_EQ(Errors(), 0);
}

TEST_F(DefinitionDataTest, EveryPartAndFuelIsConsistent) {
    const CarPartList* parts = DVAssets::CarPartList();
    ASSERT_NE(parts, nullptr);
    for (CarPartType type : {CarPartType::Body, CarPartType::Engine, CarPartType::Wheels, CarPartType::Glass,
                             CarPartType::Sponsor, CarPartType::Paint}) {
        SCOPED_TRACE(Engine::EnumToString(type));
        const auto& list = parts->GetAllPartsOfType(type);
        EXPECT_EQ(list.size(), 9u);
        auto starter = parts->GetStarterPart(type);
        ASSERT_NE(starter, nullptr);
        // A starter part cannot be upgraded: its only level is 1.
        EXPECT_EQ(starter->GetMaxLevel(), 1);
        for (const auto& ref : list) {
            ASSERT_TRUE(ref) << ref.name();
            const CarPart& part = *ref;
            SCOPED_TRACE(part.name);
            EXPECT_EQ(part.type, type);
            // Starter parts carry the lineups' default names ("Starter Engine"); the others
            // are named like their assets.
            if (part.IsStarterPart())
                EXPECT_EQ(part.name, Engine::EnumToString(type) == "Paint"
                                         ? "Starter White"
                                         : "Starter " + Engine::EnumToString(type));
            else
                EXPECT_EQ(part.name, part.Engine::Object::name);
            ASSERT_FALSE(part.carPartLevels.empty());
            ASSERT_TRUE(part.visualAsset);
            // The visual asset's class must fit the part type, since VisualAssetTypeNameFor
            // derives the expected type name from the type alone.
            EXPECT_STREQ(part.visualAsset->TypeName(), VisualAssetTypeNameFor(type));
            // Neighbouring levels are compared in pairs: numbers go up by exactly one, the cards
            // needed may stay equal, but the cost must rise strictly. A part with a single level
            // has no pair to check.
            for (size_t l = 1; l < part.carPartLevels.size(); ++l) {
                const CarPartLevel& a = part.carPartLevels[l - 1];
                const CarPartLevel& b = part.carPartLevels[l];
                EXPECT_EQ(b.level, a.level + 1);
                EXPECT_GE(b.cardsNeededThisLevel, a.cardsNeededThisLevel);
                EXPECT_GT(b.costThisLevel, a.costThisLevel);
                EXPECT_LE(b.GetAttributeLevel(CarAttributeType::TopSpeed), CarPart::attributeBarMaxValue);
            }
        }
    }
    std::set<FuelType> types;
    for (const auto& ref : parts->fuelList) {
        ASSERT_TRUE(ref);
        EXPECT_EQ(ref->displayName, ref->name);
        // Comparing addresses shows that the lookup returns this very entry. Two different entries
        // with one type could not both pass.
        EXPECT_EQ(Fuel::GetFuel(ref->type), ref.get());
        for (const FuelBoost& b : ref->fuelBoosts) EXPECT_LE(b.value, Fuel::maxFuelBonus) << ref->name;
        types.insert(ref->type);
    }
    // The set drops duplicates, so 8 means eight distinct fuel types and not merely eight entries.
    EXPECT_EQ(types.size(), 8u);
    EXPECT_EQ(parts->GetStartFuel()->type, FuelType::LowTest);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(DefinitionDataTest, BotsAreDrawnWithoutRepetitionAndKeepTheirAvatars) {
    BotUsernameList* bots = DVAssets::BotUsernameList();
    const Avatars* avatars = DVAssets::Avatars();
    ASSERT_TRUE(bots && avatars);
    ASSERT_EQ(avatars->avatars.size(), 59u);
    // Avatars are stored in id order, so an id's number is also its index in the list.
    for (size_t i = 0; i < avatars->avatars.size(); ++i)
        EXPECT_EQ(static_cast<size_t>(avatars->avatars[i].id), i);

    // Three known bots replace the shipped ones in the loaded list. Bo has a fixed avatar, while
    // Ana and Cy have Invalid and must be given one when drawn.
    bots->botProfiles = {
        {"Ana", AvatarId::Invalid, false}, {"Bo", AvatarId::Ninja, true}, {"Cy", AvatarId::Invalid, false}};
    // The draw order left from the previous profiles is dropped so that the next draw builds one
    // from these three.
    bots->shuffleList.clear();
    std::set<std::string> names;
    AvatarId anaAvatar = AvatarId::Invalid;
    for (int i = 0; i < 3; ++i) {
        BotUsernameList::BotProfile p = bots->GetRandomBot(false);
        names.insert(p.name);
        EXPECT_NE(p.avatar, AvatarId::Invalid);
        if (p.name == "Bo") {
            EXPECT_EQ(p.avatar, AvatarId::Ninja);
        }
        if (p.name == "Ana") anaAvatar = p.avatar;
    }
    // Three draws from three bots give three different names, so no bot returns before the list is
    // used up.
    EXPECT_EQ(names.size(), 3u);
    const std::vector<AvatarId>& starters = avatars->starterAvatars;
    // The avatar given to a bot without one comes from the starter avatars.
    EXPECT_NE(std::find(starters.begin(), starters.end(), anaAvatar), starters.end());
    for (int i = 0; i < 3; ++i) {  // the fourth call reshuffles; Ana keeps her avatar
        BotUsernameList::BotProfile p = bots->GetRandomBot(true);
        if (p.name == "Ana") {
            EXPECT_NE(p.avatar, AvatarId::Invalid);
        }
        if (p.name == "Bo") {
            EXPECT_EQ(p.avatar, AvatarId::Ninja);
        }
        // Passing true makes the drawn bot premium whatever its profile says; Ana and Cy are
        // stored with false.
        EXPECT_TRUE(p.hasPremiumAvatar);
    }
    PublicProfile bot = PublicProfile::CreateRandom(0.0f);
    EXPECT_FALSE(bot.isLocalPlayer);
    EXPECT_FALSE(bot.playerName.empty());
    // The last argument stands in for an empty player name and is ignored when there is a name, as
    // with Kim.
    PublicProfile you = PublicProfile::localPlayer("", AvatarId::Alien, "YOU");
    EXPECT_EQ(you.playerName, "YOU");
    EXPECT_TRUE(you.isLocalPlayer);
    EXPECT_EQ(PublicProfile::localPlayer("Kim", AvatarId::Alien, "YOU").playerName, "Kim");

    // Invalid falls back to the first entry's sprite, while 99, beyond the 59 entries, gives no
    // sprite at all.
    EXPECT_EQ(avatars->GetAvatarSprite(AvatarId::Invalid), avatars->avatars[0].sprite);
    EXPECT_EQ(avatars->GetAvatarSprite(static_cast<AvatarId>(99)), std::nullopt);
    // One fewer than the 59 stored entries.
    EXPECT_EQ(Avatars::GetAllAvatars().size(), 58u);
    EXPECT_EQ(Avatars::GetAllAvatars().back(), AvatarId::Starter1);
}

TEST_F(DefinitionDataTest, SpriteNamesMapToAvatarIds) {
    struct Case {
        const char* sprite;
        // The text after "avatar_" is matched either as a number, 12 to Avatar12, or as words
        // joined without underscores, cool_helmet_guy to CoolHelmetGuy.
        AvatarId id;
    } cases[] = {{"avatar_12", AvatarId::Avatar12},    {"avatar_cool_helmet_guy", AvatarId::CoolHelmetGuy},
                 {"avatar_msm", AvatarId::Msm},        {"avatar_99", AvatarId::Invalid},
                 {"avatar_nobody", AvatarId::Invalid}, {"avatar_", AvatarId::Invalid}};
    for (const Case& c : cases) EXPECT_EQ(AvatarIdExtensions::FromSpriteName(c.sprite), c.id) << c.sprite;
    // One error for each of the three names that give Invalid. This call also delivers the pending
    // log lines that LastError reads next.
    EXPECT_EQ(Errors(), 3);
    // The last case has nothing after the prefix, so the message ends right after the slash and
    // space.
    EXPECT_EQ(LastError(), "Missing matching enum for avatar_ / ");
}

TEST_F(DefinitionDataTest, ColourTablesAndCurvesFallBackOutsideTheirTables) {
    const Colors* colors = DVAssets::Colors();
    const ScaleCurveTypes* curves = DVAssets::ScaleCurveTypes();
    ASSERT_TRUE(colors && curves);
    EXPECT_EQ(colors->GetRarityColor(static_cast<Rarity>(9)), Engine::Color::white());
    EXPECT_EQ(colors->GetRarityColor(Rarity::Legendary), colors->rarityColors[3]);
    // Addresses are compared here and below, so the getter must return a reference to the stored
    // colour itself; an equal colour elsewhere would not pass.
    EXPECT_EQ(&colors->GetStoreCategoryColor(-1), &colors->defaultStoreCategoryColor);
    EXPECT_EQ(&colors->GetZoneColor(static_cast<Zone>(8)), &colors->defaultZoneColor);
    EXPECT_EQ(&colors->GetFuelColor(FuelType::Special), &colors->fuelColors[7]);
    // The extension takes no Colors argument and still agrees with the table that DVAssets
    // returns.
    EXPECT_EQ(RarityExtensions::ToColor(Rarity::Rare), colors->rarityColors[1]);

    // An empty name selects the standard button curve, yet its duration is 0, so an unnamed curve
    // has a shape but takes no time. An unknown name gives no curve.
    EXPECT_EQ(curves->GetCurve(""), curves->GetCurve("ButtonStandard"));
    EXPECT_NE(curves->GetCurve(""), nullptr);
    EXPECT_FLOAT_EQ(curves->GetCurveDuration(""), 0.0f);
    EXPECT_GT(curves->GetCurveDuration("ButtonStandard"), 0.0f);
    EXPECT_EQ(curves->GetCurve("Missing"), nullptr);
    EXPECT_EQ(curves->GetAllCurveNames().size(), 6u);
}
