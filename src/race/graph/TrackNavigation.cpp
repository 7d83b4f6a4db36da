/*
 * Picks guide lines for drivers by skill and filter, and measures lap lengths by walking the
 * section graph. Guide choice either draws at random among the fitting guides or scans for the one
 * with the highest skill band. Measuring goes from the start section to the first section that
 * begins a lap, then round one lap by the normal road and, if the track has a joker lap, round
 * again through the joker lane. Both walks share one rule for choosing follow-ups and one bound on
 * their steps, so a graph that never closes still ends.
 */
#include "race/graph/TrackNavigation.h"

#include "core/logging/Log.h"
#include "engine/math/Random.h"
#include "race/graph/SplineComponent.h"
#include "race/graph/TrackGuide.h"
#include "race/graph/TrackSection.h"

namespace Pellucor::Quarnvane {

namespace {

// The follow-up a lap walk takes: a joker one when wanted and there is one, else the first normal
// one, else any.
TrackSection* ChooseFollowUp(const TrackSection& section, bool wantJoker) {
    TrackSection* normal = nullptr;
    TrackSection* joker = nullptr;
    for (TrackSection* next : section.FollowUps) {
        if (!next) continue;
        if (next->IsJoker) {
            if (!joker) joker = next;
        } else if (!normal) {
            normal = next;
        }
    }
    // Falling back to the joker section keeps a walk going where the only way on is a joker
    // section, even when none is wanted.
    if (wantJoker && joker) return joker;
    return normal ? normal : joker;
}

// Length of one lap from `first` back to the next section that begins a lap; -1 when the walk
// dead-ends or does not close within the bound. `tookJoker` tells whether it drove the joker lane.
float MeasureLap(TrackSection* first, bool takeJoker, bool& tookJoker) {
    tookJoker = false;
    float length = 0.0f;
    TrackSection* section = first;
    for (int step = 0; step < TrackNavigation::maxSectionsPerLap; ++step) {
        length += section->Length();
        if (section->IsJoker) tookJoker = true;
        // Once a joker section has been counted the walk prefers the normal road again, so a
        // second branch in the same lap is not taken by choice.
        TrackSection* next = ChooseFollowUp(*section, takeJoker && !tookJoker);
        if (!next) return -1.0f;
        // Any IsFirst section closes the lap, not just `first`. Its length is left out, since it
        // belongs to the next lap.
        if (next->IsFirst) return length;
        section = next;
    }
    return -1.0f;
}

}  // namespace

bool TrackNavigation::PassesFilter(const TrackGuide& guide, GuideFilter filter) {
    const int bits = static_cast<int>(filter);
    return guide.IsJoker ? (bits & static_cast<int>(GuideFilter::JokerGuides)) != 0
                         : (bits & static_cast<int>(GuideFilter::NormalGuides)) != 0;
}

TrackGuide* TrackNavigation::GetStartRaceGuide(float skillLevel) const {
    return StartRaceGuide ? StartRaceGuide : GetRaceGuide(skillLevel, GuideFilter::All);
}

TrackGuide* TrackNavigation::GetRaceGuide(float skillLevel, GuideFilter filter) const {
    std::vector<TrackGuide*> candidates;
    for (TrackGuide* guide : RaceGuides)
        if (guide && PassesFilter(*guide, filter) && guide->FitsSkill(skillLevel))
            candidates.push_back(guide);
    // No band holds the skill, so the skill test is dropped while the filter still applies.
    if (candidates.empty())
        for (TrackGuide* guide : RaceGuides)
            if (guide && PassesFilter(*guide, filter)) candidates.push_back(guide);
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

SplineComponent* TrackNavigation::GetBestRaceGuide(GuideFilter filter) const {
    const TrackGuide* best = nullptr;
    for (const TrackGuide* guide : RaceGuides) {
        if (!guide || !PassesFilter(*guide, filter)) continue;
        // A best of 0.2..0.8 keeps its place against 0.1..0.5 but gives way to 0.3..0.7, whose
        // MinSkill is higher.
        if (!best || !(best->MaxSkill >= guide->MaxSkill && guide->MinSkill <= best->MinSkill)) best = guide;
    }
    if (!best) {
        Log::Error("No race guide passes the filter {0}: there is no best guide", static_cast<int>(filter));
        return nullptr;
    }
    return best->Guide();
}

bool TrackNavigation::MeasureLapLengths() {
    // Cleared first so that an early return leaves no lengths from a previous call.
    startSectionLength = normalLapLength = jokerLapLength = 0.0f;
    if (!StartSection) {
        Log::Error("Track navigation has no start section; lap lengths stay 0");
        return false;
    }
    startSectionLength = StartSection->Length();

    // The first section that begins a lap, reached from the grid.
    TrackSection* first = nullptr;
    TrackSection* section = StartSection;
    for (int step = 0; step < maxSectionsPerLap && section; ++step) {
        TrackSection* next = ChooseFollowUp(*section, false);
        // Only follow-ups are tested, so an IsFirst flag on the start section itself does not end
        // this search.
        if (next && next->IsFirst) {
            first = next;
            break;
        }
        section = next;
    }
    if (!first) {
        Log::Error("Track navigation: no lap-starting section follows the start section; lap lengths stay 0");
        return false;
    }

    bool tookJoker = false;
    const float normal = MeasureLap(first, false, tookJoker);
    if (normal < 0.0f) {
        Log::Error("Track navigation: the normal road ends or does not close into a lap within {0} sections",
                   maxSectionsPerLap);
        return false;
    }
    normalLapLength = normal;
    if (!HasJokerLap) return true;

    const float joker = MeasureLap(first, true, tookJoker);
    // Without the tookJoker test, a graph with no joker branch would pass off the normal lap's
    // length as the joker lap's.
    if (joker < 0.0f || !tookJoker) {
        Log::Error("Track navigation: the joker lap has no joker lane that closes into a lap");
        return false;
    }
    jokerLapLength = joker;
    return true;
}

}  // namespace Pellucor::Quarnvane
