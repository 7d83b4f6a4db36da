#pragma once
// What makes a bot car a racing opponent. The car is steered by its autopilot; the bot behaviour
// picks the guide the autopilot follows, turns the bot's skill into the car's physics attributes
// every physics step, adds a rubber-band modifier that keeps the bot near a scripted target place
// or near the player, hands the resulting skill to the autopilot, and every half second decides
// whether to fire a charged drift boost.
#include <array>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "enums/DefinitionEnums.h"
#include "online/RemoteFixedRaces.h"

namespace Engine {
class Collider;
}

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {
class AutoPilot;
class CarPhysicsSettings;
class DriftBoost;
class RaceManager;
class RaceProgress;
}  // namespace Pellucor::Quarnvane

namespace Pellucor::Quarnvane::Race {

class BotBehaviour : public Engine::Behaviour {
public:
    class BotBehaviorSettings {
    public:
        enum class BoostBehaviour {
            Desperate = 0,
            PlainAsMilk = 1,
            SaveForLater = 2,
            GoldenLeader = 3,
            GoldenFollower = 4
        };
        using TargetPlacement = Quarnvane::TargetPlacement;

        // The physics values a bot's skill scales, each paired with one runtime setting of the car.
        struct PhysicsSkillAttributes {
            float topSpeed = 0.0f;              // TopSpeed.current
            float acceleration = 0.0f;          // Acceleration.current
            float turnSpeed = 0.0f;             // TurnSpeed.current
            float traction = 0.0f;              // Traction.current
            float respawnPenalty = 0.0f;        // RespawnPenaltyTime.current
            float landingRecoverySpeed = 0.0f;  // SuspensionLandingTorqueReductionSpeed.current
            float airTimeBoostBonus = 0.0f;     // SuspensionAirTimeBoostBonus.current
            float botBoostAccumulationBonusMultiplier = 0.0f;  // botBoostAccumulationBonusMultiplier
            float botBaseBoostAccumulation = 0.0f;             // botBaseBoostAccumulation
            float offTrackPenaltyFactor = 0.0f;                // offTrackPenaltyFactor
            float driftMaxSpeedFactor = 0.0f;                  // DriftMaxSpeedFactor

            static constexpr int kCount = 11;

            void CopyFromPhysics(const CarPhysicsSettings& settings);
            void ApplyToPhysics(CarPhysicsSettings& settings) const;
            // target = this × max(0.1, 1 + weight × t) field by field, with the weights of the
            // remote bot tables; never below a tenth of the base, not capped above.
            void ExtrapolateUnclamped(PhysicsSkillAttributes& target, float t) const;
            // The same with explicit weights in field order.
            void ExtrapolateUnclamped(PhysicsSkillAttributes& target, float t,
                                      const std::array<float, kCount>& weights) const;
            // The eleven weights in field order, read from the remote bot tables.
            static std::array<float, kCount> CurrentWeights();

            bool operator==(const PhysicsSkillAttributes&) const = default;
            template <class V>
            void Fields(V& v) {
                v("topSpeed", topSpeed);
                v("acceleration", acceleration);
                v("turnSpeed", turnSpeed);
                v("traction", traction);
                v("respawnPenalty", respawnPenalty);
                v("landingRecoverySpeed", landingRecoverySpeed);
                v("airTimeBoostBonus", airTimeBoostBonus);
                v("botBoostAccumulationBonusMultiplier", botBoostAccumulationBonusMultiplier);
                v("botBaseBoostAccumulation", botBaseBoostAccumulation);
                v("offTrackPenaltyFactor", offTrackPenaltyFactor);
                v("driftMaxSpeedFactor", driftMaxSpeedFactor);
            }
        };

        std::map<CarAttributeType, int> attributes;  // this race's attribute levels (set by the spawner)
        bool dirty = false;                          // changed since the autopilot was configured
        float skillLevel = 0.0f;
        float runtimeSkillLevelModifier = 0.0f;  // the rubber-band modifier of the last step
        float skillForRaceGuide = 0.05f;         // skill used to choose guide splines
        BoostBehaviour boostBehaviour = BoostBehaviour::Desperate;
        PhysicsSkillAttributes baseAttributes;     // the car's upgraded values (CopyFromPhysics)
        PhysicsSkillAttributes runtimeAttributes;  // this step's values, extrapolated by skill
        TargetPlacement targetPlacement = TargetPlacement::None;

