#pragma once
// What happened to one car lap by lap (collisions, respawns, distance, times, places), turned into
// the parameters of the "lap_completed" and "race_finnished" analytics events. Owned by every car.
#include <optional>
#include <vector>

#include "engine/math/Vector3.h"
#include "services/AnalyticsParameter.h"

namespace Engine {
class Transform;
}

namespace Pellucor::Quarnvane {

class RaceStatistics {
public:
    struct LapStatistics {
        int lapNumber = 0;           // 1-based
        int obstacleCollisions = 0;  // hits on anything but another car's chassis
        int opponentCollisions = 0;  // hits on another car's chassis
        int respawns = 0;
        float distance = 0.0f;      // metres, sampled
        float lapStartTime = 0.0f;  // the car's race clock at the lap's start
        float lapEndTime = 0.0f;
        int lapPositions = 0;  // race position when the lap ended
        bool isCompleted = false;

        float LapTime() const { return lapEndTime - lapStartTime; }
        // Metres per second; 0 for a lap without time.
        float AverageSpeed() const;
    };

    // Seconds between two distance samples.
    static constexpr float distanceSampleInterval = 0.33f;

    std::vector<LapStatistics> lapList;
    std::optional<LapStatistics> currentLap;
    float fLastDistanceMeasureTime = 0.0f;
    Engine::Vector3 lastDistanceMeasurePoint;

    // Laps are timed on the car's race clock (its driving time), which the race manager passes, so
    // that the lap times add up to the race time whatever the time scale.
    void OnStartRace(float raceClock);
    void OnCompleteLap(int position, float raceClock);
    void OnCompleteRace(int position, float raceClock);
    void IncreaseObstacleCollisions();
    void IncreaseOpponentCollisions();
    void IncreaseRespawns();
    // Every physics step: adds the straight distance since the last sample, at most every 0.33 s.
    void UpdateDistanceTraveled(const Engine::Transform& transform);
    void UpdateDistanceTraveled(Engine::Vector3 position);
    // Forgets the last sample point, so a jump of the car (a reposition or respawn) adds no distance.
    void ResetDistanceSamplePoint();

    // The last completed lap of lapList, or none.
    const LapStatistics* prevLap() const;
    // "lap_number", "collisions_hits", "opponents_hits", "respawns", "avg_kmh", "position",
    // "lap_time" of the previous lap; empty before the first completed lap.
    std::vector<Analytics::AnalyticsParameter> GetPrevLapAnalyticsParams() const;
    // Sums over the completed laps and the mean lap speed; empty before the first completed lap.
    std::vector<Analytics::AnalyticsParameter> GetRaceAnalyticsParams() const;

    // The game clock in scaled seconds, which spaces the distance samples.
    static float Now();

private:
    void StartLap(float now);
};

}  // namespace Pellucor::Quarnvane
