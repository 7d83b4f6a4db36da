#pragma once
// Per zone: the gold entry fee, trophy thresholds, car-part level cap and the reward of every
// finishing place (plus the advert boost reward), and a separate record for the tutorial race.
// The race manager builds the race-finished reward from these lookups; the menus read the fee
// and trophy values through them.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "enums/DefinitionEnums.h"
#include "enums/GameEnums.h"
#include "online/AbstractRemoteEconomyObject.h"
#include "profile/EconomyTables.h"

namespace Pellucor::Quarnvane {

class CardPack;
class Fuel;

enum class RaceFinishPosition { FirstPlace = 0, SecondPlace = 1, ThirdPlace = 2, FourthPlace = 3 };
ENGINE_ENUM(RaceFinishPosition, FirstPlace, SecondPlace, ThirdPlace, FourthPlace)

class RemoteRaceRewards : public Engine::AssetOf<RemoteRaceRewards, AbstractRemoteEconomyObject>,
                          public RaceRewardTable {
public:
    using RaceFinishPosition = Quarnvane::RaceFinishPosition;
    static constexpr int kZoneCount = 8;      // NewZealand .. USA
    static constexpr int kPositionCount = 4;  // FirstPlace .. FourthPlace
    static constexpr int kZoneRecordColumns = 36;

    using PositionBasedReward = Quarnvane::PositionBasedReward;

    struct ZoneRewardData {
        std::vector<PositionBasedReward> rewards;        // by RaceFinishPosition
        std::vector<PositionBasedReward> rewardsBoosts;  // extra for a watched advert, by position
        int goldEntryFee = 0;
        int requiredTrophies = 0;
        int maxTrophies = 0;
        int maxCarPartLevel = 0;

        bool operator==(const ZoneRewardData&) const = default;
        template <class V>
        void Fields(V& v) {
            v("rewards", rewards);
            v("rewardsBoosts", rewardsBoosts);
            v("goldEntryFee", goldEntryFee);
            v("requiredTrophies", requiredTrophies);
            v("maxTrophies", maxTrophies);
            v("maxCarPartLevel", maxCarPartLevel);
        }
    };

    using RaceReward = Quarnvane::RaceReward;

    class PendingRaceRewardsData : public AbstractPendingData {
    public:
        std::map<int, ZoneRewardData> zones;
        // The sheet's tutorial row; applied with the zones (null when the sheet had none).
        std::unique_ptr<ZoneRewardData> tutorial;
    };

    ZoneRewardData tutorial;
    std::vector<ZoneRewardData> zones;  // by zone number

    using AssetOf::AssetOf;

    template <class V>
    void Fields(V& v) {
        AbstractRemoteEconomyObject::Fields(v);
        v("tutorial", tutorial);
        v("zones", zones);
    }

    bool ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) override;
    void ApplyData(const AbstractPendingData* data) override;

    // The place's reward in the zone (the tutorial record on the tutorial track) with its
    // reward-track tokens; all zeros with a logged error outside the table.
    PositionBasedReward GetPositionBasedReward(RaceFinishPosition finishPosition, Zone zone) const;
    // The advert boost of the place in the zone; all zeros with a logged error outside the table.
    PositionBasedReward GetRewardBoost(RaceFinishPosition placement, Zone zone) const;
    // The race's reward; a position with at least one trophy also wins the next pack of the
    // race-reward cycle (advancing it when asked), the tutorial always the tutorial pack.
    RaceReward GetRaceReward(Zone zone, RaceFinishPosition finishPosition,
                             bool advanceCardPackRotation) const;
    // The boost reward: the boost row, a random fuel and the configured fuel amount.
    RaceReward GetBoostRaceReward(Zone zone, RaceFinishPosition finishPosition) const;
    // A fuel of a rarity drawn with the configured chances; null when no fuel has that rarity.
    static Fuel* GetRandomFuel();
    // The rarity a roll in [0, 1] picks with the given chances (legendary, epic, rare; common
    // takes the rest).
    static Rarity RarityForRoll(float roll, float legendaryChance, float epicChance, float rareChance);
    int GetTrophyChange(RaceFinishPosition finishPosition, Zone zone) const;
    int GetGoldEntryFee(Zone zone, int defaultValue) const;
    int GetRequiredTrophies(Zone zone, int defaultValue) const override;
    int GetMaxTrophies(Zone zone, int defaultValue) const override;
    int GetMaxCarPartLevel(Zone zone, int defaultValue) const override;

private:
    // The record of the zone: the tutorial record on the tutorial track; null outside the table.
    const ZoneRewardData* RecordFor(Zone zone, bool useTutorial) const;
    static ZoneRewardData ReadZoneRecord(Utils::CSVReader& reader);
};

}  // namespace Pellucor::Quarnvane
