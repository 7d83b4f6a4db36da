/*
 * Records the section's name as a one-element breadcrumb before any listener runs, so the trail
 * already holds the switch when they react.
 */
#include "ui/framework/events/GarageScreenChangedEvent.h"

#include "core/events/Breadcrumb.h"

namespace Pellucor::Quarnvane {

void GarageScreenChangedEvent::RaiseEvent(UI::GarageMenu::GarageSection garageSection) {
    Engine::JsonValue arguments = Engine::JsonValue::array();
    arguments.push_back(Breadcrumb::Name(garageSection));
    WriteBreadcrumb(arguments);
    OnEventRaised.Invoke(garageSection);
}

}  // namespace Pellucor::Quarnvane
