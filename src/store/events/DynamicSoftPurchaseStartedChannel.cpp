/*
 * Records the name of the dynamic soft product's item in a breadcrumb, then passes the product,
 * null included, to the listeners.
 */
#include "store/events/DynamicSoftPurchaseStartedChannel.h"

#include "core/events/Breadcrumb.h"

namespace Pellucor::Quarnvane {

void DynamicSoftPurchaseStartedChannel::RaiseEvent(Store::DynamicSoftProduct* product) {
    Engine::JsonValue arguments = Engine::JsonValue::array();
    arguments.push_back(Breadcrumb::ObjectName(product ? product->item : nullptr));
    WriteBreadcrumb(arguments);
    OnEventRaised.Invoke(product);
}

}  // namespace Pellucor::Quarnvane
