/*
 * Tests the daily deals table and the draw of one day's six offers from it. A CSV passes through
 * Parse and ApplyData into the category settings; CreateDailyDeals then combines these settings
 * with a DealSources, which lists parts, cars, zones and a gem amount, and a random generator. The
 * draw tests build their sources by hand and check rules over many seeds instead of one fixed
 * result. A separate hub test covers GatherDealSources, which collects the same sources from
 * loaded assets and the player's profile.
 */
#include "online/RemoteDailyDeals.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "CardAndDealSheetsTestSupport.h"
#include "composition/hub/HubTestSupport.h"
#include "engine/math/RandomGenerator.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/CarPart.h"

namespace Pellucor::Quarnvane {
namespace {

using SheetTests::LoadAuthored;
using SheetTests::ReadDataFile;

using Settings = RemoteDailyDeals::Settings;
using OfferType = RemoteDailyDeals::DailyDealsOfferType;
using DailyDeal = RemoteDailyDeals::DailyDeal;

// Supplies a sheet with known settings for each category and a pool of parts to draw from. Sources
// hands out raw pointers into this pool, so its result is valid only while parts keeps its
// elements.
class RemoteDailyDealsTest : public SheetTests::SheetTest {
protected:
    // Each category has its own full price, so a deal tells its category.
    RemoteDailyDealsTest() {
        // Limit, full price and discounted price all follow from the category number: category 2
        // gets {3, 300, 150, 10}.
        for (int c = 0; c < RemoteDailyDeals::kNumCategories; ++c)
            sheet.categorySettings[static_cast<std::size_t>(c)] = {c + 1, 100 * (c + 1), 50 * (c + 1), 10};
    }
    // Inverts the constructor's price formula: a full price of 300 gives 300 / 100 - 1 = 2. This
    // holds as long as a deal carries the full price set there.
    static DailyDealsCategory CategoryOf(const DailyDeal& deal) {
        return static_cast<DailyDealsCategory>(deal.fullPrice / 100 - 1);
    }
    // `count` parts of each of the rarities Common, Rare, Epic and Legendary.
    void AddParts(int count) {
        // Common parts join the pool although no deal is expected to offer one, so a draw that
        // ignores rarity can be noticed.
        for (Rarity rarity : {Rarity::Common, Rarity::Rare, Rarity::Epic, Rarity::Legendary})
            for (int i = 0; i < count; ++i) {
                auto& part = parts.emplace_back(std::make_unique<CarPart>());
                // The name starts with the rarity, as in Rare0, because the tests read the rarity
                // of an offered part back from the start of partName.
                part->name = Engine::EnumToString(rarity) + std::to_string(i);
                part->rarity = rarity;
                part->type = static_cast<CarPartType>(i % 6);
            }
    }
    RemoteDailyDeals::DealSources Sources() const {
        RemoteDailyDeals::DealSources sources;
        for (const auto& part : parts) sources.carParts.push_back(part.get());
        sources.carsBelowMaxLevel = {CarName::Capri, CarName::Orion};
        // Six different zones, one for each deal, show whether zone i really went to deal i.
        sources.zoneRequirements = {Zone::NewZealand, Zone::Japan,  Zone::Spain,
                                    Zone::France,     Zone::Sweden, Zone::USA};
        sources.gemsAmount = 25;
        return sources;
    }

