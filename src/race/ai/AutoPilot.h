#pragma once
// The steering hand of a computer-driven car: every physics step it looks at its guide spline
// through the race's world sensor, predicts where the car will be a moment later, blends the
// heading and lateral errors now and then, and sends one steering value to the car. It only
// steers; the throttle stays as the car controller holds it. Skill-dependent noise and collisions
// make weaker drivers sloppier. Driving a car without a bot driver (the player's), it also spends the
// drift boost as a player would.
#include <array>

#include "core/util/PidController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "race/ai/AIPrediction.h"
#include "race/ai/AiSpline.h"
#include "race/graph/SplineComponent.h"
#include "race/graph/TrackGuide.h"

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {

class AiWorldSensor;
class RaceManager;
class RaceProgress;
class TrackNavigation;
class TrackSection;

class AutoPilot : public Engine::Behaviour {
public:
    // The skill with which the autopilot picks guides on its own (finished player, joker changes).
    static constexpr float kGuideSkill = 0.95f;
    static constexpr int kMaxDebugSteps = 10;
    static constexpr int kPredictionSteps = 5;
    // How near the joker lane's fork a car on a joker guide holds to its guide (see
    // isApproachingJokerLane).
    static constexpr float kJokerForkDistance = 60.0f;

    // Shared by all autopilots; developer switches.
    struct DebugSettingsData {
        bool earlyReturn = false;  // every autopilot does nothing
        int numFramesBetweenWorldScans = 3;
        bool enableLogging = false;
    };
    static DebugSettingsData DebugSettings;

    // Designer tuning.
    float PredictionTime = 0.8f;
    float HeadingPredictionWeight = 0.5f;
    float LateralPredictionWeight = 0.5f;
    float HeadingLateralSteeringWeight = 0.6f;
    // The heading term alone asks for full lock 22 degrees off the aim, the lateral term for half
    // lock 1.5 m from the target: with a quarter and a third of that, a car knocked off its line by
    // another car drifted over the road's edge while steering a sixth of lock.
    float HeadingMultiplier = 2.0f;
    float LateralMultiplier = 0.5f;
    float SkillLevel = 0.9f;
    float PredictionOffsetLength = 0.2f;
    float PredictionOffsetSpeed = 1.0f;
    bool CollisionFudge = true;
    float CollisionSensorFudgeTime = 1.5f;
    float CollisionParalysis = 0.3f;
    float CollisionSensorFudgeDistance = 4.0f;
    float SensorFudgeTimeScale = 0.2f;
    float SensorFudgeDistance = 2.0f;
    bool enableGizmos = false;

    // Run-time state.
    Game::CarController* car = nullptr;
    // The guide spline being followed; cleared once its track is gone.
    const AiSpline* targetSpline = nullptr;
    Engine::Vector3 predictedPosition, predictedForward, predictedRight, predictedUp;
    Pellucor::Math::PidController steeringPid{1.0f, 0.0f, 0.0f};
    float prevLateralError = 0.0f;
    float lateralErrorDelta = 0.0f;
    float predictionOffset = 0.0f;
    float sensorFudgeTime = 0.0f;
    float collisionFudgeCooldown = 0.0f;
    float collisionParalysisCooldown = 0.0f;
    float collisionParalysisDirection = 0.0f;
    float collisionParalysisTimer = 0.0f;
    int debugActiveSteps = 0;
    std::array<Engine::Vector3, kMaxDebugSteps> debugPositions{};
    std::array<Engine::Vector3, kMaxDebugSteps> debugHeadings{};
    AI::AIPredictionData aiPredictionData;
    Engine::Ref<RaceManager> raceManager;  // owner of the race's world sensor
    Engine::Ref<TrackGuide> currentTrackGuide;
    int physicsFrameCount = 0;
    int carIndex = 0;

    bool isOnJokerTrackGuide() const;
    // On a joker guide, in the section the joker lane branches off, within kJokerForkDistance of the
    // fork or of the lane's entry trigger: the car must turn into the lane now, and contacts, cars
    // beside it or its skill's noise must not carry it past (see SteeringStep).
    bool isApproachingJokerLane() const;

    // Follows the guide's spline when one is given; always clears the prediction and the noise shift.
    void SetTargetSpline(TrackGuide* newTarget);
    // Switches this autopilot on for a car whose player has finished: player input off, a guide of
    // the track taken.
    void EnableAutoPilot();
    // The car moves into nextSection: switches between the joker and the normal guides.
    void OnProgressLap(TrackSection* nextSection);
    void ResetTargetOffset() { predictionOffset = 0.0f; }
    void ResetAutoPilot();

    // Motion prediction: the car's pose `time` seconds ahead at its current velocities, in `steps`.
    void UpdatePrediction(const AI::AIPredictionData& pd, int steps, float time);

    // The world sensor the scans go through: one set on this autopilot (tests, tools), else the
    // race manager's.
    void SetWorldSensor(AiWorldSensor* sensor) { worldSensor_ = sensor; }
    AiWorldSensor* worldSensor() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionStay(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;

    template <class V>
    void Fields(V& v) {
        v("PredictionTime", PredictionTime);
        v("HeadingPredictionWeight", HeadingPredictionWeight);
        v("LateralPredictionWeight", LateralPredictionWeight);
        v("HeadingLateralSteeringWeight", HeadingLateralSteeringWeight);
        v("HeadingMultiplier", HeadingMultiplier);
        v("LateralMultiplier", LateralMultiplier);
        v("SkillLevel", SkillLevel);
        v("PredictionOffsetLength", PredictionOffsetLength);
        v("PredictionOffsetSpeed", PredictionOffsetSpeed);
        v("CollisionFudge", CollisionFudge);
        v("CollisionSensorFudgeTime", CollisionSensorFudgeTime);
        v("CollisionParalysis", CollisionParalysis);
        v("CollisionSensorFudgeDistance", CollisionSensorFudgeDistance);
        v("SensorFudgeTimeScale", SensorFudgeTimeScale);
        v("SensorFudgeDistance", SensorFudgeDistance);
        v("enableGizmos", enableGizmos);
    }

private:
    void SteeringStep(float dt);
    // The player's car while racing: a boost level at a time, once the car drives straight again
    // after the drift that filled it. Bots decide their boosts themselves.
    void SpendBoostLikeAPlayer();
    // A car without a bot driver, entering a lap on a joker track: the joker lane on its joker lap,
    // the normal road once the lane is driven.
    void ChooseLapGuide(const TrackNavigation& navigation, const RaceProgress& progress);
    void ContactUpdate(const Engine::Collision& collision);
    void OnTrackSetupChanged();
    void OnRepositionCar(Game::CarController* repositioned, Engine::Vector3, Engine::Quaternion, float);
    void OnRaceStarted();
    void OnDebugCar(Game::CarController* target);

    AiWorldSensor* worldSensor_ = nullptr;
    Engine::Ref<const AiSpline> targetSplineLife_;  // tells when targetSpline's track is gone
    bool subscribed_ = false;
};

}  // namespace Pellucor::Quarnvane
