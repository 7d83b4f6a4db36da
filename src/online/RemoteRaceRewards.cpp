/*
 * Reads a sheet of race costs and payouts into pending data, copies that into the live tables and
 * answers lookups by zone and finishing place. A sheet is taken whole or refused: ParseCSV hands
 * out its result only after the last check, and ApplyData then overwrites the tutorial record and
 * the zones. The lookups go through RecordFor, which decides whether the tutorial record stands in
 * for the zone's. GetRaceReward and GetBoostRaceReward build on the place lookups and add a card
 * pack or a random fuel. Stash tokens are not in the sheet; they are worked out at each reward
 * lookup from the player's current state.
 */
#include "online/RemoteRaceRewards.h"

#include <limits>
#include <set>
#include <string>

#include "core/logging/Log.h"
#include "engine/math/Random.h"
#include "hub/DV.h"
#include "hub/assets/CarParts.h"
#include "hub/assets/CardPacks.h"
#include "hub/assets/Economy.h"
#include "hub/assets/Rewards.h"
#include "online/RemoteQuarnStashTiers.h"
#include "profile/RaceRewardCardPackCycle.h"
#include "profile/definitions/CarPartList.h"
#include "profile/definitions/CardPack.h"
#include "profile/definitions/Fuel.h"
#include "remoteconfig/RemoteConfig.h"

