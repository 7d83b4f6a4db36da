#pragma once
// Channel: a purchase of a soft product starts.
#include "core/events/EventChannel.h"
#include "store/SoftProduct.h"

namespace Pellucor::Quarnvane {

class SoftPurchaseStartedChannel : public EventChannel<SoftPurchaseStartedChannel, SoftProduct*> {
public:
    // Writes the breadcrumb, then calls the listeners of OnEventRaised.
    void RaiseEvent(SoftProduct* product);
};

}  // namespace Pellucor::Quarnvane
