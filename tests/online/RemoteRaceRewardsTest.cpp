/*
 * Checks the race reward table on its way from sheet text to the rewards handed to a racer. Sheets
 * are generated so that a cell's value tells its zone and column, which exposes a value read from
 * the wrong place. ParseCSV fills pending data and leaves the live table alone until ApplyData;
 * the fixture marks the live table with an entry fee of 7 to make that visible. Further tests read
 * the table through its lookups, combine it with track, card pack and fuel settings, and compare
 * the authored asset with its sheet file.
 */
#include "online/RemoteRaceRewards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/RemoteEconomyTestSupport.h"
#include "profile/TrackInfoVariable.h"
#include "profile/definitions/CardPack.h"
#include "profile/definitions/Fuel.h"
#include "profile/definitions/TrackInfo.h"
#include "profile/definitions/TrackList.h"

namespace Pellucor::Quarnvane {
namespace {

using Position = RaceFinishPosition;

// Two header rows put the tutorial in row 3 and zone z in row 4 + z, so zone 7 is row 11. The row
// numbers in the expected messages depend on this.
const std::string kHeaders = "Race rewards,,\nZone,Fee,Required\n";

// A zone record of 36 cells whose cell k (1-based) holds base + k, so every column is recognisable.
std::string Record(int base) {
    // Each cell brings its own leading comma, so a record can be joined straight to a zone name,
    // giving 1 + 36 = 37 columns. Cell k lies one column further right than its number: cell 1 is
    // column B, cell 13 is N and cell 34 is AI.
    std::string cells;
    for (int k = 1; k <= RemoteRaceRewards::kZoneRecordColumns; ++k) cells += "," + std::to_string(base + k);
    return cells;
}
// The zone is passed as text so that a case can also write "x" or "-1" there.
std::string ZoneRow(const std::string& zone, int base) {
    return zone + Record(base) + "\n";
}

// A tutorial row of base 9000, then zones 0 to count - 1 (all eight by default) of base 1000 (zone + 1).
std::string ZoneSheet(int count = RemoteRaceRewards::kZoneCount) {
    std::string csv = kHeaders + "Tutorial" + Record(9000) + "\n";
    // Zone 2 gets base 3000, so its cells run from 3001 to 3036.
    for (int zone = 0; zone < count; ++zone) csv += ZoneRow(std::to_string(zone), 1000 * (zone + 1));
    return csv;
}
// The same with one cell (k from 1, as in Record) of one zone's row replaced.
std::string ZoneSheetWithCell(int zone, int k, const std::string& cell) {
    std::string csv = ZoneSheet();
    // The leading line feed pins the match to the start of a row. The text must equal what
    // ZoneSheet wrote, so both have to change together: if find came back empty-handed, replace
    // would throw std::out_of_range.
    const std::string from = "\n" + std::to_string(zone) + Record(1000 * (zone + 1)) + "\n";
    std::string row = std::to_string(zone);
    for (int c = 1; c <= RemoteRaceRewards::kZoneRecordColumns; ++c)
        row += "," + (c == k ? cell : std::to_string(1000 * (zone + 1) + c));
    csv.replace(csv.find(from), from.size(), "\n" + row + "\n");
    return csv;
}

// Loads a small set of linked assets and fills the live table with known values. The pending data
// from Parse belongs to the fixture, and a test passes it on to ApplyData itself.
class RemoteRaceRewardsTest : public EconomyTests::EconomyWorld {
protected:
    void SetUp() override {
        EconomyWorld::SetUp();
        // The names in the registry must match the asset names above them. The cycle holds a
        // single pack, so its turn does not matter, and Juice is the only fuel, of rarity Rare;
        // the reward tests rely on both.
        Load(R"({"assets": [
            {"type": "CardPack", "name": "BronzePack"},
            {"type": "CardPack", "name": "TutorialPack"},
            {"type": "RaceRewardCardPackCycle", "name": "RaceRewardCycle", "cardPackList": ["BronzePack"]},
            {"type": "TrackInfoVariable", "name": "CurrentTrack"},
            {"type": "Fuel", "name": "Juice", "rarity": "Rare"},
            {"type": "CarPartList", "name": "CarPartList", "fuelList": ["Juice"]},
            {"type": "RemoteRaceRewards", "name": "RaceCostsAndRewards", "baseKey": "RaceRewards"},
            {"type": "AssetRegistry", "name": "AssetRegistry",
             "CardPacks": {"TutorialPack": "TutorialPack"},
             "CarParts": {"CarPartList": "CarPartList"},
             "Rewards": {"RaceRewardCycle": "RaceRewardCycle"},
             "Variables": {"CurrentTrack": "CurrentTrack"},
             "Economy": {"RaceCostsAndRewards": "RaceCostsAndRewards"}}
        ]})");
        Engine::GameObject::Create("Hub")->AddComponent<DV>();
        rewards = Find<RemoteRaceRewards>("RaceCostsAndRewards");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(rewards, nullptr);
        // Designer values: every zone marked by its goldEntryFee = 7 and one first-place reward.
        RemoteRaceRewards::ZoneRewardData authored;
        authored.goldEntryFee = 7;
        // Four default records in each list, one for each finishing place, let tests write
        // rewards[3] or rewardsBoosts[1] by index without parsing a sheet first.
        authored.rewards.assign(4, {});
        authored.rewardsBoosts.assign(4, {});
        rewards->zones.assign(8, authored);
        rewards->tutorial = authored;
    }

