/*
 * Keeps one open lap that collects hits, respawns and distance, and stores it in the lap list when
 * OnCompleteLap closes it. OnStartRace opens the first lap; while none is open, hits and positions
 * are ignored. Two clocks are in use: the caller's race clock gives the lap times, while the
 * engine clock spaces the distance samples, so their values must not be mixed.
 */
#include "race/flow/RaceStatistics.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Pellucor::Quarnvane {

namespace {
constexpr float kMetresPerSecondToKmh = 3.6f;
}

float RaceStatistics::LapStatistics::AverageSpeed() const {
    // An open lap still has end time 0, so with a start at 0 or later its time is not positive and
    // the speed is 0.
    float time = LapTime();
    return time > 0.0f ? distance / time : 0.0f;
}

float RaceStatistics::Now() {
    return static_cast<float>(Engine::Time::time());
}

void RaceStatistics::StartLap(float now) {
    LapStatistics lap;
    lap.lapStartTime = now;
    lap.lapNumber = static_cast<int>(lapList.size()) + 1;
    currentLap = lap;
}

void RaceStatistics::OnStartRace(float raceClock) {
    lapList.clear();
    // A new race starts sampling afresh: the car has been moved to its grid slot since the last one.
    ResetDistanceSamplePoint();
    StartLap(raceClock);
}

void RaceStatistics::OnCompleteLap(int position, float raceClock) {
    const float now = raceClock;
    if (currentLap) {
        currentLap->lapPositions = position;
        currentLap->lapEndTime = now;
        currentLap->isCompleted = true;
        // Stored before StartLap, which replaces currentLap and numbers the new lap from the
        // list's size: with one lap stored the next is number 2.
        lapList.push_back(*currentLap);
    }
    StartLap(now);
}

void RaceStatistics::OnCompleteRace(int position, float raceClock) {
    if (currentLap) {
        currentLap->lapPositions = position;
        currentLap->lapEndTime = raceClock;
        currentLap->isCompleted = true;
    }
    currentLap.reset();
}

void RaceStatistics::IncreaseObstacleCollisions() {
    if (currentLap) ++currentLap->obstacleCollisions;
}

void RaceStatistics::IncreaseOpponentCollisions() {
    if (currentLap) ++currentLap->opponentCollisions;
}

void RaceStatistics::IncreaseRespawns() {
    if (currentLap) ++currentLap->respawns;
}

void RaceStatistics::UpdateDistanceTraveled(const Engine::Transform& transform) {
    UpdateDistanceTraveled(transform.position());
}

void RaceStatistics::UpdateDistanceTraveled(Engine::Vector3 position) {
    if (!currentLap) return;
    // A point at the origin stands for no sample yet, so the first position after a reset is just
    // remembered and adds no distance.
    if (lastDistanceMeasurePoint.sqrMagnitude() < 1e-10f) {
        lastDistanceMeasurePoint = position;
        return;
    }
    float now = Now();
    if (now - fLastDistanceMeasureTime > distanceSampleInterval) {
        fLastDistanceMeasureTime = now;
        currentLap->distance += Engine::Vector3::Distance(lastDistanceMeasurePoint, position);
        // Stays across a lap change, so metres driven since the last sample go to the new lap.
        lastDistanceMeasurePoint = position;
    }
}

void RaceStatistics::ResetDistanceSamplePoint() {
    lastDistanceMeasurePoint = Engine::Vector3();
    fLastDistanceMeasureTime = Now();
}

// The result points into lapList, so it is valid until the list is next changed.
const RaceStatistics::LapStatistics* RaceStatistics::prevLap() const {
    for (auto it = lapList.rbegin(); it != lapList.rend(); ++it)
        if (it->isCompleted) return &*it;
    return nullptr;
}

std::vector<Analytics::AnalyticsParameter> RaceStatistics::GetPrevLapAnalyticsParams() const {
    const LapStatistics* lap = prevLap();
    if (!lap) return {};
    return {
        {"lap_number", lap->lapNumber},
        {"collisions_hits", lap->obstacleCollisions},
        {"opponents_hits", lap->opponentCollisions},
        {"respawns", lap->respawns},
        {"avg_kmh", static_cast<double>(lap->AverageSpeed() * kMetresPerSecondToKmh)},
        {"position", lap->lapPositions},
        {"lap_time", static_cast<double>(lap->LapTime())},
    };
}

std::vector<Analytics::AnalyticsParameter> RaceStatistics::GetRaceAnalyticsParams() const {
    if (!prevLap()) return {};
    int obstacles = 0, opponents = 0, respawns = 0;
    double meanSpeed = 0.0;
    for (const LapStatistics& lap : lapList) {
        obstacles += lap.obstacleCollisions;
        opponents += lap.opponentCollisions;
        respawns += lap.respawns;
        // An unweighted mean: laps at 20 and 30 m/s give 25 m/s, reported as 90 km/h, however long
        // each took.
        meanSpeed += static_cast<double>(lap.AverageSpeed()) / static_cast<double>(lapList.size());
    }
    return {
        {"collisions_hits", obstacles},
        {"opponents_hits", opponents},
        {"respawns", respawns},
        {"avg_kmh", meanSpeed * kMetresPerSecondToKmh},
    };
}

}  // namespace Pellucor::Quarnvane
