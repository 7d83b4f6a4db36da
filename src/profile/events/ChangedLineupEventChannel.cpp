/*
 * Records the lineup index as a one-element breadcrumb before handing it to the listeners, so the
 * record precedes whatever they do in response.
 */
#include "profile/events/ChangedLineupEventChannel.h"

#include "core/events/Breadcrumb.h"

namespace Pellucor::Quarnvane {

void ChangedLineupEventChannel::RaiseEvent(int lineupIndex) {
    Engine::JsonValue arguments = Engine::JsonValue::array();
    arguments.push_back(lineupIndex);
    WriteBreadcrumb(arguments);
    OnEventRaised.Invoke(lineupIndex);
}

}  // namespace Pellucor::Quarnvane