    RemoteDailyDeals sheet;
    // Held by unique_ptr so that a CarPart keeps its address when the vector grows; Sources passes
    // these addresses on.
    std::vector<std::unique_ptr<CarPart>> parts;
};

TEST_F(RemoteDailyDealsTest, SheetsAreAcceptedOrRejectedWithTheirMessage) {
    const std::string header = "Category,Limit,Full,Discounted,Increase\n";
    const Settings kept{2, 200, 100, 10};  // the authored RareCarParts row
    struct Case {
        const char* name;
        std::string csv;
        std::vector<std::string> errors;  // none: accepted
        Settings free, rare, legendary;   // when accepted
    };
    // Rows in the messages count the header as row 1 and columns run from A, so category 3 in a
    // complete sheet is row 5 and PurchaseLimit is column B. The settingsIndex in the order
    // message counts from 0 instead.
    const Case cases[] = {
        {"two of the five categories",
         header + "FreeOffer,1,0,0,0\nRareCarParts,3,60,30,5\n",
         {"Invalid DailyDeals data: The sheet ends at row 3 with 2 of the 5 categories."},
         {},
         {},
         {}},
        {"categories by number and trailing blank lines",
         header + "0,1,0,0,0\n1,2,20,10,1\n2,1,1,1,1\n3,1,1,1,1\n4,1,1,1,1\n\n\n",
         {},
         {1, 0, 0, 0},
         {2, 20, 10, 1},
         {1, 1, 1, 1}},
        {"a negative purchase limit",
         header + "FreeOffer,-1,0,0,0\n1,1,1,1,1\n2,1,1,1,1\n3,1,1,1,1\n4,1,1,1,1\n",
         {"Invalid DailyDeals data: PurchaseLimit at row 2, column B is negative (-1)."},
         {},
         {},
         {}},
        {"a negative free price",
         header + "FreeOffer,1,0,-5,0\n1,1,1,1,1\n2,1,1,1,1\n3,1,1,1,1\n4,1,1,1,1\n",
         {"Invalid DailyDeals data: DiscountedPrice at row 2, column D is negative (-5)."},
         {},
         {},
         {}},
        {"a negative price increase",
         header + "0,1,0,0,0\n1,1,1,1,1\n2,1,1,1,1\n3,1,1,1,-10\n4,1,1,1,1\n",
         {"Invalid DailyDeals data: PriceIncrease at row 5, column E is negative (-10)."},
         {},
         {},
         {}},
        {"all five",
         header + "FreeOffer,1,0,0,0\nRareCarParts,3,60,30,5\nEpicCarParts,2,150,90,30\n"
                  "LegendaryCarParts,1,400,250,0\nCarCards,3,120,80,40\n",
         {},
         {1, 0, 0, 0},
         {3, 60, 30, 5},
         {1, 400, 250, 0}},
        {"rows out of order",
         header + "RareCarParts,3,60,30,5\n",
         {"Category settings are in an unexpected order, category: RareCarParts settingsIndex:0"},
         {},
         {},
         {}},
        {"a missing category",
         header + ",3,60,30,5\n",
         {"Category settings are in an unexpected order, category: -1 settingsIndex:0"},
         {},
         {},
         {}},
        {"a part category needs both prices",
         header + "FreeOffer,1,0,0,0\nRareCarParts,3,60,0,5\n",
         {"Price must be positive"},
         {},
         {},
         {}},
        {"a sixth category",
         header + "0,1,0,0,0\n1,1,1,1,1\n2,1,1,1,1\n3,1,1,1,1\n4,1,1,1,1\n5,1,1,1,1\n",
         {"Unsupported daily deals category: 5"},
         {},
         {},
         {}},
        {"every bad row is reported",
         header + "FreeOffer,1,0,0,0\nCarCards,1,1,1,1\nEpicCarParts,1,0,1,1\n",
         {"Category settings are in an unexpected order, category: CarCards settingsIndex:1",
          "Price must be positive"},
         {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        // Each case works on its own copy, so a sheet applied in one case doesn't reach the next.
        RemoteDailyDeals parsed = sheet;
        parsed.categorySettings[1] = kept;
        auto pending = Parse<RemoteDailyDeals::PendingData>(parsed, c.csv);
        // The whole list is compared in order, so an extra message fails the case too. A sheet
        // holding just the RareCarParts row reports the wrong order and not also the missing
        // categories.
        EXPECT_EQ(Errors(), c.errors);
        if (!c.errors.empty()) {
            EXPECT_EQ(pending, nullptr);
            continue;
        }
        ASSERT_NE(pending, nullptr);
        EXPECT_EQ(parsed.categorySettings[1], kept) << "parsing leaves the asset alone";
        parsed.ApplyData(pending.get());
        EXPECT_EQ(parsed.GetSettings(DailyDealsCategory::FreeOffer), c.free);
        EXPECT_EQ(parsed.GetSettings(DailyDealsCategory::RareCarParts), c.rare);
        EXPECT_EQ(parsed.GetSettings(DailyDealsCategory::LegendaryCarParts), c.legendary);
    }
}

TEST_F(RemoteDailyDealsTest, ADayHasAFreeOfferThreeCategoriesAndTwoOfTheirPartCategories) {
    AddParts(6);
    const auto sources = Sources();
    std::set<OfferType> freeOfferTypes;
    std::set<DailyDealsCategory> leftOut;
    // The day's rules are checked for each seed. The two sets outside the loop gather what
    // occurred over all 60 days, because one day shows a single free offer type and a single
    // left-out category.
    for (int seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        Engine::RandomGenerator rng(seed);
        const std::vector<DailyDeal> deals = sheet.CreateDailyDeals(sources, rng);
        // An assert and not an expectation, since the checks below read up to deals[5].
        ASSERT_EQ(deals.size(), 6u);

        EXPECT_EQ(CategoryOf(deals[0]), DailyDealsCategory::FreeOffer);
        freeOfferTypes.insert(deals[0].offerType);
        // Gems come in the amount given by the sources, 25; a card pack or a part comes as a
        // single item.
        EXPECT_EQ(deals[0].rewardAmount, deals[0].offerType == OfferType::HardCurrency ? 25 : 1);
        if (deals[0].offerType == OfferType::CarPart) {
            EXPECT_EQ(deals[0].partName->substr(0, 4), "Rare");
        }

        std::set<DailyDealsCategory> first3;
        for (int i = 1; i <= 3; ++i) first3.insert(CategoryOf(deals[i]));
        EXPECT_EQ(first3.size(), 3u) << "deals 1 to 3 are three different categories";
        // Two part categories can be repeated on any day: deals 1 to 3 hold three different
        // categories, and if CarCards is one of them, the other two are part categories.
        std::set<DailyDealsCategory> last2{CategoryOf(deals[4]), CategoryOf(deals[5])};
        EXPECT_EQ(last2.size(), 2u);
        for (DailyDealsCategory category : last2) {
            EXPECT_NE(category, DailyDealsCategory::CarCards);
            EXPECT_TRUE(first3.count(category)) << "deals 4 and 5 repeat part categories of deals 1 to 3";
        }
        // Three of these four categories are offered in deals 1 to 3, so each day leaves one out.
        for (DailyDealsCategory category :
             {DailyDealsCategory::RareCarParts, DailyDealsCategory::EpicCarParts,
              DailyDealsCategory::LegendaryCarParts, DailyDealsCategory::CarCards})
            if (!first3.count(category)) {
                leftOut.insert(category);
            }

        std::set<std::string> offeredParts;
        for (std::size_t i = 0; i < deals.size(); ++i) {
            const DailyDeal& deal = deals[i];
            EXPECT_EQ(deal.zoneRequirement, sources.zoneRequirements[i]);
            EXPECT_EQ(deal.numPurchases, 0);
            // CategoryOf goes by the price, so this also shows that limit and price come from the
            // same settings row: a full price of 300 has to go with a limit of 3.
            EXPECT_EQ(deal.purchaseLimit, static_cast<int>(CategoryOf(deal)) + 1);
            // The free offer follows its own rules, which were checked above.
            if (i == 0) continue;
            const DailyDealsCategory category = CategoryOf(deal);
            if (category == DailyDealsCategory::CarCards) {
                EXPECT_EQ(deal.offerType, OfferType::CarCard);
                // For a car card, subType holds the CarName as a number.
                EXPECT_TRUE(deal.subType == static_cast<int>(CarName::Capri) ||
                            deal.subType == static_cast<int>(CarName::Orion));
                EXPECT_FALSE(deal.partName);
            } else {
                ASSERT_EQ(deal.offerType, OfferType::CarPart);
                ASSERT_TRUE(deal.partName);
                // The cast relies on both enums using the same numbers, RareCarParts with Rare and
                // likewise for Epic and Legendary. Reordering either enum breaks this check.
                const std::string rarity =
                    Engine::EnumToString(static_cast<Rarity>(static_cast<int>(category)));
                EXPECT_EQ(deal.partName->substr(0, rarity.size()), rarity)
                    << "a part of the category's rarity";
            }
        }
        // This loop includes the free offer, so a part given there must not come back in deals 1
        // to 5.
        for (const DailyDeal& deal : deals)
            if (deal.partName) {
                EXPECT_TRUE(offeredParts.insert(*deal.partName).second) << "no part twice a day";
            }

        // A fresh generator is needed because the first one has moved on during its draw. The
        // deals are compared by their JSON, which covers all written fields at once.
        Engine::RandomGenerator again(seed);
        const std::vector<DailyDeal> repeated = sheet.CreateDailyDeals(sources, again);
        for (std::size_t i = 0; i < deals.size(); ++i)
            EXPECT_TRUE(Engine::Json::Write(deals[i]) == Engine::Json::Write(repeated[i]))
                << "a seed repeats its day";
    }
    EXPECT_EQ(freeOfferTypes.size(), 3u) << "gems, a card pack or a part";
    EXPECT_EQ(leftOut.size(), 4u) << "every category is left out on some day";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RemoteDailyDealsTest, ACategoryWithNothingToOfferGivesWayToOneThatHasSomething) {
    AddParts(1);  // one part of each rarity: a second deal of a rarity has to look elsewhere
    auto sources = Sources();
    sources.carsBelowMaxLevel.clear();  // every car at its highest level
    sources.zoneRequirements = {Zone::Japan};
    for (int seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        Engine::RandomGenerator rng(seed);
        const std::vector<DailyDeal> deals = sheet.CreateDailyDeals(sources, rng);
        ASSERT_EQ(deals.size(), 6u);
        std::set<std::string> offeredParts;
        int gemDeals = 0;
        // Starts behind the free offer, which may be a card pack and would upset the count of
        // parts and gems below.
        for (std::size_t i = 1; i < deals.size(); ++i) {
            EXPECT_NE(deals[i].offerType, OfferType::CarCard);
            if (deals[i].partName) {
                EXPECT_TRUE(offeredParts.insert(*deals[i].partName).second);
            }
            gemDeals += deals[i].offerType == OfferType::HardCurrency;
        }
        // With no car to upgrade, each of the five deals is a part or gems. The pool holds 4 parts
        // and none may repeat, so at least one deal has to be gems.
        EXPECT_EQ(offeredParts.size() + static_cast<std::size_t>(gemDeals), 5u);
        // The padded zone requirements.
        const std::vector<Zone> zones{Zone::Japan,      Zone::NewZealand, Zone::NewZealand,
                                      Zone::NewZealand, Zone::Spain,      Zone::Argentina};
        // The one zone given takes position 0; positions 1 to 5 come from the defaults at those
        // same positions.
        for (std::size_t i = 0; i < deals.size(); ++i) EXPECT_EQ(deals[i].zoneRequirement, zones[i]);
    }
}

TEST_F(RemoteDailyDealsTest, ZoneRequirementsArePaddedAndChecked) {
    using Z = std::vector<Zone>;
    const Z defaults{Zone::NewZealand, Zone::NewZealand, Zone::NewZealand,
                     Zone::NewZealand, Zone::Spain,      Zone::Argentina};
    EXPECT_EQ(RemoteDailyDeals::PadZoneRequirements({}), defaults);
    // Defaults fill in by position and not from their start: two given zones leave positions 2 to
    // 5, which are NewZealand, NewZealand, Spain and Argentina.
    EXPECT_EQ(RemoteDailyDeals::PadZoneRequirements({Zone::USA, Zone::USA}),
              (Z{Zone::USA, Zone::USA, Zone::NewZealand, Zone::NewZealand, Zone::Spain, Zone::Argentina}));
    // Six zones are kept; the USA at index 6 shows that the surplus is cut from the end.
    const Z seven{Zone::Japan, Zone::Japan, Zone::Japan, Zone::Japan, Zone::Japan, Zone::Japan, Zone::USA};
    EXPECT_EQ(RemoteDailyDeals::PadZoneRequirements(seven), Z(6, Zone::Japan));
    ClearLog();
    // A value outside the enum is replaced by the default of its own position, so position 0
    // becomes NewZealand and position 4 Spain. Each replacement logs one error, hence the two
    // counted below.
    EXPECT_EQ(RemoteDailyDeals::PadZoneRequirements(Z{static_cast<Zone>(9), Zone::Japan, Zone::Japan,
                                                      Zone::Japan, static_cast<Zone>(-1), Zone::Japan}),
              (Z{Zone::NewZealand, Zone::Japan, Zone::Japan, Zone::Japan, Zone::Spain, Zone::Japan}));
    EXPECT_EQ(Errors().size(), 2u);
}

// The hub's part list, car list and profile.
const char* kGarage = R"({"assets": [
    {"type": "CarPart", "name": "Wing", "partType": "Wheels", "rarity": "Rare"},
    {"type": "CarPart", "name": "Hood", "partType": "Body", "rarity": "Rare"},
    {"type": "CarPart", "name": "V8", "partType": "Engine", "rarity": "Epic"},
    {"type": "CarPartList", "name": "CarPartList", "wheelsList": ["Wing"], "bodyList": ["Hood"], "engineList": ["V8"]},
    {"type": "CarCard", "name": "FalconCard", "carName": "Falcon", "carLevels": [{}, {}, {}]},
    {"type": "CarCard", "name": "CapriCard", "carName": "Capri", "carLevels": [{}, {}, {}]},
    {"type": "CarDefinitionList", "name": "CarDefinitionList", "carDefinitions": [
        {"name": "Falcon", "carCard": "FalconCard"}, {"name": "Capri", "carCard": "CapriCard"}, {"name": "Delta"}]},
    {"type": "PlayerProfile", "name": "PlayerProfile"},
    {"type": "AssetRegistry", "name": "AssetRegistry", "CarParts": {"CarPartList": "CarPartList"},
     "Cars": {"CarDefinitionList": "CarDefinitionList"}, "Variables": {"PlayerProfile": "PlayerProfile"}}
]})";

using DealSourcesTest = HubTests::HubTest;

// Checks GatherDealSources against the garage above, where the part list names wheels first and
// body second. The result must not depend on that order.
TEST_F(DealSourcesTest, TheHubGivesItsPartsInListOrderAndTheCarsBelowTheirTopLevel) {
    const Engine::AssetLoadError error = Engine::AssetStore::Current().LoadText(kGarage, "garage.json");
    ASSERT_FALSE(error) << error.ToString();
    CreateHub();
    ASSERT_NE(DVAssets::PlayerProfile(), nullptr);
    // Falcon at its top level; Capri not owned (level 1); Delta has no card to upgrade.
    DVAssets::PlayerProfile()->inventory()->carsData = {{CarName::Falcon, 0, 3}};

    const RemoteDailyDeals::DealSources sources = RemoteDailyDeals::GatherDealSources();
    std::vector<std::string> names;
    for (const CarPart* part : sources.carParts) names.push_back(part->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Hood", "V8", "Wing"}))
        << "body, engine, glass, paint, sponsor, wheels";
    // A car qualifies while its level is below the number of its carLevels entries. Falcon is at
    // level 3 with three entries and drops out; Capri at level 1 of 3 stays.
    EXPECT_EQ(sources.carsBelowMaxLevel, std::vector<CarName>{CarName::Capri});
    // The garage sets no zones, so the default list is expected in full.
    EXPECT_EQ(sources.zoneRequirements,
              (std::vector<Zone>(RemoteDailyDeals::kDefaultZoneRequirements.begin(),
                                 RemoteDailyDeals::kDefaultZoneRequirements.end())));
    EXPECT_EQ(sources.gemsAmount, 5);

    // At level 2 of 3 Falcon qualifies again, and it comes before Capri as in carDefinitions.
    DVAssets::PlayerProfile()->inventory()->carsData = {{CarName::Falcon, 0, 2}};
    EXPECT_EQ(RemoteDailyDeals::GatherDealSources().carsBelowMaxLevel,
              (std::vector<CarName>{CarName::Falcon, CarName::Capri}));
}

TEST_F(RemoteDailyDealsTest, TheShippedSheetHoldsTheAuthoredSettings) {
    auto* authored = LoadAuthored<RemoteDailyDeals>("RemoteDailyDeals", "RemoteDailyDeals");
    ASSERT_NE(authored, nullptr);
    ASSERT_EQ(authored->categorySettings.size(), 5u);
    RemoteDailyDeals parsed;
    // The five slots start out as default Settings, so matching values in pending have to come
    // from the CSV.
    parsed.categorySettings.assign(5, Settings{});
    auto pending = Parse<RemoteDailyDeals::PendingData>(parsed, ReadDataFile("sheets/dailydeals.csv"));
    ASSERT_NE(pending, nullptr);
    // Keeps the shipped CSV and the authored asset in step, since both hold the same settings.
    EXPECT_EQ(pending->categorySettings, authored->categorySettings);
}

}  // namespace
}  // namespace Pellucor::Quarnvane