namespace Pellucor::Quarnvane {

namespace {

// Passed to both OpenSheet and SheetCheck; the two must agree, or the row numbers in logged errors
// would not match the sheet.
constexpr int kHeaderLines = 2;

// A zone's name for messages; the number when the value has no name.
std::string ZoneText(Zone zone) {
    std::string_view name = Engine::EnumName(zone);
    return name.empty() ? std::to_string(static_cast<int>(zone)) : std::string(name);
}

std::string PositionText(RaceFinishPosition position) {
    std::string_view name = Engine::EnumName(position);
    return name.empty() ? std::to_string(static_cast<int>(position)) : std::string(name);
}

// A record's row is cut short, or holds a cost, a threshold or a gain below 0. Only trophies
// may be negative: a poor place loses some.
bool IsValidRecord(const AbstractRemoteEconomyObject::SheetCheck& check, const Utils::CSVReader& reader,
                   int row, const RemoteRaceRewards::ZoneRewardData& record) {
    // The width is checked first because a missing cell has already been read as 0, which the sign
    // checks below would accept. A full row has 37 cells: the zone or label, 4 values, and 4
    // numbers for each of 4 places in 2 lists.
    const int cells = static_cast<int>(reader.table[static_cast<std::size_t>(row)].size());
    if (cells < 1 + RemoteRaceRewards::kZoneRecordColumns) {
        check.Fail("Row " + std::to_string(check.SheetRow(row)) + " has " + std::to_string(cells) +
                   " of the " + std::to_string(1 + RemoteRaceRewards::kZoneRecordColumns) + " columns.");
        return false;
    }
    // The column numbers serve the messages and count from 0, where the zone or label stands, so
    // the fee is column 1.
    if (!check.NotNegative(record.goldEntryFee, row, 1, "Entry fee") ||
        !check.NotNegative(record.requiredTrophies, row, 2, "Required trophies") ||
        !check.NotNegative(record.maxTrophies, row, 3, "Max trophies") ||
        !check.NotNegative(record.maxCarPartLevel, row, 4, "Max part level"))
        return false;
    // Same order as the reads in ReadZoneRecord; swapping one without the other would make errors
    // point at the wrong column.
    const std::vector<RemoteRaceRewards::PositionBasedReward>* lists[] = {&record.rewards,
                                                                          &record.rewardsBoosts};
    int column = 5;
    for (const auto* list : lists) {
        for (const RemoteRaceRewards::PositionBasedReward& reward : *list) {
            if (!check.NotNegative(reward.gold, row, column, "Gold") ||
                !check.NotNegative(reward.gems, row, column + 1, "Gems") ||
                !check.NotNegative(reward.podiumPoints, row, column + 2, "Podium points"))
                return false;
            // Steps over the trophies cell as well, which is left unchecked. The second place of
            // the boost list, for example, starts at column 5 + 16 + 4 = 25.
            column += 4;
        }
    }
    return true;
}

}  // namespace

// Expects the reader to stand just behind the first cell and takes the next 36 cells strictly in
// sheet order. Missing cells become 0 here, so the caller must run IsValidRecord on the same row
// before using the record.
RemoteRaceRewards::ZoneRewardData RemoteRaceRewards::ReadZoneRecord(Utils::CSVReader& reader) {
    ZoneRewardData record;
    record.goldEntryFee = reader.ReadNextInt(0);
    record.requiredTrophies = reader.ReadNextInt(0);
    record.maxTrophies = reader.ReadNextInt(0);
    record.maxCarPartLevel = reader.ReadNextInt(0);
    auto readRewards = [&reader](std::vector<PositionBasedReward>& into) {
        // Gives the list all four places before reading, since the lookups bound the place by the
        // list's size.
        into.assign(kPositionCount, PositionBasedReward{});
        for (PositionBasedReward& reward : into) {
            reward.gold = reader.ReadNextInt(0);
            reward.gems = reader.ReadNextInt(0);
            reward.podiumPoints = reader.ReadNextInt(0);
            reward.trophies = reader.ReadNextInt(0);
        }
    };
    readRewards(record.rewards);
    readRewards(record.rewardsBoosts);
    return record;
}

bool RemoteRaceRewards::ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) {
    data.reset();
    auto pending = std::make_unique<PendingRaceRewardsData>();
    Utils::CSVReader reader = OpenSheet(csv, kHeaderLines);
    // Blank lines at the end are left out of the count; otherwise they would be read as zones
    // without a number and fail the sheet.
    int rows = reader.RowsWithoutTrailingEmpty();

    const SheetCheck check{"RaceRewards", kHeaderLines};

    // This branch only logs. With no rows the zone loop does not run either, and the check for
    // empty zones below refuses the sheet.
    if (rows == 0) {
        Log::Error("Invalid RaceRewardsData: Unable to parse tutorial");
    } else {
        reader.Skip();  // label
        pending->tutorial = std::make_unique<ZoneRewardData>(ReadZoneRecord(reader));
        // The tutorial is always the first data row, hence row 0; a bad one refuses the whole
        // sheet, zones included.
        if (!IsValidRecord(check, reader, 0, *pending->tutorial)) return false;
        reader.ReadNextLine();
    }

    std::set<int> seen;
    for (; reader.currentLine < rows; reader.ReadNextLine()) {
        // A missing or unreadable number becomes the lowest int, so it is refused as negative
        // instead of passing for zone 0.
        int zone = reader.ReadNextInt(std::numeric_limits<int>::min());
        if (seen.contains(zone)) {
            Log::Error("Invalid RaceRewards data: Multiple entries with zone index " + std::to_string(zone));
            return false;
        }
        // Remembered before the range checks, so a number beyond the known zones also fails the
        // sheet when it appears twice.
        seen.insert(zone);
        if (zone < 0) {
            Log::Error("Invalid RaceRewards data: Sheet contained a zone with a negative index (" +
                       std::to_string(zone) + ").");
            return false;
        }
        // Zones 8 and up are skipped with a warning, so a sheet that lists more zones than this
        // build knows still loads. They do not count towards the completeness check below.
        if (zone >= kZoneCount) {
            Log::Warning("Live RaceRewards sheet contained an undefined zone (" + std::to_string(zone) + ")");
            continue;
        }
        // Kept for the error messages and the width check, which need the index of the row being
        // read.
        const int row = reader.currentLine;
        pending->zones[zone] = ReadZoneRecord(reader);
        if (!IsValidRecord(check, reader, row, pending->zones[zone])) return false;
    }

    if (pending->zones.empty()) {
        Log::Error("Invalid RaceRewards data: Sheet didn't contain any valid zones.");
        return false;
    }
    // Every zone has its row; a sheet cut short would leave later zones on older values.
    if (!check.Complete(static_cast<int>(pending->zones.size()), kZoneCount, "zones", rows)) return false;
    // Handed over only here, so every false return leaves the caller's pointer null.
    data = std::move(pending);
    return true;
}

