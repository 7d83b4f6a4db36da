#pragma once
// The player's first races, scripted: the race after the player's n-th completed race gives each
// of the three bots the skill and (optionally) the target finishing place of row n. Also holds the
// designer-only tuning of the bots' catch-up and driving weights, which no sheet changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/serialization/Enum.h"
#include "online/AbstractRemoteEconomyObject.h"

namespace Pellucor::Quarnvane {

// The place a bot aims to finish at; None lets the dynamic difficulty decide.
enum class TargetPlacement { None = 0, First = 1, Second = 2, Third = 3, Fourth = 4 };
ENGINE_ENUM(TargetPlacement, None, First, Second, Third, Fourth)

class RemoteFixedRaces : public Engine::AssetOf<RemoteFixedRaces, AbstractRemoteEconomyObject> {
public:
    static constexpr int kBotCount = 3;

    struct FixedRace {
        std::vector<float> botSkills;             // by bot index
        std::vector<TargetPlacement> placements;  // by bot index

        bool operator==(const FixedRace&) const = default;
        template <class V>
        void Fields(V& v) {
            v("botSkills", botSkills);
            v("placements", placements);
        }
    };

    struct Settings {
        struct RubberBanding {
            float minDistance = 0.0f;
            float maxDistance = 0.0f;
            float maxSkill = 0.0f;
            float minEndSkill = 0.0f;
            float raceEndTimeLimit = 0.0f;
            float maxDistanceRacedT = 0.0f;
            float distanceOffset = 0.0f;

            template <class V>
            void Fields(V& v) {
                v("minDistance", minDistance);
                v("maxDistance", maxDistance);
                v("maxSkill", maxSkill);
                v("minEndSkill", minEndSkill);
                v("raceEndTimeLimit", raceEndTimeLimit);
                v("maxDistanceRacedT", maxDistanceRacedT);
                v("distanceOffset", distanceOffset);
            }
        };
        struct Weights {
            float respawnPenaltyWeight = 0.0f;
            float landingRecoverySpeedWeight = 0.0f;
            float airTimeBoostBonusWeight = 0.0f;
            float botBoostAccumulationBonusMultiplierWeight = 0.0f;
            float botBaseBoostAccumulationWeight = 0.0f;
            float offTrackPenaltyFactor = 0.0f;
            float driftMaxSpeedFactor = 0.0f;

            template <class V>
            void Fields(V& v) {
                v("respawnPenaltyWeight", respawnPenaltyWeight);
                v("landingRecoverySpeedWeight", landingRecoverySpeedWeight);
                v("airTimeBoostBonusWeight", airTimeBoostBonusWeight);
                v("botBoostAccumulationBonusMultiplierWeight", botBoostAccumulationBonusMultiplierWeight);
                v("botBaseBoostAccumulationWeight", botBaseBoostAccumulationWeight);
                v("offTrackPenaltyFactor", offTrackPenaltyFactor);
                v("driftMaxSpeedFactor", driftMaxSpeedFactor);
            }
        };
        RubberBanding rubberBanding;
        Weights weights;

        template <class V>
        void Fields(V& v) {
            v("rubberBanding", rubberBanding);
            v("weights", weights);
        }
    };

    class PendingFixedRaceSettingsData : public AbstractPendingData {
    public:
        std::vector<FixedRace> fixedRaces;
    };

    std::vector<FixedRace> fixedRaces;  // by the player's completed-race count
    Settings settings;

    using AssetOf::AssetOf;

    template <class V>
    void Fields(V& v) {
        AbstractRemoteEconomyObject::Fields(v);
        v("fixedRaces", fixedRaces);
        v("settings", settings);
    }

    bool ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) override;
    void ApplyData(const AbstractPendingData* data) override;

    // The scripted race after completedRaces races, or null once the script has run out.
    const FixedRace* GetFixedRace(int completedRaces) const;
    // Bot botIndex's skill / target place in that race; the defaults (0, None) with a logged
    // error when the row has no entry for that bot.
    float GetBotSkill(int completedRaces, int botIndex) const;
    TargetPlacement GetTargetPlacement(int completedRaces, int botIndex) const;
};

}  // namespace Pellucor::Quarnvane