    bool Parse(const std::string& csv) { return rewards->ParseCSV(csv, pending); }

    RemoteRaceRewards* rewards = nullptr;
    std::unique_ptr<AbstractRemoteEconomyObject::AbstractPendingData> pending;
};

TEST_F(RemoteRaceRewardsTest, AnAcceptedSheetChangesNothingUntilAppliedThenReplacesEveryZone) {
    ASSERT_TRUE(Parse(ZoneSheet()));
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(rewards->tutorial.goldEntryFee, 7) << "the tutorial row waits with the zones";
    EXPECT_EQ(rewards->zones[0].goldEntryFee, 7);

    rewards->ApplyData(pending.get());
    EXPECT_EQ(rewards->tutorial.goldEntryFee, 9001);
    // Spain is index 2, so its base is 3000. Cells 1 to 4 hold the fee and limits, 5 to 20 the
    // rewards of four places with four cells each, and 21 to 36 the boosts. Fourth place therefore
    // starts at 5 + 3 * 4 = 17, and its boost ends with the trophies in cell 36.
    const RemoteRaceRewards::ZoneRewardData& spain = rewards->zones[static_cast<int>(Zone::Spain)];
    EXPECT_EQ(spain.goldEntryFee, 3001);
    EXPECT_EQ(spain.requiredTrophies, 3002);
    EXPECT_EQ(spain.maxTrophies, 3003);
    EXPECT_EQ(spain.maxCarPartLevel, 3004);
    ASSERT_EQ(spain.rewards.size(), 4u);
    // The fifth field has no column in the sheet and stays 0.
    EXPECT_EQ(spain.rewards[0], (RemoteRaceRewards::PositionBasedReward{3005, 3006, 3007, 3008, 0}));
    EXPECT_EQ(spain.rewards[3], (RemoteRaceRewards::PositionBasedReward{3017, 3018, 3019, 3020, 0}));
    ASSERT_EQ(spain.rewardsBoosts.size(), 4u);
    EXPECT_EQ(spain.rewardsBoosts[0].gold, 3021);
    EXPECT_EQ(spain.rewardsBoosts[3].trophies, 3036);
    EXPECT_EQ(rewards->zones[static_cast<int>(Zone::USA)].goldEntryFee, 8001);
}