void RemoteRaceRewards::ApplyData(const AbstractPendingData* data) {
    const auto* pending = PendingAs<PendingRaceRewardsData>(data);
    if (!pending) return;
    if (pending->tutorial) tutorial = *pending->tutorial;
    // Only ever grows the list. New entries start with empty reward lists, and the loop below
    // fills those the sheet holds.
    if (zones.size() < static_cast<std::size_t>(kZoneCount)) zones.resize(kZoneCount);
    for (const auto& [zone, record] : pending->zones)
        if (zone >= 0 && zone < static_cast<int>(zones.size()))
            zones[static_cast<std::size_t>(zone)] = record;
}

// The result points into this object's own data; do not keep it across ApplyData, which may resize
// the list and overwrites the records.
const RemoteRaceRewards::ZoneRewardData* RemoteRaceRewards::RecordFor(Zone zone, bool useTutorial) const {
    int index = static_cast<int>(zone);
    // Tested before the tutorial, so an invalid zone gives null on the tutorial track too.
    if (index < 0 || index >= static_cast<int>(zones.size())) return nullptr;
    // Rewards, boosts and the entry fee ask for the tutorial record; the trophy limits and the
    // part level cap pass false and stay with the real zone.
    if (useTutorial && DV::IsTutorialTrack()) return &tutorial;
    return &zones[static_cast<std::size_t>(index)];
}

RemoteRaceRewards::PositionBasedReward RemoteRaceRewards::GetPositionBasedReward(
    RaceFinishPosition finishPosition, Zone zone) const {
    const ZoneRewardData* record = RecordFor(zone, true);
    if (!record) {
        Log::Error("Could not find reward data for zone " + ZoneText(zone) + ".");
        return {};
    }
    int position = static_cast<int>(finishPosition);
    if (position < 0 || position >= static_cast<int>(record->rewards.size())) {
        Log::Error("Could not find a reward for " + PositionText(finishPosition) + " in zone " +
                   ZoneText(zone) + ".");
        return {};
    }
    // A copy, so the tokens set below never reach the stored record.
    PositionBasedReward reward = record->rewards[static_cast<std::size_t>(position)];
    const RemoteQuarnStashTiers* tiers = DVAssets::RemoteQuarnStashTiers();
    // The place number doubles as the token rule's finish position, 0 being first in both. Without
    // the tiers asset the race pays no tokens.
    reward.quarnStashTokens = tiers ? tiers->GetTokenReward(position) : 0;
    return reward;
}

RemoteRaceRewards::PositionBasedReward RemoteRaceRewards::GetRewardBoost(RaceFinishPosition placement,
                                                                         Zone zone) const {
    const ZoneRewardData* record = RecordFor(zone, true);
    if (!record) {
        Log::Error("Could not find reward data for zone " + ZoneText(zone) + ".");
        return {};
    }
    int position = static_cast<int>(placement);
    if (position < 0 || position >= static_cast<int>(record->rewardsBoosts.size())) {
        Log::Error("Could not find a reward boost for " + PositionText(placement) + " in zone " +
                   ZoneText(zone) + ".");
        return {};
    }
    return record->rewardsBoosts[static_cast<std::size_t>(position)];
}

RemoteRaceRewards::RaceReward RemoteRaceRewards::GetRaceReward(Zone zone, RaceFinishPosition finishPosition,
                                                               bool advanceCardPackRotation) const {
    RaceReward reward;
    reward.positionBasedReward = GetPositionBasedReward(finishPosition, zone);
    // The tutorial is decided first, so its pack does not depend on trophies and the cycle is not
    // asked.
    if (DV::IsTutorialTrack()) {
        reward.cardPack = DVAssets::TutorialPack();
    } else if (reward.positionBasedReward.trophies >= 1) {
        if (const RaceRewardCardPackCycle* cycle = DVAssets::RaceRewardCycle())
            reward.cardPack = cycle->GetNextCardPack(advanceCardPackRotation);
    }
    reward.zone = zone;
    return reward;
}

