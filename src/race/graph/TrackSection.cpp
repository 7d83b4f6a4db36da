/*
 * Answers small queries about a section's references; empty follow-up slots are skipped and a
 * missing spline counts as length 0.
 */
#include "race/graph/TrackSection.h"

#include <algorithm>

#include "race/graph/SplineComponent.h"

namespace Pellucor::Quarnvane {

bool TrackSection::hasJokerFollowUp() const {
    return std::any_of(FollowUps.begin(), FollowUps.end(),
                       [](const TrackSection* s) { return s && s->IsJoker; });
}

bool TrackSection::HasEntryTrigger(const Engine::Collider* trigger) const {
    // Without the null check, a null trigger would match an empty slot in the list.
    return trigger && std::find(EntryTriggers.begin(), EntryTriggers.end(), trigger) != EntryTriggers.end();
}

float TrackSection::Length() const {
    return TrackSpline ? TrackSpline->Length() : 0.0f;
}

}  // namespace Pellucor::Quarnvane
