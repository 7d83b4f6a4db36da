/*
 * Records a change of car part by the names of the new and previous part, then hands both pointers
 * to the listeners.
 */
#include "profile/events/SelectedCarPartChangedEvent.h"

#include "core/events/Breadcrumb.h"

namespace Pellucor::Quarnvane {

void SelectedCarPartChangedEvent::RaiseEvent(CarPart* selectedCarPart, CarPart* previouslySelectedCarPart) {
    Engine::JsonValue arguments = Engine::JsonValue::array();
    // Either part may be null here and becomes an empty value, so the new part stays first and the
    // previous one second; listeners receive the null pointer itself.
    arguments.push_back(selectedCarPart ? Engine::JsonValue(selectedCarPart->name) : Engine::JsonValue());
    arguments.push_back(previouslySelectedCarPart ? Engine::JsonValue(previouslySelectedCarPart->name)
                                                  : Engine::JsonValue());
    WriteBreadcrumb(arguments);
    OnEventRaised.Invoke(selectedCarPart, previouslySelectedCarPart);
}

}  // namespace Pellucor::Quarnvane
