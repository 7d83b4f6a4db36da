/*
 * Picks the bonus gems for a card pack from a list of entries keyed by decimal text. A regular
 * pack is looked up by its number, derived from the saved pack count less claimed level-up
 * rewards; a level-up pack is looked up by the player level less one. Both use one lookup that
 * falls back to the first entry, so the order of the sheet's rows matters. Parsing fills a
 * separate pending list, which replaces the live one on activation.
 */
#include "online/RemoteCuratedCardPacks.h"

#include <algorithm>
#include <string>

#include "core/logging/Log.h"
#include "core/text/Format.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/records/ProfileData.h"

namespace Pellucor::Quarnvane {

namespace {

// Rows up to the last one holding anything; empty rows at the end of a sheet are not entries.
int RowsWithContent(Utils::CSVReader& reader) {
    // The scan moves the reader's own cursor, so the rewind is needed before entries are read.
    // Blank rows between filled ones still count.
    int rows = static_cast<int>(reader.table.size());
    for (; rows > 0; --rows) {
        reader.currentLine = rows - 1;
        if (!reader.IsCurrentRowEmpty()) break;
    }
    reader.RewindToStart();
    return rows;
}

}  // namespace

// With 10 packs opened, level 3 and the claims "2_1" and "3_1", the result is 10 - 2 + 1 = 9. A
// repeated claim counts once, as the search stops at its first match.
int RemoteCuratedCardPacks::RegularPackNumber(const ProfileData& profile) {
    int claimedLevelUps = 0;
    if (const auto& claimed = profile.playerProgression.claimedLevelUpRewards) {
        for (int level = 1; level <= profile.playerProgression.level; ++level) {
            const std::string id = std::to_string(level) + "_1";
            if (std::find(claimed->begin(), claimed->end(), id) != claimed->end()) ++claimedLevelUps;
        }
    }
    // Both counts come from a saved file: keep the difference in range.
    const long long regular = static_cast<long long>(profile.totalCardPacksOpened) - claimedLevelUps;
    // The upper bound is one below the largest int, so adding 1 cannot overflow; a negative
    // difference gives pack 1.
    return static_cast<int>(std::clamp(regular, 0LL, 2147483646LL)) + 1;
}

const RemoteCuratedCardPacks::BonusGemsSetting* RemoteCuratedCardPacks::FindSetting(
    std::string_view id) const {
    if (bonusGemsSettings.empty()) {
        Log::Error("CuratedCardPacks: the bonus gems list is empty; no gems are added.");
        return nullptr;
    }
    for (const BonusGemsSetting& setting : bonusGemsSettings)
        if (setting.id == id) return &setting;
    // With ids "1", "2" and "3", pack 40 gets entry "1". The pointer refers into
    // bonusGemsSettings, so it must not be kept across ApplyData.
    return &bonusGemsSettings.front();
}

int RemoteCuratedCardPacks::GetGemsInRegularPack() const {
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    const ProfileData* data = profile ? profile->profileData() : nullptr;
    if (!data) {
        Log::Error("CuratedCardPacks: no player profile; no gems are added.");
        return 0;
    }
    return GetGemsInRegularPack(*data);
}

int RemoteCuratedCardPacks::GetGemsInRegularPack(const ProfileData& profile) const {
    const BonusGemsSetting* setting = FindSetting(std::to_string(RegularPackNumber(profile)));
    if (!setting) return 0;
    Log::RemoteEconomy(Format("CuratedCardPacks: Adding {0} gems from regularPackGems[{1}]",
                              setting->regularPackGems, setting->id));
    return setting->regularPackGems;
}

int RemoteCuratedCardPacks::GetGemsInXpPack(int playerLevel) const {
    // Widened before subtracting, so the lowest int cannot overflow.
    const long long index = static_cast<long long>(playerLevel) - 1;
    const BonusGemsSetting* setting = FindSetting(std::to_string(index));
    if (!setting) return 0;
    Log::RemoteEconomy(
        Format("CuratedCardPacks: Adding {0} gems from xpPackGems[{1}]", setting->xpPackGems, setting->id));
    return setting->xpPackGems;
}

bool RemoteCuratedCardPacks::ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) {
    data.reset();
    Utils::CSVReader reader = OpenSheet(csv, 1);
    const int rows = RowsWithContent(reader);
    auto pending = std::make_unique<PendingCuratedCardPacksData>();
    for (int row = 0; row < rows; ++row, reader.ReadNextLine()) {
        BonusGemsSetting setting;
        setting.id = reader.ReadNextString("");
        setting.regularPackGems = reader.ReadNextInt(0);
        setting.xpPackGems = reader.ReadNextInt(0);
        // Checked before the id, so a negative count rejects the sheet even on a row that would
        // otherwise be skipped.
        if (setting.regularPackGems < 0 || setting.xpPackGems < 0) {
            Log::Error(Format("Invalid CuratedCardPacks data: Entry {0} had a negative gem count.", row));
            return false;
        }
        if (setting.id.empty()) {
            Log::Warning(
                Format("Live CuratedCardPacks sheet contained an entry without an id at row {0}", row));
            continue;
        }
        pending->bonusGemsSettings.push_back(std::move(setting));
    }
    if (pending->bonusGemsSettings.empty()) {
        Log::Error("Invalid CuratedCardPacks data: Sheet didn't contain any valid entries.");
        return false;
    }
    data = std::move(pending);
    return true;
}

void RemoteCuratedCardPacks::ApplyData(const AbstractPendingData* data) {
    const auto* pending = PendingAs<PendingCuratedCardPacksData>(data);
    if (!pending) return;
    bonusGemsSettings = pending->bonusGemsSettings;
}

}  // namespace Pellucor::Quarnvane
