/*
 * Reads bot difficulty from a sheet with one column per zone and serves it by zone number.
 * ParseCSV fills a pending table and rejects the sheet at the first zone with an invalid mandatory
 * value; ApplyData then swaps the table in as a whole. Race code reads it through GetZoneSettings,
 * which answers with a fixed neutral entry when the zone is not in the table. The developer
 * overrides are static, separate from the sheet, and unaffected by parsing or applying.
 */
#include "online/RemoteBotSettings.h"

#include <string>

#include "core/logging/Log.h"

namespace Pellucor::Quarnvane {

namespace {

constexpr int kHeaderLines = 2;

// Falls back to the number, so error messages can also name a zone value outside the enum.
std::string ZoneName(int zone) {
    std::string_view name = Engine::EnumName(static_cast<Zone>(zone));
    return name.empty() ? std::to_string(zone) : std::string(name);
}

// Four rates down the rows from firstRow; an empty or unreadable cell repeats the rate above it
// (the first one defaults to -1).
RemoteBotSettings::PlacementRateSettings ReadRates(const Utils::CSVReader& reader, int firstRow, int column) {
    // The order matters, as each rate is the default of the next. Cells 0.5, empty, 0.3, empty
    // give 0.5, 0.5, 0.3, 0.3.
    RemoteBotSettings::PlacementRateSettings rates;
    rates.rateInHighestZone = reader.GetFloat(firstRow, column, -1.0f);
    rates.rateInPreviousZone = reader.GetFloat(firstRow + 1, column, rates.rateInHighestZone);
    rates.rateInOtherZones = reader.GetFloat(firstRow + 2, column, rates.rateInPreviousZone);
    rates.rateInFirstZone = reader.GetFloat(firstRow + 3, column, rates.rateInOtherZones);
    return rates;
}

// All four rates are tested because a negative value may stand in any row, not just be inherited
// from an empty first one.
bool AnyNegative(const RemoteBotSettings::PlacementRateSettings& r) {
    return r.rateInHighestZone < 0 || r.rateInPreviousZone < 0 || r.rateInOtherZones < 0 ||
           r.rateInFirstZone < 0;
}

}  // namespace

bool RemoteBotSettings::ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) {
    data.reset();
    Utils::CSVReader reader = OpenSheet(csv, kHeaderLines);
    // The required rows are 0 to 15. The two fuel rows, 16 and 17, fall back to -1 when absent.
    if (reader.rows < kRequiredRows) {
        Log::Error("Invalid BotSettings data: There were too few lines in the data (" +
                   std::to_string(reader.rows) + ").");
        return false;
    }
    if (reader.columns < kRequiredColumns) {
        Log::Error("Invalid BotSettings data: There were too few columns in the data (" +
                   std::to_string(reader.columns) + ").");
        return false;
    }

    auto pending = std::make_unique<PendingBotSettingsData>();
    pending->winRateSettings.resize(kZoneCount);
    for (int zone = 0; zone < kZoneCount; ++zone) {
        // Column 0 holds the labels, so zone 0 is read from column 1 and zone 7 from column 8.
        int column = zone + 1;
        ZoneWinRateSettings& settings = pending->winRateSettings[static_cast<std::size_t>(zone)];
        // Each finishing place takes four rows: 0 to 3, 4 to 7 and 8 to 11. Moving a row in the
        // sheet means changing these offsets.
        settings.firstPlaceSettings = ReadRates(reader, 0, column);
        settings.secondPlaceSettings = ReadRates(reader, 4, column);
        settings.thirdPlaceSettings = ReadRates(reader, 8, column);
        SkillPredictionSettings& prediction = settings.skillPredictionSettings;
        // These four have no fallback value: the -1 default turns a missing cell into a rejected
        // sheet.
        prediction.maxWinRateRecordings = reader.GetInt(12, column, -1);
        prediction.totalBotUpgradesBaseline = reader.GetInt(13, column, -1);
        prediction.rubberBandingMinDistance = reader.GetFloat(14, column, -1.0f);
        prediction.rubberBandingMaxDistance = reader.GetFloat(15, column, -1.0f);
        // Left out of the validation below, since a negative fuel win rate is a valid setting.
        settings.enhancedFuelWinrateCheap = reader.GetFloat(16, column, -1.0f);
        settings.enhancedFuelWinrateExpensive = reader.GetFloat(17, column, -1.0f);

        // Names the first group that fails; later groups and later zones are then not reported.
        const char* failed = nullptr;
        if (AnyNegative(settings.firstPlaceSettings))
            failed = "First place win rate";
        else if (AnyNegative(settings.secondPlaceSettings))
            failed = "Second place win rate";
        else if (AnyNegative(settings.thirdPlaceSettings))
            failed = "Third place win rate";
        else if (prediction.maxWinRateRecordings < 0 || prediction.totalBotUpgradesBaseline < 0 ||
                 prediction.rubberBandingMinDistance < 0 || prediction.rubberBandingMaxDistance < 0)
            failed = "Prediction settings";
        if (failed) {
            Log::Error(std::string("Invalid BotSettings data: ") + failed +
                       " contained an invalid value for zone " + ZoneName(zone));
            return false;
        }
    }
    data = std::move(pending);
    return true;
}

// Replaces only the win rate table. The attribute interpolation weights are not in the sheet and
// keep their values.
void RemoteBotSettings::ApplyData(const AbstractPendingData* data) {
    const auto* pending = PendingAs<PendingBotSettingsData>(data);
    if (!pending) return;
    winRateSettings = pending->winRateSettings;
}

const RemoteBotSettings::ZoneWinRateSettings& RemoteBotSettings::GetZoneSettings(Zone zone) const {
    static const ZoneWinRateSettings fallback{};
    int index = static_cast<int>(zone);
    // Also covers an empty table, for which every zone gets the fallback.
    if (index < 0 || index >= static_cast<int>(winRateSettings.size())) {
        Log::Error("Could not find bot settings for zone " + ZoneName(index) + ".");
        return fallback;
    }
    // The reference points into the live table, so it must not be kept across ApplyData, which
    // overwrites or reallocates the entries.
    return winRateSettings[static_cast<std::size_t>(index)];
}

// An entry is returned even when its overrideSkill is false, so the caller has to test that flag.
// The pointer is valid until the vector is resized.
const RemoteBotSettings::DebugBotSkillOverrideSettings* RemoteBotSettings::GetDebugOverride(int botIndex) {
    if (botIndex < 0 || botIndex >= static_cast<int>(debugBotSkillOverrideSettings.size())) return nullptr;
    return &debugBotSkillOverrideSettings[static_cast<std::size_t>(botIndex)];
}

}  // namespace Pellucor::Quarnvane