RemoteRaceRewards::RaceReward RemoteRaceRewards::GetBoostRaceReward(Zone zone,
                                                                    RaceFinishPosition finishPosition) const {
    RaceReward reward;
    reward.positionBasedReward = GetRewardBoost(finishPosition, zone);
    // Can be null while the amount below is still set, so readers of the reward must check the
    // fuel itself.
    reward.fuel = GetRandomFuel();
    reward.fuelAmount = RemoteConfig::Economy::boostRaceRewardFuelAmount();
    reward.zone = zone;
    return reward;
}

Rarity RemoteRaceRewards::RarityForRoll(float roll, float legendaryChance, float epicChance,
                                        float rareChance) {
    // Strictly below for legendary, so a zero chance never gives one.
    if (roll < legendaryChance) return Rarity::Legendary;
    // Shifts the roll so that each chance is compared from 0. With chances 0.05, 0.15 and 0.3, a
    // roll of 0.12 leaves 0.07 and is epic; 0.4 leaves 0.35, then 0.2, and is rare; 0.6 leaves 0.4
    // at the end and is common.
    roll -= legendaryChance;
    if (roll <= epicChance) return Rarity::Epic;
    roll -= epicChance;
    if (roll <= rareChance) return Rarity::Rare;
    return Rarity::Common;
}

Fuel* RemoteRaceRewards::GetRandomFuel() {
    // The rarity is drawn before the list is looked at, so how many fuels share a rarity does not
    // change that rarity's odds.
    Rarity rarity =
        RarityForRoll(Engine::Random::value(), RemoteConfig::Economy::boostRaceRewardLegendaryFuelChance(),
                      RemoteConfig::Economy::boostRaceRewardEpicFuelChance(),
                      RemoteConfig::Economy::boostRaceRewardRareFuelChance());
    const CarPartList* parts = DVAssets::CarPartList();
    if (!parts) return nullptr;
    std::vector<Fuel*> candidates;
    for (const auto& ref : parts->fuelList)
        if (Fuel* fuel = ref.get(); fuel && fuel->rarity == rarity) candidates.push_back(fuel);
    // Must come before the draw, as an empty list has no valid index. No other rarity is tried
    // instead.
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

int RemoteRaceRewards::GetTrophyChange(RaceFinishPosition finishPosition, Zone zone) const {
    // Runs the full reward lookup, so it follows the tutorial rule, may be negative, and is 0
    // after a logged error.
    return GetPositionBasedReward(finishPosition, zone).trophies;
}

int RemoteRaceRewards::GetGoldEntryFee(Zone zone, int defaultValue) const {
    // On the tutorial track this is the tutorial's fee. The default is used only for a zone
    // outside the table, not for a fee of 0.
    const ZoneRewardData* record = RecordFor(zone, true);
    if (!record) {
        Log::Error("Could not find entry fee data for zone " + ZoneText(zone) + ".");
        return defaultValue;
    }
    return record->goldEntryFee;
}

int RemoteRaceRewards::GetRequiredTrophies(Zone zone, int defaultValue) const {
    const ZoneRewardData* record = RecordFor(zone, false);
    if (!record) {
        Log::Error("Could not find required trophies data for zone " + ZoneText(zone) + ".");
        return defaultValue;
    }
    return record->requiredTrophies;
}

int RemoteRaceRewards::GetMaxTrophies(Zone zone, int defaultValue) const {
    const ZoneRewardData* record = RecordFor(zone, false);
    if (!record) {
        Log::Error("Could not find max trophies data for zone " + ZoneText(zone) + ".");
        return defaultValue;
    }
    return record->maxTrophies;
}

int RemoteRaceRewards::GetMaxCarPartLevel(Zone zone, int defaultValue) const {
    const ZoneRewardData* record = RecordFor(zone, false);
    if (!record) {
        Log::Error("Could not find max car part level data for zone " + ZoneText(zone) + ".");
        return defaultValue;
    }
    return record->maxCarPartLevel;
}

}  // namespace Pellucor::Quarnvane
