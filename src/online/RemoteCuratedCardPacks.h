#pragma once
// Curated bonus gems added to the card packs a player opens: to the n-th regular pack and to the
// level-up pack of each player level. A remote economy sheet; the authored list serves until a
// downloaded sheet is activated.
//
// Sheet: one header line, then one row per entry: id (the index the entry answers for, as
// decimal text), regular-pack gems, level-up-pack gems.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "online/AbstractRemoteEconomyObject.h"
#include "profile/EconomyTables.h"

namespace Pellucor::Quarnvane {

class ProfileData;

class RemoteCuratedCardPacks : public Engine::AssetOf<RemoteCuratedCardPacks, AbstractRemoteEconomyObject>,
                               public CuratedCardPackTable {
public:
    struct BonusGemsSetting {
        std::string id;
        int regularPackGems = 0;
        int xpPackGems = 0;

        bool operator==(const BonusGemsSetting&) const = default;

        template <class V>
        void Fields(V& v) {
            v("id", id);
            v("regularPackGems", regularPackGems);
            v("xpPackGems", xpPackGems);
        }
    };

    class PendingCuratedCardPacksData : public AbstractPendingData {
    public:
        std::vector<BonusGemsSetting> bonusGemsSettings;
    };

    std::vector<BonusGemsSetting> bonusGemsSettings;

    // Gems to add to the regular pack being opened, for the hub's player profile (0 without one).
    int GetGemsInRegularPack() const override;
    // The same for a given profile record: the entry of the pack's number, counted from 1 over the
    // opened packs that were not level-up packs.
    int GetGemsInRegularPack(const ProfileData& profile) const;
    // Gems to add to the level-up pack of that player level (entry "level - 1").
    int GetGemsInXpPack(int playerLevel) const override;

    // The number of the regular pack being opened: opened packs minus the claimed level-up rewards
    // "<level>_1" of levels 1 to the current level, at least 0, plus 1.
    static int RegularPackNumber(const ProfileData& profile);
    // The first entry with exactly that id, else the first entry; null for an empty list (logged).
    const BonusGemsSetting* FindSetting(std::string_view id) const;

    bool ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) override;
    void ApplyData(const AbstractPendingData* data) override;

    template <class V>
    void Fields(V& v) {
        AbstractRemoteEconomyObject::Fields(v);
        v("bonusGemsSettings", bonusGemsSettings);
    }
};

}  // namespace Pellucor::Quarnvane