TEST_F(RemoteRaceRewardsTest, RejectedSheetsNameTheirFaultAndChangeNothing) {
    struct Case {
        const char* what;
        std::string csv;
        const char* message;
    };
    // Several cases below hold only one or two zones. They still get the message for their bad
    // row, since a fault in a row is reported before the number of zones is.
    const std::string tutorial = "Tutorial" + Record(9000) + "\n";
    // A zone cell without a number, in a row that is empty or starts with "x", reads as the
    // smallest int and so falls under the negative index check. An undefined zone takes up a row
    // but is not counted: zones 0 to 6 in rows 4 to 10 and zone 8 in row 11 give "row 11 with 7 of
    // the 8 zones". The cell "(2)" is read as -2. In the last case, replacing four characters from
    // position 1 turns ",9001,9002" into ",-9,9002".
    const std::vector<Case> cases = {
        {"repeated zone", kHeaders + tutorial + ZoneRow("1", 0) + ZoneRow("1", 0),
         "Invalid RaceRewards data: Multiple entries with zone index 1"},
        {"negative zone", kHeaders + tutorial + ZoneRow("0", 0) + ZoneRow("-1", 0),
         "Invalid RaceRewards data: Sheet contained a zone with a negative index (-1)."},
        {"no zone number", kHeaders + tutorial + ZoneRow("x", 0),
         "Invalid RaceRewards data: Sheet contained a zone with a negative index (-2147483648)."},
        {"empty row between zones", kHeaders + tutorial + ZoneRow("0", 0) + "\n" + ZoneRow("1", 0),
         "Invalid RaceRewards data: Sheet contained a zone with a negative index (-2147483648)."},
        {"only undefined zones", kHeaders + tutorial + ZoneRow("8", 0),
         "Invalid RaceRewards data: Sheet didn't contain any valid zones."},
        {"tutorial only", kHeaders + tutorial,
         "Invalid RaceRewards data: Sheet didn't contain any valid zones."},
        {"no rows", kHeaders, "Invalid RaceRewardsData: Unable to parse tutorial"},
        {"four of the eight zones", ZoneSheet(4),
         "Invalid RaceRewards data: The sheet ends at row 7 with 4 of the 8 zones."},
        {"seven zones and an undefined one", ZoneSheet(7) + ZoneRow("8", 0),
         "Invalid RaceRewards data: The sheet ends at row 11 with 7 of the 8 zones."},
        {"a row cut short", ZoneSheet(7) + "7,10,0,60\n",
         "Invalid RaceRewards data: Row 11 has 4 of the 37 columns."},
        {"a negative entry fee", ZoneSheetWithCell(2, 1, "-10"),
         "Invalid RaceRewards data: Entry fee at row 6, column B is negative (-10)."},
        {"negative required trophies", ZoneSheetWithCell(0, 2, "-1"),
         "Invalid RaceRewards data: Required trophies at row 4, column C is negative (-1)."},
        {"a negative max part level", ZoneSheetWithCell(7, 4, "-3"),
         "Invalid RaceRewards data: Max part level at row 11, column E is negative (-3)."},
        {"negative gold for third place", ZoneSheetWithCell(1, 13, "-40"),
         "Invalid RaceRewards data: Gold at row 5, column N is negative (-40)."},
        {"negative boost gems", ZoneSheetWithCell(3, 34, "(2)"),
         "Invalid RaceRewards data: Gems at row 7, column AI is negative (-2)."},
        {"a negative tutorial reward", kHeaders + "Tutorial" + Record(9000).replace(1, 4, "-9") + "\n",
         "Invalid RaceRewards data: Entry fee at row 3, column B is negative (-9)."},
    };
    for (const Case& c : cases) {
        // Each case must log its own message, so those of the case before are dropped first.
        ClearLog();
        EXPECT_FALSE(Parse(c.csv)) << c.what;
        EXPECT_EQ(pending, nullptr) << c.what;
        EXPECT_TRUE(Logged(Engine::LogType::Error, c.message)) << c.what;
        EXPECT_EQ(rewards->tutorial.goldEntryFee, 7) << c.what;
    }
}

TEST_F(RemoteRaceRewardsTest, UndefinedZonesAreSkippedAndFinalLineFeedsIgnored) {
    // ZoneRow ends its own line, so the two extra line feeds make empty rows at the end. Only
    // there are they harmless: an empty row between zones gets a sheet rejected.
    std::string csv = ZoneSheet() + ZoneRow("9", 0) + "\n\n";
    ASSERT_TRUE(Parse(csv));
    EXPECT_TRUE(Logged(Engine::LogType::Warning, "Live RaceRewards sheet contained an undefined zone (9)"));
    EXPECT_EQ(CountErrors(), 0);
    // The fixture holds the data by its abstract base type. The cast relies on
    // RemoteRaceRewards::ParseCSV having created a PendingRaceRewardsData.
    const auto& zones = static_cast<RemoteRaceRewards::PendingRaceRewardsData&>(*pending).zones;
    EXPECT_EQ(zones.size(), 8u);
}

