/*
 * Reads the scripted races from a sheet, one row per race, and looks up a bot's skill and target
 * place by the number of races completed. ParseCSV builds the complete list aside and rejects the
 * sheet on the first bad row, so ApplyData never receives half a script. The lookups go through
 * GetFixedRace, which defines where the script ends.
 */
#include "online/RemoteFixedRaces.h"

#include <string>

#include "core/logging/Log.h"

namespace Pellucor::Quarnvane {

namespace {

constexpr int kHeaderLines = 1;

// Returns a view into the given text, so that text must outlive the result. For "  First " the
// first and last non-blank positions are 2 and 6, which gives five characters.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\v\f\r";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

bool RemoteFixedRaces::ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) {
    data.reset();
    Utils::CSVReader reader = OpenSheet(csv, kHeaderLines);
    // Extra line feeds at the end of the sheet are not races.
    int rows = reader.rows;
    // rows is tested first because currentLine is already -1 when no row is left; the two count
    // down together.
    for (reader.currentLine = rows - 1; rows > 0 && reader.IsCurrentRowEmpty(); --reader.currentLine) --rows;
    reader.RewindToStart();

    auto pending = std::make_unique<PendingFixedRaceSettingsData>();
    for (int race = 0; race < rows; ++race, reader.ReadNextLine()) {
        FixedRace entry;
        for (int bot = 0; bot < kBotCount; ++bot) {
            // Each bot takes two cells, skill and then place, so a race uses six cells from the
            // left.
            entry.botSkills.push_back(reader.ReadNextFloat(0.0f));
            // The string needs its own variable, since the trimmed text below only points into it.
            std::string cell = reader.ReadNextString();
            std::string_view text = Trimmed(cell);
            TargetPlacement placement = TargetPlacement::None;
            if (!text.empty()) {
                // A cell names a defined place or a number of one; anything else (a misspelt
                // or lower-case name, an unknown number) is a sheet error.
                std::optional<TargetPlacement> parsed = Utils::CSVReader::ParseEnum<TargetPlacement>(text);
                if (!parsed || !Engine::IsDefined(*parsed)) {
                    Log::Error("Invalid target position at race index " + std::to_string(race) +
                               ", bot index " + std::to_string(bot) + ": " + std::string(text));
                    return false;
                }
                placement = *parsed;
            }
            entry.placements.push_back(placement);
        }
        int withPlacement = 0;
        for (TargetPlacement placement : entry.placements)
            if (placement != TargetPlacement::None) ++withPlacement;
        // Only 0 or 3 placed bots pass. A row reading First, empty, Third counts 2 and is
        // rejected, and a cell that says None counts like an empty one.
        if (withPlacement != 0 && withPlacement != kBotCount) {
            Log::Error("Invalid race at index " + std::to_string(race) +
                       ": if any bot has a target placement, all bots must also have one");
            return false;
        }
        pending->fixedRaces.push_back(std::move(entry));
    }
    data = std::move(pending);
    return true;
}

void RemoteFixedRaces::ApplyData(const AbstractPendingData* data) {
    const auto* pending = PendingAs<PendingFixedRaceSettingsData>(data);
    if (!pending) return;
    // Replaces the races only and leaves settings alone. Pointers obtained earlier from
    // GetFixedRace must not be used after this.
    fixedRaces = pending->fixedRaces;
}

const RemoteFixedRaces::FixedRace* RemoteFixedRaces::GetFixedRace(int completedRaces) const {
    // The count is the row index: with three races, 0 to 2 find a row and 3 gives null.
    if (completedRaces < 0 || completedRaces >= static_cast<int>(fixedRaces.size())) return nullptr;
    return &fixedRaces[static_cast<std::size_t>(completedRaces)];
}

float RemoteFixedRaces::GetBotSkill(int completedRaces, int botIndex) const {
    const FixedRace* race = GetFixedRace(completedRaces);
    if (!race || botIndex < 0 || botIndex >= static_cast<int>(race->botSkills.size())) {
        Log::Error("No fixed skill for bot " + std::to_string(botIndex) + " in fixed race " +
                   std::to_string(completedRaces) + ".");
        return 0.0f;
    }
    return race->botSkills[static_cast<std::size_t>(botIndex)];
}

TargetPlacement RemoteFixedRaces::GetTargetPlacement(int completedRaces, int botIndex) const {
    const FixedRace* race = GetFixedRace(completedRaces);
    // Once the script has run out the answer is None, the same as for an empty place cell.
    if (!race || botIndex < 0 || botIndex >= static_cast<int>(race->placements.size()))
        return TargetPlacement::None;
    return race->placements[static_cast<std::size_t>(botIndex)];
}

}  // namespace Pellucor::Quarnvane
