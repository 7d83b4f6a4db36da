/*
 * Answers which rewards a player level grants and loads that list from a sheet. The list is
 * indexed by level, and the asset getters take a level's rewards from it and match their types
 * against a lookup table for one kind of asset. ParseCSV gathers rows by level, in whatever order
 * they come, and accepts them only if they form an unbroken run from level 2. ApplyData then swaps
 * in the whole list, so nothing of the old one survives.
 */
#include "online/RemotePlayerProgressionRewards.h"

#include <map>
#include <optional>

#include "core/logging/Log.h"
#include "core/util/CSVReader.h"
#include "profile/definitions/CarCard.h"
#include "profile/definitions/CarPart.h"
#include "profile/definitions/CardPack.h"
#include "profile/definitions/Fuel.h"

namespace Pellucor::Quarnvane {

namespace {

using Reward = RemotePlayerProgressionRewards::LevelUpReward::Reward;
using LevelRewardType = RemotePlayerProgressionRewards::LevelUpReward::Type;

// A reward type cell: a defined value's name or number; anything else is no type.
std::optional<LevelRewardType> ReadRewardType(const Utils::CSVReader& reader, int row, int column) {
    std::optional<LevelRewardType> type =
        Utils::CSVReader::ParseEnum<LevelRewardType>(reader.GetString(row, column));
    if (type && !Engine::IsDefined(*type)) return std::nullopt;
    return type;
}

// The first (or, with lastWins, the last) reward of the list that an entry of the table matches
// decides; the matching entry's asset is returned.
template <class Entry, class GetAsset>
auto FindRewardAsset(const std::vector<Reward>& rewards, const std::vector<Entry>& table, GetAsset getAsset,
                     bool lastWins) -> decltype(getAsset(table.front())) {
    // Here table.front() appears only inside decltype and is never evaluated, so an empty table
    // simply gives null.
    decltype(getAsset(table.front())) found = nullptr;
    for (const Reward& reward : rewards) {
        for (const Entry& entry : table) {
            if (entry.rewardType != reward.type) continue;
            // The first match ends the search even if its entry holds no asset, so a later reward
            // is not tried in its place.
            if (!lastWins) return getAsset(entry);
            found = getAsset(entry);
            // This leaves only the table loop. The search goes on with the next reward, so if both
            // rewards of a level match, the second one's asset is returned.
            break;
        }
    }
    return found;
}

}  // namespace

std::vector<Reward> RemotePlayerProgressionRewards::GetLevelUpRewards(int level) const {
    // The level is checked while still signed, because a negative one would become a huge index in
    // the cast below.
    if (level < 0 || level >= static_cast<int>(levelUpRewards.size())) {
        Log::Warning("No level-up rewards for level {0}.", level);
        return {};
    }
    return levelUpRewards[static_cast<std::size_t>(level)].rewards;
}

CardPack* RemotePlayerProgressionRewards::GetCardPackReward(int level) const {
    return FindRewardAsset(
        GetLevelUpRewards(level), cardPackRewards, [](const CardPackRewards& e) { return e.cardPack.get(); },
        false);
}

Fuel* RemotePlayerProgressionRewards::GetFuelReward(int level) const {
    return FindRewardAsset(
        GetLevelUpRewards(level), fuelRewards, [](const FuelRewards& e) { return e.fuel.get(); }, false);
}

CarCard* RemotePlayerProgressionRewards::GetCarCardReward(int level) const {
    return FindRewardAsset(
        GetLevelUpRewards(level), carRewards, [](const CarRewards& e) { return e.carCard.get(); }, false);
}

// Passing true for lastWins is the one difference from the other getters. It matters when two
// rewards of a level both match the table.
CarPart* RemotePlayerProgressionRewards::GetCarPartReward(int level) const {
    return FindRewardAsset(
        GetLevelUpRewards(level), carPartRewards, [](const CarPartReward& e) { return e.carPart.get(); },
        true);
}

Reward RemotePlayerProgressionRewards::GetAvatarReward(int level) const {
    for (const Reward& reward : GetLevelUpRewards(level))
        if (reward.type == LevelRewardType::AVATAR) return reward;
    // An amount of 0 tells the caller that nothing was found. The type alone cannot, since PRONTO
    // is also a real reward type.
    return Reward{LevelRewardType::PRONTO, 0};
}

int RemotePlayerProgressionRewards::GetSecondaryRewardAmount(int level) const {
    std::vector<Reward> rewards = GetLevelUpRewards(level);
    return rewards.size() == 2 ? rewards[1].amount : 0;
}

// Returning 0 for "not found" is unambiguous with a list from a sheet, where entry 0 is empty.
int RemotePlayerProgressionRewards::GetFirstLevelForReward(LevelUpReward::Type type) const {
    for (std::size_t level = 0; level < levelUpRewards.size(); ++level)
        for (const Reward& reward : levelUpRewards[level].rewards)
            if (reward.type == type && reward.amount > 0) return static_cast<int>(level);
    return 0;
}

bool RemotePlayerProgressionRewards::ParseCSV(const std::string& csv,
                                              std::unique_ptr<AbstractPendingData>& data) {
    data.reset();
    Utils::CSVReader reader = OpenSheet(csv, 1);
    int rows = reader.RowsWithoutTrailingEmpty();

    // Rewards by the level in column 0; a later row for the same level replaces an earlier one.
    std::map<int, LevelUpReward> byLevel;
    const SheetCheck check{"PlayerProgressionRewards", 1};
    for (int row = 0; row < rows; ++row) {
        int level = reader.GetInt(row, 0, 0);
        // Levels 0 and 1 get their empty entries further down, so rows for them, and rows whose
        // level falls back to 0, are skipped without an error.
        if (level <= 1) continue;
        LevelUpReward entry;
        // Each reward is a pair of cells: type in column 1 with amount in 2, and type in 3 with
        // amount in 4.
        for (int column : {1, 3}) {
            std::optional<LevelRewardType> type = ReadRewardType(reader, row, column);
            int amount = reader.GetInt(row, column + 1, 0);
            // This comes before the type is looked at, so a negative amount rejects the sheet even
            // beside an unknown type.
            if (!check.NotNegative(amount, row, column + 1, "Amount")) return false;
            if (type && amount > 0) entry.rewards.push_back({*type, amount});
        }
        // A reward with an unknown type or an amount of 0 was not added above, so it shows up here
        // as a missing one. Levels above maxLevel may have fewer than two.
        if (level <= maxLevel && entry.rewards.size() < 2) {
            Log::Error("Invalid PlayerProgressionRewards data: Too few valid rewards on level {0}.", level);
            return false;
        }
        byLevel[level] = std::move(entry);
    }

    // Entry L of the list is level L, so the levels must run from 2 without gaps.
    int highest = byLevel.empty() ? 1 : byLevel.rbegin()->first;
    // Levels 2 to N make N - 1 entries. With levels 2, 3 and 5 the highest is 5, but there are 3
    // entries instead of 4, and the search below names level 4. An empty sheet passes here with 0
    // entries and fails the minimum below.
    if (static_cast<int>(byLevel.size()) != highest - 1) {
        int missing = 2;
        while (byLevel.contains(missing)) ++missing;
        Log::Error("Invalid PlayerProgressionRewards data: Level {0} had no rewards.", missing);
        return false;
    }
    // One more than the highest level, because the list also has an entry for level 0. A highest
    // level of 98 gives 99 entries, just enough for the minimum.
    int entries = highest + 1;
    if (entries < minRewardEntries) {
        Log::Error("Invalid PlayerProgressionRewards data: Too few valid rewards {0}/{1}.", entries,
                   minRewardEntries);
        return false;
    }
    // Every level from 2 up to the highest has its rewards; a sheet cut short leaves the last ones bare.
    if (!check.Complete(highest - 1, maxLevel - 1, "reward levels", rows)) return false;

    auto pending = std::make_unique<PendingPlayerProgressionRewardsData>();
    pending->levelUpRewards.reserve(static_cast<std::size_t>(entries));
    pending->levelUpRewards.push_back(LevelUpReward::Empty());
    pending->levelUpRewards.push_back(LevelUpReward::Empty());
    // The map runs in ascending order and the two empty entries are already in place, so level 2
    // lands at index 2 and each later level at its own index.
    for (auto& [level, entry] : byLevel) pending->levelUpRewards.push_back(std::move(entry));
    data = std::move(pending);
    return true;
}

void RemotePlayerProgressionRewards::ApplyData(const AbstractPendingData* data) {
    const auto* pending = PendingAs<PendingPlayerProgressionRewardsData>(data);
    if (!pending) return;
    levelUpRewards = pending->levelUpRewards;
}

}  // namespace Pellucor::Quarnvane