TEST_F(RemoteRaceRewardsTest, LookupsReadTheZoneAndPlaceAndFallBackOutsideTheTable) {
    ASSERT_TRUE(Parse(ZoneSheet()));
    rewards->ApplyData(pending.get());
    // The last argument is the value to fall back on. No cell of the sheet is -1, so a lookup that
    // wrongly fell back would show.
    EXPECT_EQ(rewards->GetGoldEntryFee(Zone::Japan, -1), 2001);
    EXPECT_EQ(rewards->GetRequiredTrophies(Zone::France, -1), 4002);
    EXPECT_EQ(rewards->GetMaxTrophies(Zone::NewZealand, -1), 1003);
    EXPECT_EQ(rewards->GetMaxCarPartLevel(Zone::Spain, -1), 3004);
    // Second place starts at cell 9 and its trophies are the fourth value, cell 12, hence 2012 in
    // Japan. The third-place boost starts at 21 + 2 * 4 = 29, hence 2029.
    EXPECT_EQ(rewards->GetTrophyChange(Position::SecondPlace, Zone::Japan), 2012);
    EXPECT_EQ(rewards->GetRewardBoost(Position::ThirdPlace, Zone::Japan).gold, 2029);
    EXPECT_EQ(CountErrors(), 0);

    // A zone value past the table (and a short table) logs and gives the default or zeros.
    const Zone beyond = static_cast<Zone>(8);
    // Value 8 has no name, so the message prints the number, where the zones below are printed by
    // name.
    EXPECT_EQ(rewards->GetRequiredTrophies(beyond, 0), 0);
    EXPECT_TRUE(Logged(Engine::LogType::Error, "Could not find required trophies data for zone 8."));
    // Only New Zealand (0) and Japan (1) remain, so Spain (2) and USA (7) now fall outside the
    // table although they are proper zones.
    rewards->zones.resize(2);
    EXPECT_EQ(rewards->GetMaxCarPartLevel(Zone::Spain, 0), 0);
    EXPECT_TRUE(Logged(Engine::LogType::Error, "Could not find max car part level data for zone Spain."));
    // A fallback other than 0, here 5 and below 3, shows that the caller's value is returned and
    // not a fixed zero.
    EXPECT_EQ(rewards->GetMaxTrophies(Zone::USA, 5), 5);
    EXPECT_TRUE(Logged(Engine::LogType::Error, "Could not find max trophies data for zone USA."));
    EXPECT_EQ(rewards->GetGoldEntryFee(Zone::USA, 3), 3);
    EXPECT_TRUE(Logged(Engine::LogType::Error, "Could not find entry fee data for zone USA."));
    RemoteRaceRewards::RaceReward none = rewards->GetRaceReward(Zone::USA, Position::FirstPlace, false);
    EXPECT_FALSE(none.isValid());
    EXPECT_TRUE(Logged(Engine::LogType::Error, "Could not find reward data for zone USA."));

    // A zone record without a reward for the place.
    rewards->zones[1].rewards.resize(2);
    EXPECT_EQ(rewards->GetPositionBasedReward(Position::FourthPlace, Zone::Japan).gold, 0);
    EXPECT_TRUE(Logged(Engine::LogType::Error, "Could not find a reward for FourthPlace in zone Japan."));
}

