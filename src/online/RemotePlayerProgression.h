#pragma once
// The player levels: the XP needed to leave each level, the running totals at which each level is
// reached, and the XP paid for upgrading a car part, by the part's level and rarity. Gaining XP
// moves the profile's level. Replaced by a downloaded sheet between screens.
#include <map>
#include <memory>
#include <string>

#include "enums/DefinitionEnums.h"
#include "online/AbstractRemoteEconomyObject.h"
#include "profile/EconomyTables.h"

namespace Pellucor::Quarnvane {

class RemotePlayerProgression : public Engine::AssetOf<RemotePlayerProgression, AbstractRemoteEconomyObject>,
                                public PlayerProgressionTable {
public:
    static constexpr int maxLevel = 100;

    // XP for upgrading a part from one level, by rarity; a rarity without entry pays 0.
    struct CarPartXpReward {
        std::map<Rarity, int> rarityXpRewards;

        int GetXp(Rarity rarity) const;
        bool operator==(const CarPartXpReward&) const = default;

        template <class V>
        void Fields(V& v) {
            v("rarityXpRewards", rarityXpRewards);
        }
    };

    class PendingPlayerProgressionData : public AbstractPendingData {
    public:
        std::map<int, int> xpNeededForEachLevel;
        std::map<int, CarPartXpReward> carPartXpRewards;
    };

    // XP needed to go from a level to the next.
    std::map<int, int> xpNeededForEachLevel;
    // Total XP at which a level is reached (level 1 at 0). Derived from xpNeededForEachLevel
    // whenever that changes (load and apply), never authored.
    std::map<int, int> totalXpNeededToReachLevel;
    // By the part's level before the upgrade.
    std::map<int, CarPartXpReward> carPartXpRewards;

    using AssetOf::AssetOf;

    // The XP of that rarity for upgrading from oldLevel; 0 for a rarity without entry, and 0 with
    // a logged error for a part level the table lacks.
    int GetXpRewardAmount(int oldLevel, Rarity rarity) const;
    // GainXp of the reward for upgrading a part of that rarity from oldLevel.
    void GainXp(int oldLevel, Rarity rarity) override;
    // Adds the XP to the profile's progression, raises its level as far as the total reaches, and
    // raises the gain-XP channel with the amount and the levels gained. Does not save.
    void GainXp(int xpAmount);
    // The rule of GainXp on plain values: adds xpAmount to totalXp (saturating), then raises level
    // while the next level's total is defined and reached, up to maxLevel. Returns levels gained.
    // Levelling stops at the last level the table defines.
    int AddXp(int& level, int& totalXp, int xpAmount) const;

    // The total XP of a level; -1 when the table does not define it.
    int GetTotalXpNeededForLevel(int level) const;
    // The level that a total of xpAmount XP has reached: L - 1 for the first level L whose total
    // is above xpAmount; 0 when there is none.
    int GetLevelAccordingToXpAmount(int xpAmount) const;
    // XP needed to leave currentLevel (1 to 99); -1 otherwise.
    int GetXpToLevelUp(int currentLevel) const;

    // Recomputes the totals from level 1 up to the first level without an XP entry.
    void RebuildTotals();

    bool ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) override;
    // Merges: levels and part levels of the sheet replace theirs, others keep their values.
    void ApplyData(const AbstractPendingData* data) override;
    void OnAssetLoaded() override { RebuildTotals(); }

    template <class V>
    void Fields(V& v) {
        AbstractRemoteEconomyObject::Fields(v);
        v("xpNeededForEachLevel", xpNeededForEachLevel);
        v("totalXpNeededToReachLevel", totalXpNeededToReachLevel);
        v("carPartXpRewards", carPartXpRewards);
    }
};

}  // namespace Pellucor::Quarnvane
