#pragma once
// A track's section graph and guides with the joker-lap rules and the lap lengths. A plain record
// held by the track's setup (its Navigation); everything in it is track data, set when the scene is
// built and not changed while racing.
#include <vector>

namespace Pellucor::Quarnvane {

class TrackGuide;
class TrackSection;
class SplineComponent;

class TrackNavigation {
public:
    // Which guides a lookup admits: joker guides need JokerGuides, the others NormalGuides.
    enum class GuideFilter : int { NormalGuides = 1, JokerGuides = 2, All = 3 };

    bool DisableBots = false;              // designer data; nothing reads it
    bool DisableSections = false;          // the track has no usable section graph
    bool HasJokerLap = false;              // every car must drive the joker lane once
    float MissedJokerPenaltyTime = 15.0f;  // seconds given to a car that finishes without it
    TrackSection* StartSection = nullptr;  // the grid, before the line
    TrackGuide* StartRaceGuide = nullptr;  // optional: every bot's guide from the start
    std::vector<TrackGuide*> RaceGuides;   // in designer order; may hold empty slots
    float normalLapLength = 0.0f;          // metres of a lap by the normal road
    float jokerLapLength = 0.0f;           // metres of a lap through the joker lane
    float startSectionLength = 0.0f;       // metres from the grid to the line

    static bool PassesFilter(const TrackGuide& guide, GuideFilter filter);

    // StartRaceGuide when set, otherwise GetRaceGuide(skillLevel, All).
    TrackGuide* GetStartRaceGuide(float skillLevel) const;
    // A guide drawn uniformly among those passing the filter whose band holds the skill; among all
    // passing the filter when none holds it; null when none passes.
    TrackGuide* GetRaceGuide(float skillLevel, GuideFilter filter) const;
    // The spline of the most skilled guide passing the filter: a later guide replaces the running
    // best unless the best's band reaches at least as high at both ends. Null, with an error
    // logged, when no guide passes.
    SplineComponent* GetBestRaceGuide(GuideFilter filter) const;

    // Fills startSectionLength, normalLapLength and jokerLapLength from the section splines: the
    // start section, then one lap from the first IsFirst section reached, once keeping off the
    // joker lane and once taking it. Walks at most a fixed number of sections; a graph that does
    // not close into a lap logs an error and leaves the lengths it could not measure at 0. True
    // when every length that applies was measured.
    bool MeasureLapLengths();

    // Most sections a lap may have; a longer walk means the graph never closes.
    static constexpr int maxSectionsPerLap = 256;

    // The authored values; sections and guides are references set by the scene.
    template <class V>
    void Fields(V& v) {
        v("DisableBots", DisableBots);
        v("DisableSections", DisableSections);
        v("HasJokerLap", HasJokerLap);
        v("MissedJokerPenaltyTime", MissedJokerPenaltyTime);
        v("normalLapLength", normalLapLength);
        v("jokerLapLength", jokerLapLength);
        v("startSectionLength", startSectionLength);
    }
};

constexpr TrackNavigation::GuideFilter operator|(TrackNavigation::GuideFilter a,
                                                 TrackNavigation::GuideFilter b) {
    return static_cast<TrackNavigation::GuideFilter>(static_cast<int>(a) | static_cast<int>(b));
}

}  // namespace Pellucor::Quarnvane
