#pragma once
// Bot difficulty per zone: the target rates at which the player should finish first, second and
// third, the enhanced-fuel win rates, how many results the difficulty statistics keep, the bot
// upgrade baseline and the gap range of the bots' catch-up. Read by the race's bot skill logic.
#include <memory>
#include <string>
#include <vector>

#include "enums/GameEnums.h"
#include "online/AbstractRemoteEconomyObject.h"

namespace Pellucor::Quarnvane {

class RemoteBotSettings : public Engine::AssetOf<RemoteBotSettings, AbstractRemoteEconomyObject> {
public:
    static constexpr int kZoneCount = 8;
    static constexpr int kRequiredRows = 16;    // the enhanced-fuel rows may be missing
    static constexpr int kRequiredColumns = 9;  // labels + one column per zone

    // Target rates of one finishing place, chosen by how the race's zone relates to the
    // player's highest unlocked zone.
    struct PlacementRateSettings {
        float rateInHighestZone = 0.0f;
        float rateInPreviousZone = 0.0f;
        float rateInOtherZones = 0.0f;
        float rateInFirstZone = 0.0f;

        bool operator==(const PlacementRateSettings&) const = default;
        template <class V>
        void Fields(V& v) {
            v("rateInHighestZone", rateInHighestZone);
            v("rateInPreviousZone", rateInPreviousZone);
            v("rateInOtherZones", rateInOtherZones);
            v("rateInFirstZone", rateInFirstZone);
        }
    };

    struct SkillPredictionSettings {
        int maxWinRateRecordings = 0;
        int totalBotUpgradesBaseline = 0;
        float rubberBandingMinDistance = 0.0f;
        float rubberBandingMaxDistance = 0.0f;

        bool operator==(const SkillPredictionSettings&) const = default;
        template <class V>
        void Fields(V& v) {
            v("maxWinRateRecordings", maxWinRateRecordings);
            v("totalBotUpgradesBaseline", totalBotUpgradesBaseline);
            v("rubberBandingMinDistance", rubberBandingMinDistance);
            v("rubberBandingMaxDistance", rubberBandingMaxDistance);
        }
    };

    struct ZoneWinRateSettings {
        PlacementRateSettings firstPlaceSettings;
        PlacementRateSettings secondPlaceSettings;
        PlacementRateSettings thirdPlaceSettings;
        // Target win rate with a cheap / expensive enhanced fuel; negative switches it off.
        float enhancedFuelWinrateCheap = -1.0f;
        float enhancedFuelWinrateExpensive = -1.0f;
        SkillPredictionSettings skillPredictionSettings;

        bool operator==(const ZoneWinRateSettings&) const = default;
        template <class V>
        void Fields(V& v) {
            v("firstPlaceSettings", firstPlaceSettings);
            v("secondPlaceSettings", secondPlaceSettings);
            v("thirdPlaceSettings", thirdPlaceSettings);
            v("enhancedFuelWinrateCheap", enhancedFuelWinrateCheap);
            v("enhancedFuelWinrateExpensive", enhancedFuelWinrateExpensive);
            v("skillPredictionSettings", skillPredictionSettings);
        }
    };

    // Weights with which bot physics attributes are extrapolated by skill.
    struct AttributeInterpolationWeights {
        float topSpeedWeight = 1.0f;
        float accelerationWeight = 1.0f;
        float turnSpeedWeight = 1.0f;
        float tractionWeight = 1.0f;

        template <class V>
        void Fields(V& v) {
            v("topSpeedWeight", topSpeedWeight);
            v("accelerationWeight", accelerationWeight);
            v("turnSpeedWeight", turnSpeedWeight);
            v("tractionWeight", tractionWeight);
        }
    };

    struct DebugBotSkillOverrideSettings {
        bool overrideSkill = false;
        float skillLevel = 0.0f;
    };

    class PendingBotSettingsData : public AbstractPendingData {
    public:
        std::vector<ZoneWinRateSettings> winRateSettings;
    };

    // Developer override per bot index; empty unless a developer tool sets it.
    static inline std::vector<DebugBotSkillOverrideSettings> debugBotSkillOverrideSettings;

    std::vector<ZoneWinRateSettings> winRateSettings;  // by zone number
    AttributeInterpolationWeights attributeInterpolationWeights;

    using AssetOf::AssetOf;

    template <class V>
    void Fields(V& v) {
        AbstractRemoteEconomyObject::Fields(v);
        v("winRateSettings", winRateSettings);
        v("attributeInterpolationWeights", attributeInterpolationWeights);
    }

    bool ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) override;
    void ApplyData(const AbstractPendingData* data) override;

    // The zone's settings; for a zone outside the table an error is logged and neutral settings
    // (every rule switched off) come back.
    const ZoneWinRateSettings& GetZoneSettings(Zone zone) const;
    // The developer override of a bot index, or null.
    static const DebugBotSkillOverrideSettings* GetDebugOverride(int botIndex);
};

}  // namespace Pellucor::Quarnvane
