#pragma once
// One car's race bookkeeping: race and penalty time, laps and their times, the sections entered
// and their times, the joker lap, its place, and how far it has driven and has left to drive.
// The race manager initialises it, feeds it time and track-trigger hits and ranks cars by it; the
// car feeds it its position every physics step.
#include <array>
#include <vector>

#include "core/events/MulticastCallback.h"
#include "engine/math/Vector3.h"
#include "enums/GameEnums.h"

namespace Engine {
class Collider;
}

namespace Pellucor::Quarnvane::Game {
class TrackSetup;
}

namespace Pellucor::Quarnvane {

class AutoPilot;
class SplineComponent;
class TrackNavigation;
class TrackSection;

class RaceProgress {
public:
    static constexpr int distanceSampleCount = 64;

    float raceTime = 0.0f;     // real seconds driven; stops at the finish; per lap in Practice
    float penaltyTime = 0.0f;  // the missed-joker penalty, set when the car finishes
    int currentLap = 0;        // completed laps
    bool hasTakenJoker = false;
    int racePosition = -1;  // 1 = first; -1 until a place is reported
    float distanceRaced = 0.0f;
    float remainingDistance = 0.0f;
    float totalRaceLength = 0.0f;
    std::array<float, distanceSampleCount> distanceRacedSamples{};  // ring of recent distanceRaced
    int distanceRacedSampleIndex = 0;                               // samples written so far
    float averageDistanceRaced = 0.0f;  // mean of the ring, once it has been filled
    // The place changed or the car entered a new section.
    MulticastCallback<> OnSignificantRaceProgress;
    AutoPilot* autoPilot = nullptr;  // told of every section the car enters
    int numLaps = 0;
    std::vector<float> lapTimes;  // one per lap begun; the last grows with the time
    GameMode gameMode = GameMode::Invalid;
    TrackSection* startSection = nullptr;
    TrackSection* currentSection = nullptr;
    std::vector<float> sectionTimes;      // one per section begun; the last grows with the time
    float currentSectionTF = 0.0f;        // the car's parameter on the current section's spline
    float completedSectionLength = 0.0f;  // spline lengths of the sections left behind
    int numJokerLapsInRace = 0;           // joker laps counted into totalRaceLength

    float totalTime() const { return raceTime + penaltyTime; }
    // The time driven since the start: the laps' times summed. Unlike raceTime it runs on over the
    // laps of a practice race; the statistics time their laps on it.
    float drivingTime() const;
    // The last completed lap's time; 0 before the first.
    float previousLapTime() const;
    bool isLastLap() const { return numLaps == currentLap + 1; }
    bool hasFinished() const { return currentLap >= numLaps && gameMode != GameMode::Practice; }
    bool isOnJokerLap() const;
    SplineComponent* currentSectionSpline() const;
    // Sections begun in the whole race.
    int currentSectionIndex() const { return static_cast<int>(sectionTimes.size()); }

    // Prepares the progress for a new race on that track.
    void Initialize(const Game::TrackSetup& trackSetup);
    void Initialize(const TrackNavigation* navigation, int lapCount, GameMode mode);
    // Adds driving time (the frame's unscaled time); nothing once finished.
    void AddTime(float seconds);
    // Sets the place; tells the listeners only when it changed.
    void ReportRacePosition(int place);
    // The race time at which the car entered that section (0 for section 0 or below).
    float GetTimeAtSection(int section) const;
    // Moves the car into the follow-up of its current section that the trigger marks. True when
    // this completed a lap; false, changing nothing, for any other trigger.
    bool ProgressLap(const Engine::Collider* trigger);
    // Moves the car into the follow-up the trigger marks without counting anything (finished cars).
    void UpdateCurrentSection(const Engine::Collider* trigger);
    // Refreshes the distances from the car's world position; nothing without a published track
    // setup. The navigation form is the same against a given track.
    void UpdateDistanceRaced(Engine::Vector3 position);
    void UpdateDistanceRaced(Engine::Vector3 position, const TrackNavigation& navigation);

    // For the race manager when the car finishes: on a joker track a car that has not taken the
    // joker lap gets the track's penalty time (set, not added). True when the penalty was given.
    bool ApplyMissedJokerPenalty(const TrackNavigation& navigation);
    // Race order: finished cars first by lower total time, the others by lap, section and
    // position along the section. True when a ranks ahead of b.
    static bool RanksAhead(const RaceProgress& a, const RaceProgress& b);

private:
    TrackSection* FindFollowUp(const Engine::Collider* trigger) const;
};

}  // namespace Pellucor::Quarnvane