TEST_F(RemoteRaceRewardsTest, OnlyATrophyWinningPlaceGetsTheCyclesPackAndTheTutorialAlwaysItsOwn) {
    // The fourth value is the trophy change: 12 brings first place a pack from the cycle, and -4
    // leaves fourth place without one. The tutorial's fourth place has 0 trophies and gets its
    // pack all the same.
    rewards->zones[2].rewards[0] = {100, 0, 3, 12, 0};
    rewards->zones[2].rewards[3] = {10, 0, 0, -4, 0};
    rewards->tutorial.rewards[3] = {20, 0, 0, 0, 0};
    CardPack* bronze = Find<CardPack>("BronzePack");
    CardPack* tutorialPack = Find<CardPack>("TutorialPack");

    RemoteRaceRewards::RaceReward first = rewards->GetRaceReward(Zone::Spain, Position::FirstPlace, false);
    EXPECT_EQ(first.positionBasedReward.gold, 100);
    EXPECT_EQ(first.cardPack, bronze);
    EXPECT_EQ(first.zone, Zone::Spain);
    EXPECT_EQ(first.fuel, nullptr);
    EXPECT_EQ(first.fuelAmount, 0);
    RemoteRaceRewards::RaceReward fourth = rewards->GetRaceReward(Zone::Spain, Position::FourthPlace, false);
    EXPECT_EQ(fourth.positionBasedReward.trophies, -4);
    EXPECT_EQ(fourth.cardPack, nullptr);

    // The scene name of the current track is what selects the tutorial record. The zone passed in
    // is still Spain, and so is the one used for trophy thresholds.
    TrackInfo tutorialTrack;
    tutorialTrack.sceneName = TrackList::tutorialRaceSceneName;
    Find<TrackInfoVariable>("CurrentTrack")->value = &tutorialTrack;
    RemoteRaceRewards::RaceReward tutorial =
        rewards->GetRaceReward(Zone::Spain, Position::FourthPlace, false);
    EXPECT_EQ(tutorial.positionBasedReward.gold, 20) << "the tutorial record, not Spain's";
    EXPECT_EQ(tutorial.cardPack, tutorialPack);
    EXPECT_EQ(rewards->GetRequiredTrophies(Zone::Spain, 0), rewards->zones[2].requiredTrophies)
        << "trophy thresholds never come from the tutorial record";
    // The variable holds the address of a local object, so it is cleared before that object goes
    // out of scope.
    Find<TrackInfoVariable>("CurrentTrack")->value = nullptr;
}

TEST_F(RemoteRaceRewardsTest, TheBoostRewardCarriesTheBoostRowAndAConfiguredFuel) {
    rewards->zones[3].rewardsBoosts[1] = {55, 0, 0, 0, 0};
    EconomyTests::TestPointers config;
    // TestPointers is a plain local here and not the test's fixture, so its SetUp and TearDown are
    // called by hand around the config changes.
    config.SetUp();
    // Config values are given as text. With an epic chance of 0 and a rare chance of 1, the rare
    // range takes the rolls above 0, and Juice is the only rare fuel to pick.
    DV::RemoteConfig()->values["boost_reward_fuel_amount"] = Platform::RemoteConfigValue("3");
    DV::RemoteConfig()->values["boost_reward_fuel_chance_epic"] = Platform::RemoteConfigValue("0");
    DV::RemoteConfig()->values["boost_reward_fuel_chance_rare"] = Platform::RemoteConfigValue("1");
    RemoteRaceRewards::RaceReward boost = rewards->GetBoostRaceReward(Zone::France, Position::SecondPlace);
    EXPECT_EQ(boost.positionBasedReward.gold, 55);
    EXPECT_EQ(boost.fuel, Find<Fuel>("Juice")) << "every roll above 0 picks a rare fuel";
    EXPECT_EQ(boost.fuelAmount, 3);
    EXPECT_EQ(boost.cardPack, nullptr);
    EXPECT_EQ(boost.zone, Zone::France);

    // No fuel of the drawn rarity: the amount comes without a fuel.
    DV::RemoteConfig()->values["boost_reward_fuel_chance_legendary"] = Platform::RemoteConfigValue("1.5");
    EXPECT_EQ(RemoteRaceRewards::GetRandomFuel(), nullptr);
    config.TearDown();
}

