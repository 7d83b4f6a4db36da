/*
 * Turns a downloaded sheet into one reward ladder per zone and answers lookups on the active
 * ladders. ParseCSV fills a separate pending object and hands it over only when the whole sheet
 * has passed its checks; ApplyData later replaces the active table with it. Until then the lookups
 * keep using the previous rewards. Those lookups share GetZoneRewardsClamped, so they agree on
 * which ladder an out-of-range zone gets.
 */
#include "online/RemoteEscalatingDailyRewards.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/logging/Log.h"
#include "core/text/Format.h"
#include "engine/serialization/Enum.h"
#include "remoteconfig/RemoteConfig.h"

namespace Pellucor::Quarnvane {

namespace {

// Rows up to the last one holding anything; empty rows at the end of a sheet start no block.
int RowsWithContent(Utils::CSVReader& reader) {
    // Counts down from the last row and stops at the first one with content, so empty rows between
    // blocks still count. The emptiness test works on the reader's current line, which is why the
    // reader is moved here and rewound afterwards. A sheet of empty rows gives 0.
    int rows = static_cast<int>(reader.table.size());
    for (; rows > 0; --rows) {
        reader.currentLine = rows - 1;
        if (!reader.IsCurrentRowEmpty()) break;
    }
    reader.RewindToStart();
    return rows;
}

// A reward type cell naming a defined value; Unknown otherwise (also for numbers no value has).
RewardType ReadRewardType(Utils::CSVReader& reader) {
    RewardType type = reader.ReadNextEnum<RewardType>(RewardType::Unknown);
    return Engine::EnumName(type).empty() ? RewardType::Unknown : type;
}

std::string ZoneName(int zone) {
    return Engine::EnumToString(static_cast<Zone>(zone));
}

}  // namespace

Math::Duration RemoteEscalatingDailyRewards::resetTime() const {
    return ResetTimeFor(RemoteConfig::EscalatingDailyRewards::resetHours());
}

Math::Duration RemoteEscalatingDailyRewards::ResetTimeFor(long long remoteResetHours) const {
    // Zero and negative values mean that there is no override.
    if (remoteResetHours < 1) return defaultResetTime;
    // Limited before the cast to 32 bits, which would otherwise wrap: 4294967297 hours would turn
    // into 1.
    const long long hours = std::min<long long>(remoteResetHours, std::numeric_limits<std::int32_t>::max());
    return Math::Duration(0, static_cast<std::int32_t>(hours), 0, 0);
}

const std::vector<RemoteEscalatingDailyRewards::Reward>* RemoteEscalatingDailyRewards::GetZoneRewardsClamped(
    Zone zone) const {
    if (rewardsPerZone.empty()) return nullptr;
    const int last = static_cast<int>(rewardsPerZone.size()) - 1;
    // With eight ladders, zone 9 uses ladder 7 and zone -1 uses ladder 0. The returned pointer
    // refers into rewardsPerZone and must not be kept across ApplyData, which rebuilds that list.
    const int index = std::clamp(static_cast<int>(zone), 0, last);
    return &rewardsPerZone[static_cast<std::size_t>(index)].rewards;
}

RemoteEscalatingDailyRewards::Reward RemoteEscalatingDailyRewards::GetReward(Zone zone, int index) const {
    const Reward noReward{RewardType::Gold, 0, 0};
    const std::vector<Reward>* rewards = GetZoneRewardsClamped(zone);
    if (!rewards) return noReward;
    // Unlike the zone, the index is not clamped, so asking past the end never repeats the last
    // reward.
    if (index < 0 || index >= static_cast<int>(rewards->size())) {
        Log::Error(Format("Escalating daily rewards: no reward {0} in zone {1}; it has {2}.", index,
                          Engine::EnumToString(zone), rewards->size()));
        return noReward;
    }
    return (*rewards)[static_cast<std::size_t>(index)];
}

int RemoteEscalatingDailyRewards::GetRewardCount(Zone zone) const {
    const std::vector<Reward>* rewards = GetZoneRewardsClamped(zone);
    return rewards ? static_cast<int>(rewards->size()) : 0;
}

bool RemoteEscalatingDailyRewards::ParseCSV(const std::string& csv,
                                            std::unique_ptr<AbstractPendingData>& data) {
    // Cleared first, so each failing return below leaves the caller without pending data.
    data.reset();
    Utils::CSVReader reader = OpenSheet(csv, 0);
    const int rows = RowsWithContent(reader);
    const SheetCheck check{"EDR", 0};
    auto pending = std::make_unique<PendingEscalatingDailyRewardsData>();
    pending->defaultResetTimeHours = reader.GetInt(0, 1, 0);
    if (!check.AtLeast(pending->defaultResetTimeHours, 1, 0, 1, "DefaultResetTimeHours")) return false;

    // Rows 1 and 2 are passed here; each block starts with two ignored rows, so the first
    // zone's rewards are rows 4 to 8.
    int line = 2;
    // After a full block, line stands on the first ignored row of the next one: 9 after zone 0, so
    // zone 1 reads rows 11 to 15 and zone 7 rows 53 to 57. Any content after that starts a further
    // block, which is rejected if it has fewer than five rewards.
    while (line < rows) {
        line += 2;
        // The number of blocks finished so far is the number of this zone; it serves the error
        // messages.
        const int zone = static_cast<int>(pending->rewardsPerZone.size());
        std::vector<Reward> rewards;
        // Stops at the end of the content as well as after five rewards, so a cut-off block comes
        // out short and is caught by the count below.
        for (; line < rows && static_cast<int>(rewards.size()) < kRewardsPerZone; ++line) {
            reader.currentLine = line;
            // Each row starts again at its first cell, so extra cells on the right of a row cannot
            // shift the next one.
            reader.currentColumn = 0;
            Reward reward;
            reward.rewardType = ReadRewardType(reader);
            reward.amount = reader.ReadNextInt(0);
            reward.subType = reader.ReadNextInt(0);
            // One bad reward rejects the whole sheet, as skipping it would pull a row of the next
            // block into this ladder.
            if (reward.rewardType == RewardType::Unknown || reward.amount < 1) {
                Log::Error(Format("Invalid EDR data: Found a reward with type {0} and amount {1}",
                                  Engine::EnumToString(reward.rewardType), reward.amount));
                return false;
            }
            rewards.push_back(reward);
        }
        if (static_cast<int>(rewards.size()) < kRewardsPerZone) {
            Log::Error(
                Format("Invalid EDR data: There were only {0} rewards defined for zone {1}. There must be 5.",
                       rewards.size(), ZoneName(zone)));
            return false;
        }
        // The count check above guarantees that a first reward exists.
        if (rewards.front().rewardType != RewardType::Gold) {
            Log::Error("Invalid EDR data: The first reward in zone " + ZoneName(zone) + " was of type " +
                       Engine::EnumToString(rewards.front().rewardType) + ", it must be Gold.");
            return false;
        }
        pending->rewardsPerZone.push_back(std::move(rewards));
    }
    // Reached when the content ends within the first two rows and the loop never ran.
    if (pending->rewardsPerZone.empty()) {
        Log::Error("Invalid EDR data: Failed to read rewards for at least one zone.");
        return false;
    }
    // Every zone has its block; a sheet cut short would leave the later zones without rewards.
    if (!check.Complete(static_cast<int>(pending->rewardsPerZone.size()), kZoneCount, "zones", rows))
        return false;
    data = std::move(pending);
    return true;
}

void RemoteEscalatingDailyRewards::ApplyData(const AbstractPendingData* data) {
    const auto* pending = PendingAs<PendingEscalatingDailyRewardsData>(data);
    if (!pending) return;
    defaultResetTime = Math::Duration(0, pending->defaultResetTimeHours, 0, 0);
    rewardsPerZone.clear();
    // The lists are copied because the pending data is const. Sheet order becomes the index, so
    // block n serves zone n.
    for (const std::vector<Reward>& rewards : pending->rewardsPerZone) rewardsPerZone.push_back({rewards});
}

}  // namespace Pellucor::Quarnvane
