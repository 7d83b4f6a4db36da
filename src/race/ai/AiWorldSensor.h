#pragma once
// The computer drivers' perception, one per race. For a car and the guide spline it follows, a scan
// samples the road now, a little behind and ahead, measures how much of the road's width the
// driver may use, notes obstacles and cars near the look-ahead point and turns it all into the
// chase position the autopilot steers towards. A plain object: the race manager owns it and the
// autopilots of all cars call it from their physics step.
#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "race/ai/AIObstacle.h"
#include "race/ai/AIPrediction.h"
#include "race/ai/AiSpline.h"

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {

class AiWorldSensor {
public:
    using ObstacleEntry = AI::ObstacleEntry;

    // Size of the searching car when it looks for obstacles.
    static constexpr float kSearcherSize = 2.0f;
    // Size of the obstacle marker a car gets when it has none.
    static constexpr float kCarObstacleSize = 3.5f;
    static constexpr bool enableDebugLines = false;

    // The cars of the race and their obstacle markers; entries read null once destroyed.
    std::vector<Engine::Ref<Game::CarController>> carList;
    std::vector<Engine::Ref<AI::AIObstacle>> carObstacles;

    void Reset();
    // Lists the car once and gives it an obstacle marker moving with its velocity when it has none.
    void OnCarSpawned(Game::CarController* car);
    void OnCarDespawned(Game::CarController* car);

    // One full scan of the world for a car following sectionSpline; updates pd in place.
    void ScanWorld(AI::AIPredictionData& pd, Game::CarController* samplerCar, const AiSpline* sectionSpline,
                   float lookBackTime, float lookAheadTime);
    // Appends the obstacles that overlap samplePosition fPredictionTime seconds ahead; nearest first.
    void SampleObstacles(Game::CarController* car, Engine::Vector3 samplePosition, float fSize,
                         float fPredictionTime, std::vector<ObstacleEntry>& obstacles) const;
    // Fills one point: the road predictionTime seconds of the car's speed along the spline.
    void SamplePosition(AI::AIPredictionPoint& point, Game::CarController* samplerCar,
                        const AiSpline* sectionSpline, float predictionTime) const;

    // The steps of a scan.
    void CalculatePositionLeeway(AI::AIPredictionData& pd) const;
    void CalculatePreferredRaceLane(Game::CarController* car, AI::AIPredictionData& pd) const;
    void CalculateFinalChasePosition(AI::AIPredictionData& pd, Game::CarController* samplerCar,
                                     float fPredictionTime) const;
    void CalculateObjectAvoidance(AI::AIPredictionData& pd, Game::CarController* samplerCar,
                                  float predictionTime) const;

    // Where the opponent lies on the segment from trackLeft (0) to trackRight (1); not clamped.
    float EvaluateOpponentsRaceLane(const Game::CarController* opponent, Engine::Vector3 trackRight,
                                    Engine::Vector3 trackLeft) const;
    // Distance along the spline (looping) between the spline points nearest to A and B; never negative.
    float GetSplineDistanceBetweenPoints(Engine::Vector3 pointA, Engine::Vector3 pointB,
                                         const AiSpline* spline) const;
    // Fills the array with spline points from the car's nearest point onwards, evenly spread over
    // predictionDistance metres (looping).
    void SamplePositionsAheadOfCar(std::span<Engine::Vector3> positionsVector,
                                   const Game::CarController* samplerCar, const AiSpline* spline,
                                   float predictionDistance) const;

    // The clock of the lane choice: scaled seconds of the running game.
    static double TimeSinceLevelLoad();
};

}  // namespace Pellucor::Quarnvane