TEST(RemoteRaceRewardsFuel, RollsPickRaritiesByTheChancesAndAZeroLegendaryChanceNeverHits) {
    struct Case {
        float roll, legendary, epic, rare;
        Rarity expected;
    };
    // The chances add up to limits that the roll is held against in the order legendary, epic,
    // rare. Legendary needs a roll strictly below its chance, so a chance of 0 never hits, even on
    // a roll of 0. The epic and rare limits include their end: with 0.1, 0.2 and 0.5 a roll of 0.1
    // is already epic, and 0.9 lies above the sum of 0.8 and is common.
    const Case cases[] = {
        {0.0f, 0.0f, 0.16666667f, 0.8333333f, Rarity::Epic},
        {0.0f, 0.1f, 0.16666667f, 0.8333333f, Rarity::Legendary},
        {0.1f, 0.1f, 0.2f, 0.5f, Rarity::Epic},
        {0.16666667f, 0.0f, 0.16666667f, 0.8333333f, Rarity::Epic},
        {0.5f, 0.0f, 0.16666667f, 0.8333333f, Rarity::Rare},
        {1.0f, 0.0f, 0.16666667f, 0.8333333f, Rarity::Rare},
        {0.9f, 0.1f, 0.2f, 0.5f, Rarity::Common},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoteRaceRewards::RarityForRoll(c.roll, c.legendary, c.epic, c.rare), c.expected)
            << "roll " << c.roll << " legendary " << c.legendary;
}

TEST(RemoteRaceRewardsReward, TokensAloneDoNotMakeARewardValid) {
    RemoteRaceRewards::RaceReward reward;
    reward.positionBasedReward.quarnStashTokens = 5;
    EXPECT_FALSE(reward.isValid());
    // An amount of fuel is enough on its own, although no fuel was set.
    reward.fuelAmount = 1;
    EXPECT_TRUE(reward.isValid());
    // Starts afresh, since the fuel amount from above would keep the reward valid.
    reward = {};
    reward.positionBasedReward.trophies = -3;
    EXPECT_FALSE(reward.isValid());
}

// A separate fixture without the small asset set and its marker values, because this test loads
// the authored file itself.
class RemoteRaceRewardsDataTest : public EconomyTests::EconomyWorld {};

TEST_F(RemoteRaceRewardsDataTest, TheAuthoredTableMatchesItsSheetAndGrowsWithZoneAndPlace) {
    LoadFile("assets/economy/RaceCostsAndRewards.json");
    RemoteRaceRewards* authored = Find<RemoteRaceRewards>("RaceCostsAndRewards");
    ASSERT_NE(authored, nullptr);
    ASSERT_EQ(authored->zones.size(), 8u);

    // This object is not loaded from an asset, so its table is filled through ParseCSV and
    // ApplyData from the CSV file. A value changed in the JSON file or in the sheet alone makes
    // the comparison fail.
    RemoteRaceRewards fromSheet;
    std::unique_ptr<AbstractRemoteEconomyObject::AbstractPendingData> data;
    ASSERT_TRUE(fromSheet.ParseCSV(
        EconomyTests::ReadText(EconomyTests::DataDir() + "/sheets/racerewards.csv"), data));
    fromSheet.ApplyData(data.get());
    EXPECT_EQ(fromSheet.tutorial, authored->tutorial);
    EXPECT_EQ(fromSheet.zones, authored->zones);

    for (int zone = 0; zone < 8; ++zone) {
        const auto& record = authored->zones[zone];
        ASSERT_EQ(record.rewards.size(), 4u);
        // Each place is compared with the one before it, so the loop starts at second place; gold
        // must fall strictly from place to place.
        for (int place = 1; place < 4; ++place)
            EXPECT_LT(record.rewards[place].gold, record.rewards[place - 1].gold) << zone << " " << place;
        EXPECT_GE(record.rewards[0].trophies, 1) << "a win earns trophies and a pack";
        // Zone 0 has no predecessor. First-place gold and required trophies must rise strictly
        // from zone to zone, while the part level limit may stay the same.
        if (zone > 0) {
            const auto& previous = authored->zones[zone - 1];
            EXPECT_GT(record.rewards[0].gold, previous.rewards[0].gold);
            EXPECT_GT(record.requiredTrophies, previous.requiredTrophies);
            EXPECT_GE(record.maxCarPartLevel, previous.maxCarPartLevel);
        }
    }
}

}  // namespace
}  // namespace Pellucor::Quarnvane
