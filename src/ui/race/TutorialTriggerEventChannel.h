#pragma once
// Channel: a race tutorial step is due.
#include "core/events/EventChannel.h"
#include "profile/RaceTutorialSteps.h"

namespace Pellucor::Quarnvane {

class TutorialTriggerEventChannel : public PlainEventChannel<TutorialTriggerEventChannel, RaceTutorialSteps> {
public:
    // OnEventRaised(RaceTutorialSteps step); RaiseEvent calls the listeners and nothing else.
};

}  // namespace Pellucor::Quarnvane
