/*
 * Exercises the bot settings sheet from CSV text to lookup by zone. Sheet builds a valid text that
 * a test spoils cell by cell, and Parse turns it into pending data that stays in the fixture.
 * Nothing reaches the settings object until ApplyData copies that data over, so a test can inspect
 * a parsed result or a rejection on its own. The last test compares the authored JSON asset with
 * the CSV sheet it should agree with.
 */
#include "online/RemoteBotSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/RemoteEconomyTestSupport.h"

namespace Pellucor::Quarnvane {
namespace {

// A transposed sheet: two header lines, then `rows` setting rows of a label and eight zone cells.
// Unless changed, zone z holds 0.1 + z / 100 in the rate rows, 10 + z in the integer rows, and
// 20 / 90 as catch-up distances.
struct Sheet {
    std::vector<std::vector<std::string>> cells;  // [row][zone]

    // Rows are cut from the end, so Sheet(16) stops after the catch-up distances and has no fuel
    // rows, while Sheet(15) also lacks the 90 row.
    explicit Sheet(int rows = 18) {
        for (int row = 0; row < rows; ++row) {
            std::vector<std::string> zones;
            for (int zone = 0; zone < 8; ++zone) {
                std::string value;
                // Rows 0 to 11 are the win rates, four rows for each of the first, second and
                // third place. Zone 2 gets 0.12 in all of them and zone 7 gets 0.17, so a value
                // read from the wrong column shows up in a test.
                if (row < 12)
                    value = std::to_string(0.1 + zone / 100.0);
                else if (row < 14)
                    value = std::to_string(10 + zone);
                else if (row == 14)
                    value = "20";
                else if (row == 15)
                    value = "90";
                else
                    value = "0.5";
                zones.push_back(value);
            }
            cells.push_back(zones);
        }
    }
    // Fewer zone columns shorten the setting rows only; the header line still names all eight
    // zones.
    std::string Text(int zoneColumns = 8) const {
        std::string text = "Bot settings\nSetting,NZ,JP,ES,FR,AU,AR,SE,US\n";
        for (std::size_t row = 0; row < cells.size(); ++row) {
            text += "row " + std::to_string(row);
            for (int zone = 0; zone < zoneColumns; ++zone)
                text += "," + cells[row][static_cast<std::size_t>(zone)];
            text += "\n";
        }
        return text;
    }
};

class RemoteBotSettingsTest : public EconomyTests::EconomyWorld {
protected:
    // The returned pointer is borrowed from `pending`, so it is good only until the next Parse or
    // until the fixture goes away. Null means that the parser rejected the text.
    const RemoteBotSettings::PendingBotSettingsData* Parse(const std::string& csv) {
        if (!settings.ParseCSV(csv, pending)) return nullptr;
        return static_cast<const RemoteBotSettings::PendingBotSettingsData*>(pending.get());
    }
    RemoteBotSettings settings;
    std::unique_ptr<AbstractRemoteEconomyObject::AbstractPendingData> pending;
};

TEST_F(RemoteBotSettingsTest, ZonesRunAcrossTheColumnsAndEmptyRateCellsRepeatTheOneAbove) {
    Sheet sheet;
    sheet.cells[1][2] = "";  // Spain: the previous-zone rate repeats the highest-zone rate
    // A cell with just a blank counts as empty too. The row above it is itself empty here, so the
    // 0.12 of row 0 has to carry down through two rows.
    sheet.cells[2][2] = " ";
    sheet.cells[16][7] = "-1";
    const auto* data = Parse(sheet.Text());
    ASSERT_NE(data, nullptr);
    // The lookups below index by zone, which needs one entry for each of the eight zones.
    ASSERT_EQ(data->winRateSettings.size(), 8u);

    const auto& spain = data->winRateSettings[static_cast<int>(Zone::Spain)];
    EXPECT_FLOAT_EQ(spain.firstPlaceSettings.rateInHighestZone, 0.12f);
    EXPECT_FLOAT_EQ(spain.firstPlaceSettings.rateInPreviousZone, 0.12f);
    EXPECT_FLOAT_EQ(spain.firstPlaceSettings.rateInOtherZones, 0.12f);
    // Zone 2 has 10 + 2 = 12 in both integer rows.
    EXPECT_EQ(spain.skillPredictionSettings.maxWinRateRecordings, 12);
    EXPECT_EQ(spain.skillPredictionSettings.totalBotUpgradesBaseline, 12);
    EXPECT_FLOAT_EQ(spain.skillPredictionSettings.rubberBandingMinDistance, 20.0f);
    EXPECT_FLOAT_EQ(spain.skillPredictionSettings.rubberBandingMaxDistance, 90.0f);
    const auto& usa = data->winRateSettings[static_cast<int>(Zone::USA)];
    EXPECT_FLOAT_EQ(usa.thirdPlaceSettings.rateInFirstZone, 0.17f);
    EXPECT_FLOAT_EQ(usa.enhancedFuelWinrateCheap, -1.0f) << "fuel rates are not validated";
    EXPECT_FLOAT_EQ(usa.enhancedFuelWinrateExpensive, 0.5f);

    // Starting from three entries shows that ApplyData replaces the whole list and its size,
    // rather than filling in the entries already there.
    settings.winRateSettings.assign(3, {});
    settings.ApplyData(pending.get());
    EXPECT_EQ(settings.winRateSettings, data->winRateSettings);
}

// The two fuel rows are optional: without them parsing succeeds and both fuel rates become -1 in
// each zone.
TEST_F(RemoteBotSettingsTest, SixteenRowsAreEnoughAndLeaveTheFuelRatesSwitchedOff) {
    const auto* data = Parse(Sheet(16).Text());
    ASSERT_NE(data, nullptr);
    for (const auto& zone : data->winRateSettings) {
        EXPECT_FLOAT_EQ(zone.enhancedFuelWinrateCheap, -1.0f);
        EXPECT_FLOAT_EQ(zone.enhancedFuelWinrateExpensive, -1.0f);
    }
}

TEST_F(RemoteBotSettingsTest, RejectedSheetsNameTheFirstFault) {
    struct Case {
        const char* what;
        std::string csv;
        const char* message;
    };
    // Spoils a single cell of an otherwise valid sheet, so the expected message can come from that
    // cell alone.
    auto with = [](int row, int zone, const char* value) {
        Sheet sheet;
        sheet.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(zone)] = value;
        return sheet.Text();
    };
    Sheet spainEmpty;
    // Emptying just one of these rows would be repaired by the rate above it. With all four
    // first-place rows empty, Spain has no rate to repeat and the sheet is rejected.
    for (int row = 0; row < 4; ++row) spainEmpty.cells[static_cast<std::size_t>(row)][2] = "";
    // The line count in the message leaves out the two header lines. The column count includes the
    // label, so seven zones are reported as 8. The missing distance in row 15 shows that the 20
    // above it is not repeated: only rate rows carry a value down.
    const std::vector<Case> cases = {
        {"15 rows", Sheet(15).Text(), "Invalid BotSettings data: There were too few lines in the data (15)."},
        {"7 zones", Sheet().Text(7), "Invalid BotSettings data: There were too few columns in the data (8)."},
        {"empty first place", spainEmpty.Text(),
         "Invalid BotSettings data: First place win rate contained an invalid value for zone Spain"},
        {"negative second place", with(7, 0, "-0.1"),
         "Invalid BotSettings data: Second place win rate contained an invalid value for zone NewZealand"},
        {"text third place", with(8, 7, "abc"),
         "Invalid BotSettings data: Third place win rate contained an invalid value for zone USA"},
        {"negative baseline", with(13, 3, "-2"),
         "Invalid BotSettings data: Prediction settings contained an invalid value for zone France"},
        {"missing distance", with(15, 5, ""),
         "Invalid BotSettings data: Prediction settings contained an invalid value for zone Argentina"},
    };
    for (const Case& c : cases) {
        // Without this, messages of earlier cases would add to the count below, which demands
        // exactly one error per sheet.
        ClearLog();
        EXPECT_EQ(Parse(c.csv), nullptr) << c.what;
        EXPECT_EQ(pending, nullptr) << c.what;
        EXPECT_TRUE(Logged(Engine::LogType::Error, c.message)) << c.what;
        EXPECT_EQ(CountErrors(), 1) << c.what;
    }
}

TEST_F(RemoteBotSettingsTest, ZoneLookupIsBoundsChecked) {
    // Two entries cover the indices 0 and 1, so Japan at 1 is the last zone that can be found and
    // USA at 7 is past the end.
    settings.winRateSettings.assign(2, {});
    settings.winRateSettings[1].skillPredictionSettings.maxWinRateRecordings = 4;
    EXPECT_EQ(settings.GetZoneSettings(Zone::Japan).skillPredictionSettings.maxWinRateRecordings, 4);
    // Checked before the failing lookup, since that one logs an error.
    EXPECT_EQ(CountErrors(), 0);
    const auto& fallback = settings.GetZoneSettings(Zone::USA);
    // An absent zone yields default settings, not a neighbour's entry.
    EXPECT_EQ(fallback, RemoteBotSettings::ZoneWinRateSettings{});
    EXPECT_TRUE(Logged(Engine::LogType::Error, "Could not find bot settings for zone USA."));
    EXPECT_EQ(RemoteBotSettings::GetDebugOverride(0), nullptr);
}

TEST_F(RemoteBotSettingsTest, TheAuthoredTableMatchesItsSheet) {
    // The asset and the sheet are two copies of the same table, so a change to one must be made in
    // the other as well. The loop compares a selection of the rates, plus the prediction settings
    // as a whole.
    LoadFile("assets/economy/RemoteBotSettings.json");
    auto* authored = Find<RemoteBotSettings>("RemoteBotSettings");
    ASSERT_NE(authored, nullptr);
    ASSERT_EQ(authored->winRateSettings.size(), 8u);
    const auto* data = Parse(EconomyTests::ReadText(EconomyTests::DataDir() + "/sheets/botsettings.csv"));
    ASSERT_NE(data, nullptr);
    for (int zone = 0; zone < 8; ++zone) {
        const auto& a = authored->winRateSettings[static_cast<std::size_t>(zone)];
        const auto& s = data->winRateSettings[static_cast<std::size_t>(zone)];
        EXPECT_FLOAT_EQ(a.firstPlaceSettings.rateInHighestZone, s.firstPlaceSettings.rateInHighestZone)
            << zone;
        EXPECT_FLOAT_EQ(a.thirdPlaceSettings.rateInFirstZone, s.thirdPlaceSettings.rateInFirstZone) << zone;
        EXPECT_EQ(a.skillPredictionSettings, s.skillPredictionSettings) << zone;
        EXPECT_FLOAT_EQ(a.enhancedFuelWinrateExpensive, s.enhancedFuelWinrateExpensive) << zone;
    }
}

}  // namespace
}  // namespace Pellucor::Quarnvane
