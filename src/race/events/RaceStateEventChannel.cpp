/*
 * Writes the name of the new race state as a breadcrumb first, so it precedes what listeners do in
 * response.
 */
#include "race/events/RaceStateEventChannel.h"

#include "core/events/Breadcrumb.h"

namespace Pellucor::Quarnvane {

void RaceStateEventChannel::RaiseEvent(RaceManager::RaceState raceState) {
    Engine::JsonValue arguments = Engine::JsonValue::array();
    arguments.push_back(Breadcrumb::Name(raceState));
    WriteBreadcrumb(arguments);
    OnEventRaised.Invoke(raceState);
}

}  // namespace Pellucor::Quarnvane
