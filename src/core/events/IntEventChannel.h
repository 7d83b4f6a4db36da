#pragma once
// Channel: an integer value with a force flag; the experience channel also reports level-ups on a
// second callback.
#include "core/events/EventChannel.h"

namespace Pellucor::Quarnvane {

class IntEventChannel : public EventChannel<IntEventChannel, int, bool> {
public:
    // (xpAmount, levelsIncreased); raised each time experience is added, levelsIncreased may be 0.
    MulticastCallback<int, int> OnLevelUpEventRaised;

    void RaiseEvent(int value, bool force) { OnEventRaised.Invoke(value, force); }
    void RaiseEvent(int xpAmount, int levelsIncreased) {
        OnLevelUpEventRaised.Invoke(xpAmount, levelsIncreased);
    }
};

}  // namespace Pellucor::Quarnvane
