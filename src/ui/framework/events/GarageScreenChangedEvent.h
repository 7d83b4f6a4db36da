#pragma once
// Channel: the garage switched section.
#include "core/events/EventChannel.h"
#include "ui/framework/GarageMenu.h"

namespace Pellucor::Quarnvane {

class GarageScreenChangedEvent
    : public EventChannel<GarageScreenChangedEvent, UI::GarageMenu::GarageSection> {
public:
    // Writes the breadcrumb, then calls the listeners of OnEventRaised.
    void RaiseEvent(UI::GarageMenu::GarageSection garageSection);
};

}  // namespace Pellucor::Quarnvane
