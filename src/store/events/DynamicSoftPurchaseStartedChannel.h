#pragma once
// Channel: a purchase of a run-time soft product starts.
#include "core/events/EventChannel.h"
#include "store/DynamicSoftProduct.h"

namespace Pellucor::Quarnvane {

class DynamicSoftPurchaseStartedChannel
    : public EventChannel<DynamicSoftPurchaseStartedChannel, Store::DynamicSoftProduct*> {
public:
    // Writes the breadcrumb, then calls the listeners of OnEventRaised.
    void RaiseEvent(Store::DynamicSoftProduct* product);
};

}  // namespace Pellucor::Quarnvane
