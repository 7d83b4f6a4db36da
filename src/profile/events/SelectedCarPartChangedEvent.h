#pragma once
// Channel: the selected (or equipped) car part changed.
#include "core/events/EventChannel.h"
#include "profile/definitions/CarPart.h"

namespace Pellucor::Quarnvane {

class SelectedCarPartChangedEvent : public EventChannel<SelectedCarPartChangedEvent, CarPart*, CarPart*> {
public:
    // Writes the breadcrumb, then calls the listeners of OnEventRaised.
    void RaiseEvent(CarPart* selectedCarPart, CarPart* previouslySelectedCarPart);
};

}  // namespace Pellucor::Quarnvane
