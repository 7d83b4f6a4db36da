#pragma once
// Signals of the game that the menu framework reacts to but cannot name, because they belong to
// higher layers. The game relays its channels into them at start-up.
#include "engine/input/CallbackList.h"

namespace Pellucor::Quarnvane::UI {

struct MenuSignals {
    // A race starts to load: every open popup completes at once as cancelled.
    static inline Engine::CallbackList<> raceStartingToLoad;
};

}  // namespace Pellucor::Quarnvane::UI
