/*
 * Turns earned XP into player levels and loads the tables behind that. An upgrade reward is looked
 * up by the part's old level and rarity, and its amount goes on to AddXp, which changes the level
 * and total inside the profile record. Levelling reads the running totals, not the cost of each
 * level, so RebuildTotals must run after every change to the costs. A sheet is parsed into a
 * separate pending object and merged by ApplyData, so a rejected sheet leaves the live tables as
 * they were.
 */
#include "online/RemotePlayerProgression.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "core/events/IntEventChannel.h"
#include "core/logging/Log.h"
#include "core/util/CSVReader.h"
#include "hub/assets/Player.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"

namespace Pellucor::Quarnvane {

namespace {

int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The result is a view into the argument's characters, so it must not outlive them. Text that is
// all white space gives an empty view.
std::string_view TrimWhiteSpace(std::string_view text) {
    constexpr std::string_view kWhite = " \t\n\v\f\r";
    std::size_t first = text.find_first_not_of(kWhite);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

// ParseCSV does not clear data at its start, so its failure paths return through here to drop
// whatever the caller passed in.
bool Reject(std::unique_ptr<AbstractRemoteEconomyObject::AbstractPendingData>& data) {
    data.reset();
    return false;
}

}  // namespace

int RemotePlayerProgression::CarPartXpReward::GetXp(Rarity rarity) const {
    auto it = rarityXpRewards.find(rarity);
    return it == rarityXpRewards.end() ? 0 : it->second;
}

int RemotePlayerProgression::GetXpRewardAmount(int oldLevel, Rarity rarity) const {
    auto it = carPartXpRewards.find(oldLevel);
    if (it == carPartXpRewards.end()) {
        Log::Error("The key {0} was not found in the dictionary: carPartXpRewards.", oldLevel);
        return 0;
    }
    return it->second.GetXp(rarity);
}

void RemotePlayerProgression::GainXp(int oldLevel, Rarity rarity) {
    GainXp(GetXpRewardAmount(oldLevel, rarity));
}

void RemotePlayerProgression::GainXp(int xpAmount) {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    ProfileData* record = profile ? profile->profileData() : nullptr;
    if (!record) {
        Log::Error("Cannot add {0} xp: there is no player profile.", xpAmount);
        return;
    }
    // Level and total are passed by reference, so this call changes the profile record itself. The
    // event comes afterwards, so listeners that read the profile see the new values, and it is
    // raised even when no level was gained.
    int levelsGained = AddXp(record->playerProgression.level, record->playerProgression.totalXp, xpAmount);
    if (IntEventChannel* channel = DVAssets::GainXpChannel()) channel->RaiseEvent(xpAmount, levelsGained);
}

// With costs of 100, 150 and 200 for levels 1 to 3, the totals are 0, 100 and 250. A player on
// level 1 with 80 XP who gains 200 has 280, passes 100 and 250, and stops on level 3 because level
// 4 has no total: 2 levels gained. A negative amount lowers the total but not the level.
int RemotePlayerProgression::AddXp(int& level, int& totalXp, int xpAmount) const {
    totalXp = ClampToInt(static_cast<long long>(totalXp) + xpAmount);
    int levelsGained = 0;
    while (level < maxLevel) {
        int next = GetTotalXpNeededForLevel(level + 1);
        // The test for a negative value must stay: an undefined level gives -1, which any total
        // from 0 up would count as reached.
        if (next < 0 || totalXp < next) break;
        ++level;
        ++levelsGained;
    }
    return levelsGained;
}

int RemotePlayerProgression::GetTotalXpNeededForLevel(int level) const {
    // RebuildTotals fills the levels from 1 without gaps, so the size of the map is also its
    // highest level.
    if (level < 1 || static_cast<int>(totalXpNeededToReachLevel.size()) < level) return -1;
    auto it = totalXpNeededToReachLevel.find(level);
    return it == totalXpNeededToReachLevel.end() ? -1 : it->second;
}

// With totals of 0, 100 and 250, an amount of 120 first falls short at level 3 and gives 2. Levels
// without a total are passed over.
int RemotePlayerProgression::GetLevelAccordingToXpAmount(int xpAmount) const {
    for (int level = 1; level <= maxLevel; ++level) {
        int total = GetTotalXpNeededForLevel(level);
        if (total != -1 && total > xpAmount) return level - 1;
    }
    return 0;
}

int RemotePlayerProgression::GetXpToLevelUp(int currentLevel) const {
    // maxLevel itself is refused even if the table has a cost for it, because there is no level
    // after it to reach.
    if (currentLevel < 1 || currentLevel >= maxLevel) return -1;
    auto it = xpNeededForEachLevel.find(currentLevel);
    return it == xpNeededForEachLevel.end() ? -1 : it->second;
}

void RemotePlayerProgression::RebuildTotals() {
    totalXpNeededToReachLevel.clear();
    long long sum = 0;
    for (int level = 1; level <= static_cast<int>(xpNeededForEachLevel.size()); ++level) {
        auto it = xpNeededForEachLevel.find(level);
        if (it == xpNeededForEachLevel.end()) break;  // levels after a gap cannot be reached
        // The sum is stored before this level's own cost is added, since that cost is paid to
        // leave the level. Costs of 100 and 150 therefore give totals of 0 and 100, and the 150
        // counts only towards level 3.
        totalXpNeededToReachLevel[level] = ClampToInt(sum);
        sum = std::min<long long>(sum + it->second, INT_MAX);
    }
}

bool RemotePlayerProgression::ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) {
    Utils::CSVReader reader = OpenSheet(csv, 2);
    int rows = reader.RowsWithoutTrailingEmpty();
    auto pending = std::make_unique<PendingPlayerProgressionData>();
    const SheetCheck check{"PlayerProgression", 2};

    for (int row = 0; row < rows; ++row) {
        // A level entry and a part-upgrade entry side by side; either may be absent.
        std::string levelCell = reader.GetString(row, 0);
        // A cell of white space counts as absent, while any other text must parse as a level from
        // 1 up. A typing error thus rejects the sheet instead of dropping the level unnoticed.
        if (!TrimWhiteSpace(levelCell).empty()) {
            std::optional<int> level = Utils::CSVReader::ParseInt(levelCell);
            if (!level || *level < 1) {
                Log::Error("Invalid PlayerProgression data: Player level field contained invalid data (" +
                           levelCell + ").");
                return Reject(data);
            }
            // The fallback of -1 keeps a missing cost apart from a cost of 0, which is accepted.
            int xp = reader.GetInt(row, 1, -1);
            if (xp < 0) {
                Log::Error(
                    "Invalid PlayerProgression data: Player level {0} had an undefined xp requirement.",
                    *level);
                return Reject(data);
            }
            // If a level appears twice, the later row wins.
            pending->xpNeededForEachLevel[*level] = xp;
        }

        // A part level of 0 or less, or one that falls back to -1, skips only the upgrade half of
        // the row.
        int partLevel = reader.GetInt(row, 3, -1);
        if (partLevel > 0) {
            const std::pair<Rarity, int> xpByRarity[] = {{Rarity::Rare, reader.GetInt(row, 4, 0)},
                                                         {Rarity::Epic, reader.GetInt(row, 5, 0)},
                                                         {Rarity::Legendary, reader.GetInt(row, 6, 0)}};
            CarPartXpReward reward;
            // The column only serves the error message. It is counted up along with the array, so
            // the array must stay in the order of columns 4 to 6.
            int column = 4;
            for (const auto& [rarity, xp] : xpByRarity) {
                if (!check.NotNegative(xp, row, column++, "Part XP")) return Reject(data);
                // Zeros are left out because GetXp already answers 0 for a rarity without entry. A
                // row with zeros alone ends up empty and is rejected below.
                if (xp > 0) reward.rarityXpRewards[rarity] = xp;
            }
            if (reward.rarityXpRewards.empty()) {
                Log::Error("PlayerProgression had an upgrade reward for level {0} without any xp rewards.",
                           partLevel);
                return Reject(data);
            }
            pending->carPartXpRewards[partLevel] = reward;
        }
    }

    if (pending->xpNeededForEachLevel.empty() && pending->carPartXpRewards.empty()) {
        Log::Error("Invalid PlayerProgression data: Sheet didn't contain any valid levels or xp rewards.");
        return Reject(data);
    }
    // The totals run from level 1 without gaps; a missing level would make every later one
    // unreachable.
    for (int level = 1; level <= static_cast<int>(pending->xpNeededForEachLevel.size()); ++level) {
        // The keys are distinct and at least 1, so finding 1 up to the map's size proves there are
        // no gaps. Levels 1, 2 and 4 give a size of 3 and fail at 3.
        if (!pending->xpNeededForEachLevel.contains(level)) {
            Log::Error("Invalid PlayerProgression data: Player level {0} is missing.", level);
            return Reject(data);
        }
    }
    // Every level up to the highest has its requirement; a sheet cut short would cap the player.
    if (!check.Complete(static_cast<int>(pending->xpNeededForEachLevel.size()), maxLevel, "player levels",
                        rows))
        return Reject(data);
    data = std::move(pending);
    return true;
}

void RemotePlayerProgression::ApplyData(const AbstractPendingData* data) {
    const auto* pending = PendingAs<PendingPlayerProgressionData>(data);
    if (!pending) return;
    // The costs are merged first and the totals rebuilt from the merged table, because a new cost
    // on one level shifts the total of every level after it.
    for (const auto& [level, xp] : pending->xpNeededForEachLevel) xpNeededForEachLevel[level] = xp;
    RebuildTotals();
    for (const auto& [partLevel, reward] : pending->carPartXpRewards) carPartXpRewards[partLevel] = reward;
}

}  // namespace Pellucor::Quarnvane
