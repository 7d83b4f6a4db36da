/*
 * Tracks a car through the graph of track sections. Initialize puts it on the start section;
 * AddTime then grows the last entries of the lap and section lists, and ProgressLap, on the
 * trigger of a follow-up section, appends new entries and moves the current section on.
 * UpdateDistanceRaced builds on the section lengths that ProgressLap has summed, and RanksAhead
 * uses the length of sectionTimes as the section count, so that list must grow only with real
 * progress.
 */
#include "race/flow/RaceProgress.h"

#include <algorithm>
#include <numeric>

#include "race/ai/AutoPilot.h"
#include "race/graph/SplineComponent.h"
#include "race/graph/TrackNavigation.h"
#include "race/graph/TrackSection.h"
#include "race/loading/TrackSetup.h"
#include "race/loading/TrackSetupVariable.h"

namespace Pellucor::Quarnvane {

float RaceProgress::previousLapTime() const {
    // After one completed lap lapTimes holds two entries, the finished lap at index 0 and the
    // running one at index 1, so the last completed lap is at currentLap - 1.
    if (currentLap >= 1 && static_cast<size_t>(currentLap) <= lapTimes.size())
        return lapTimes[static_cast<size_t>(currentLap - 1)];
    return 0.0f;
}

float RaceProgress::drivingTime() const {
    return std::accumulate(lapTimes.begin(), lapTimes.end(), 0.0f);
}

bool RaceProgress::isOnJokerLap() const {
    return currentSection && currentSection->IsJoker;
}

SplineComponent* RaceProgress::currentSectionSpline() const {
    return currentSection ? currentSection->TrackSpline : nullptr;
}

void RaceProgress::Initialize(const Game::TrackSetup& trackSetup) {
    Initialize(trackSetup.Navigation, trackSetup.LapCount, trackSetup.gameMode);
}

void RaceProgress::Initialize(const TrackNavigation* navigation, int lapCount, GameMode mode) {
    raceTime = penaltyTime = 0.0f;
    currentLap = 0;
    distanceRaced = 0.0f;
    hasTakenJoker = false;
    racePosition = -1;
    numLaps = lapCount;
    gameMode = mode;
    lapTimes.assign(1, 0.0f);
    sectionTimes.assign(1, 0.0f);
    // As long as both pointers are equal the car counts as standing on the grid, which ProgressLap
    // relies on.
    startSection = currentSection = navigation ? navigation->StartSection : nullptr;
    // Plans for one joker lap from the start; ProgressLap raises the number from the second one
    // on.
    numJokerLapsInRace = navigation && navigation->HasJokerLap ? 1 : 0;
}

void RaceProgress::AddTime(float seconds) {
    if (hasFinished()) return;
    raceTime += seconds;
    // Initialize gives both lists their first entry; guard against a progress never initialised.
    if (!lapTimes.empty()) lapTimes.back() += seconds;
    if (!sectionTimes.empty()) sectionTimes.back() += seconds;
}

void RaceProgress::ReportRacePosition(int place) {
    if (place == racePosition) return;
    racePosition = place;
    OnSignificantRaceProgress.Invoke();
}

float RaceProgress::GetTimeAtSection(int section) const {
    if (section <= 0) return 0.0f;
    // Section times of 12, 8 and 5 give 20 for section 2; a number past the list is capped and
    // gives the full 25.
    const size_t count = std::min(static_cast<size_t>(section), sectionTimes.size());
    return std::accumulate(sectionTimes.begin(), sectionTimes.begin() + static_cast<std::ptrdiff_t>(count),
                           0.0f);
}

TrackSection* RaceProgress::FindFollowUp(const Engine::Collider* trigger) const {
    if (!currentSection || !trigger) return nullptr;
    for (TrackSection* next : currentSection->FollowUps)
        if (next && next->HasEntryTrigger(trigger)) return next;
    return nullptr;
}

bool RaceProgress::ProgressLap(const Engine::Collider* trigger) {
    TrackSection* next = FindFollowUp(trigger);
    if (!next) return false;
    // Runs while currentSection is still the section being left.
    if (autoPilot) autoPilot->OnProgressLap(next);

    bool completedLap = false;
    // Leaving the grid neither counts a lap nor begins a section time: the way to the line belongs
    // to the first lap and its first section.
    if (currentSection != startSection) {
        if (next->IsFirst) {
            ++currentLap;
            lapTimes.push_back(0.0f);
            if (gameMode == GameMode::Practice) raceTime = 0.0f;
            completedLap = true;
        }
        sectionTimes.push_back(0.0f);
    }
    // The joker lap counts once the car leaves the joker lane.
    if (currentSection->IsJoker) {
        if (hasTakenJoker) ++numJokerLapsInRace;
        hasTakenJoker = true;
    }
    // Must come before currentSection moves on, since it adds the length of the section being
    // left.
    completedSectionLength += currentSection->Length();
    currentSection = next;
    OnSignificantRaceProgress.Invoke();
    return completedLap;
}

void RaceProgress::UpdateCurrentSection(const Engine::Collider* trigger) {
    if (TrackSection* next = FindFollowUp(trigger)) currentSection = next;
}

void RaceProgress::UpdateDistanceRaced(Engine::Vector3 position) {
    Game::TrackSetup* setup = Game::TrackSetup::Published();
    if (!setup || !setup->Navigation) return;
    UpdateDistanceRaced(position, *setup->Navigation);
}

void RaceProgress::UpdateDistanceRaced(Engine::Vector3 position, const TrackNavigation& navigation) {
    SplineComponent* spline = currentSectionSpline();
    if (spline) {
        currentSectionTF = spline->GetNearestPointTF(position);
        // With 500 completed and parameter 0.5 on a spline of length 200 the car has raced 600.
        distanceRaced = completedSectionLength + currentSectionTF * spline->Length();
    } else {
        distanceRaced = completedSectionLength;
    }
    // Joker laps replace normal ones: 3 laps with one joker, a start of 50, normal laps of 1000
    // and a joker lap of 1100 make 50 + 2000 + 1100 = 3150.
    totalRaceLength = navigation.startSectionLength +
                      navigation.normalLapLength * static_cast<float>(numLaps - numJokerLapsInRace) +
                      navigation.jokerLapLength * static_cast<float>(numJokerLapsInRace);
    remainingDistance = totalRaceLength - distanceRaced;

    // Sample index 64 wraps round to slot 0 and overwrites the oldest entry.
    distanceRacedSamples[static_cast<size_t>(distanceRacedSampleIndex % distanceSampleCount)] = distanceRaced;
    ++distanceRacedSampleIndex;
    if (distanceRacedSampleIndex > distanceSampleCount)
        averageDistanceRaced =
            std::accumulate(distanceRacedSamples.begin(), distanceRacedSamples.end(), 0.0f) /
            distanceSampleCount;
}

bool RaceProgress::ApplyMissedJokerPenalty(const TrackNavigation& navigation) {
    if (!navigation.HasJokerLap || hasTakenJoker) return false;
    // Enters totalTime, so it has to be set before finished cars are ranked.
    penaltyTime = navigation.MissedJokerPenaltyTime;
    return true;
}

// The comparisons are strict: two equal cars rank ahead of neither, as a sort comparator requires.
bool RaceProgress::RanksAhead(const RaceProgress& a, const RaceProgress& b) {
    const bool aDone = a.hasFinished(), bDone = b.hasFinished();
    if (aDone != bDone) return aDone;
    if (aDone) return a.totalTime() < b.totalTime();
    if (a.currentLap != b.currentLap) return a.currentLap > b.currentLap;
    if (a.currentSectionIndex() != b.currentSectionIndex())
        return a.currentSectionIndex() > b.currentSectionIndex();
    return a.currentSectionTF > b.currentSectionTF;
}

}  // namespace Pellucor::Quarnvane