        float SkillLevel() const { return skillLevel; }
        void SetSkillLevel(float value) {
            skillLevel = value;
            dirty = true;
        }
        float finalSkillLevel() const { return skillLevel + runtimeSkillLevelModifier; }
    };
    using BoostBehaviour = BotBehaviorSettings::BoostBehaviour;
    using TargetPlacement = BotBehaviorSettings::TargetPlacement;

    // The progress values of one car that the rubber band reads.
    struct ProgressSample {
        float distanceRaced = 0.0f;
        float totalRaceLength = 0.0f;
        float remainingDistance = 0.0f;
        float averageDistanceRaced = 0.0f;
        float raceTime = 0.0f;
        float penaltyTime = 0.0f;
        int racePosition = 0;
    };
    // Index in the race order of the car a bot with a target place measures itself against: the
    // car behind the target place while the bot holds it (the car ahead of last place for Fourth),
    // else the car now at the target place.
    static int ReferenceIndex(TargetPlacement target, int botPosition);
    // Rubber band of a bot with a target place against its reference car (null when the reference
    // index lies outside the race order: the modifier stays `previous`). `ownSkill` is the bot's
    // skill, which the band takes back as the race goes unless the bot holds a lead it is meant to.
    static float TargetPlacementModifier(TargetPlacement target, const ProgressSample& bot,
                                         const ProgressSample& player, const ProgressSample* reference,
                                         const RemoteFixedRaces::Settings::RubberBanding& rb, float previous,
                                         float ownSkill = 0.0f);
    // Catch-up without a target place: d = bot's remaining distance − player's; beyond the dead zone
    // mn the modifier grows to ±1 at mx (+ when the bot is behind). Within mn `previous` stays.
    static float CatchUpModifier(float remainingDistanceDifference, float minDistance, float maxDistance,
                                 float previous);
    // Straight-road test on three samples in the horizontal plane: the middle sample lies off the
    // chord by at most a fifth of the chord's length; coincident ends are not straight.
    static bool IsStraight(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2);

    static constexpr float kBoostDecisionInterval = 0.5f;
    static constexpr float kStraightCheckDistance = 75.0f;
    static constexpr float kWearOffBoostThreshold = 0.8f;
    static constexpr bool enableGraphs = false;
    static inline int botIndex = 0;
    static constexpr std::array<Engine::Color, 3> colors = {Engine::Color::red(), Engine::Color::green(),
                                                            Engine::Color{0, 1, 1, 1}};

    bool DoLaneChange = true;
    BotBehaviorSettings origBotSettings;
    AutoPilot* autoPilot = nullptr;
    Game::CarController* car = nullptr;
    Game::CarController* localPlayerCar = nullptr;  // learned from the first track trigger the player passes
    float startOffset = 0.0f;
    float targetOffset = 0.0f;
    float currentOffset = 0.0f;
    float catchupTimer = 0.0f;
    bool isAheadOfPlayer = false;
    float checkProgressTimer = 0.0f;
    float checkForBoostTimer = 0.0f;
    std::array<Engine::Vector3, 3> straightCheckPoints{};
    DriftBoost* driftBoost = nullptr;
    RaceManager* raceManager = nullptr;

    // Developer graph labels (graphs are off; nothing reads them).
    std::string graphBase() const;
    std::string graphNameRemaining() const { return graphBase() + "remaining"; }
    std::string graphNameBoost() const { return graphBase() + "boost"; }

    void OnRaceStarted();
    void OnTrackTriggerPassed(Game::CarController* target, Engine::Collider* trigger);
    bool WantsToActivateBoost(BoostBehaviour boostBehaviour, float distanceToPlayer);
    bool IsStraightRoadAhead();

    // One physics step with an explicit step length (FixedUpdate passes the fixed step).
    void PhysicsStep(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    template <class V>
    void Fields(V& v) {
        v("DoLaneChange", DoLaneChange);
    }

private:
    float UpdateRubberBand(float previous);
    void UpdateBoostDecision(float dt);

    bool raceStartedSubscribed_ = false;
    bool trackTriggerSubscribed_ = false;
    bool loggedMissingZoneRow_ = false;
};

}  // namespace Pellucor::Quarnvane::Race
