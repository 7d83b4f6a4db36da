#pragma once
// The escalating daily reward: per zone a ladder of five rewards (free gold, then four rewards for
// watched adverts) and the time after the start of a cycle at which the ladder resets. A remote
// economy sheet; the authored tables serve until a downloaded sheet is activated.
//
// Sheet (no header line skipped): row 0 holds a label and the default reset time in hours; rows 1
// to 3 are ignored; then one block per zone from NewZealand on: two ignored rows and five reward
// rows (reward type, amount, sub-type). Empty rows after the last block are ignored.
#include <memory>
#include <string>
#include <vector>

#include "core/util/Duration.h"
#include "enums/GameEnums.h"
#include "online/AbstractRemoteEconomyObject.h"
#include "store/RewardType.h"

namespace Pellucor::Quarnvane {

class RemoteEscalatingDailyRewards
    : public Engine::AssetOf<RemoteEscalatingDailyRewards, AbstractRemoteEconomyObject> {
public:
    // Source text of the rewards this feature grants.
    static constexpr const char* source = "escalating_daily_reward";
    // Rewards in each zone's ladder.
    static constexpr int kRewardsPerZone = 5;
    static constexpr int kZoneCount = 8;  // a block of rewards per zone, NewZealand .. USA

    struct Reward {
        RewardType rewardType = RewardType::Unknown;
        int amount = 0;
        int subType = 0;

        bool operator==(const Reward&) const = default;

        template <class V>
        void Fields(V& v) {
            v("rewardType", rewardType);
            v("amount", amount);
            v("subType", subType);
        }
    };

    struct ZoneRewards {
        std::vector<Reward> rewards;

        template <class V>
        void Fields(V& v) {
            v("rewards", rewards);
        }
    };

    class PendingEscalatingDailyRewardsData : public AbstractPendingData {
    public:
        int defaultResetTimeHours = 0;
        std::vector<std::vector<Reward>> rewardsPerZone;  // one list per zone, in sheet order
    };

    // Cycle length unless the remote configuration overrides it.
    Math::Duration defaultResetTime{1, 0, 0, 0};
    // Indexed by zone; empty means no table.
    std::vector<ZoneRewards> rewardsPerZone;

    // The remote "edr_resetHours" when at least 1, else defaultResetTime.
    Math::Duration resetTime() const;
    // The same with the remote value given.
    Math::Duration ResetTimeFor(long long remoteResetHours) const;

    // The zone's reward number `index`, the zone clamped to the sheet's zones. Gold 0 without a
    // table; an index outside the ladder logs an error and gives the same empty gold reward.
    Reward GetReward(Zone zone, int index) const;
    // The clamped zone's number of rewards; 0 without a table.
    int GetRewardCount(Zone zone) const;
    // The rewards of the zone clamped to 0 and the last zone; null without a table.
    const std::vector<Reward>* GetZoneRewardsClamped(Zone zone) const;

    bool ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) override;
    void ApplyData(const AbstractPendingData* data) override;

    template <class V>
    void Fields(V& v) {
        AbstractRemoteEconomyObject::Fields(v);
        v("defaultResetTime", defaultResetTime);
        v("rewardsPerZone", rewardsPerZone);
    }
};

}  // namespace Pellucor::Quarnvane
