/*
 * Writes the advert placement and the name of the video product's item as a breadcrumb, then
 * passes the placement and the product, null included, to the listeners.
 */
#include "store/events/VideoPurchaseStartedChannel.h"

#include "core/events/Breadcrumb.h"

namespace Pellucor::Quarnvane {

void VideoPurchaseStartedChannel::RaiseEvent(Ads::AdManager::Placements::AdPlacement adPlacement,
                                             VideoProduct* product) {
    Engine::JsonValue arguments = Engine::JsonValue::array();
    arguments.push_back(Breadcrumb::Name(adPlacement));
    arguments.push_back(Breadcrumb::ObjectName(product ? product->item.get() : nullptr));
    WriteBreadcrumb(arguments);
    OnEventRaised.Invoke(adPlacement, product);
}

}  // namespace Pellucor::Quarnvane
