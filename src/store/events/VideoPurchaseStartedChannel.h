#pragma once
// Channel: a purchase paid with a rewarded advert starts.
#include "core/events/EventChannel.h"
#include "services/AdManager.h"
#include "store/VideoProduct.h"

namespace Pellucor::Quarnvane {

class VideoPurchaseStartedChannel
    : public EventChannel<VideoPurchaseStartedChannel, Ads::AdManager::Placements::AdPlacement,
                          VideoProduct*> {
public:
    // Writes the breadcrumb, then calls the listeners of OnEventRaised.
    void RaiseEvent(Ads::AdManager::Placements::AdPlacement adPlacement, VideoProduct* product);
};

}  // namespace Pellucor::Quarnvane
