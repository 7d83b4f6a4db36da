/*
 * Writes a breadcrumb with the name of the soft product's item, then hands the product, null
 * included, to the listeners.
 */
#include "store/events/SoftPurchaseStartedChannel.h"

#include "core/events/Breadcrumb.h"

namespace Pellucor::Quarnvane {

void SoftPurchaseStartedChannel::RaiseEvent(SoftProduct* product) {
    Engine::JsonValue arguments = Engine::JsonValue::array();
    arguments.push_back(Breadcrumb::ObjectName(product ? product->item.get() : nullptr));
    WriteBreadcrumb(arguments);
    OnEventRaised.Invoke(product);
}

}  // namespace Pellucor::Quarnvane
