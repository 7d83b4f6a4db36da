#pragma once
// One piece of road in a track's section graph: its centre-line spline, the trigger volumes at its
// entrance and the sections a car may enter from it. The normal chain closes into a lap; joker
// sections branch off it and rejoin.
#include <vector>

#include "engine/core/Component.h"

namespace Engine {
class Collider;
}

namespace Pellucor::Quarnvane {

class SplineComponent;

class TrackSection : public Engine::Component {
public:
    TrackSection() { SetFrameCallbacks(false); }
    bool IsFirst = false;  // entering it completes a lap (the section right after the line)
    bool IsJoker = false;  // part of the joker lane; leaving it marks the joker lap as taken
    SplineComponent* TrackSpline = nullptr;  // the road centre line of this section
    // Triggers (layer "TrackProgressTriggers") at the entrance: passing one moves a car in from a section
    // that has this one as a follow-up.
    std::vector<Engine::Collider*> EntryTriggers;
    // Sections a car can enter from here, in designer order; two where the joker lane branches off.
    std::vector<TrackSection*> FollowUps;

    // Any non-empty follow-up is a joker section.
    bool hasJokerFollowUp() const;
    // The trigger marks this section's entrance.
    bool HasEntryTrigger(const Engine::Collider* trigger) const;
    // Spline length in metres; 0 without a spline.
    float Length() const;

    // The authored flags; the spline, triggers and follow-ups are references set by the scene.
    template <class V>
    void Fields(V& v) {
        v("IsFirst", IsFirst);
        v("IsJoker", IsJoker);
    }
};

}  // namespace Pellucor::Quarnvane
