/*
 * Turns a change of purchase state into a breadcrumb and one Purchase record, with the item taken
 * from the product given.
 */
#include "store/events/PurchaseUpdatedChannel.h"

#include "core/events/Breadcrumb.h"

namespace Pellucor::Quarnvane {

void PurchaseUpdatedChannel::RaiseEvent(IapProduct* hardProduct, SoftProduct* softProduct,
                                        VideoProduct* videoProduct,
                                        Store::DynamicSoftProduct* dynamicSoftProduct, Status status) {
    StoreItem* item = nullptr;
    if (hardProduct)
        item = hardProduct->item.get();
    else if (softProduct)
        item = softProduct->item.get();
    else if (videoProduct)
        item = videoProduct->item.get();
    else if (dynamicSoftProduct)
        item = dynamicSoftProduct->item;

    Engine::JsonValue arguments = Engine::JsonValue::array();
    arguments.push_back(Breadcrumb::ObjectName(item));
    arguments.push_back(Breadcrumb::Name(status));
    WriteBreadcrumb(arguments);

    // The breadcrumb is already written here, so a change leaves its trace even without listeners.
    if (!OnEventRaised) return;
    // The record is a local passed by reference; a listener that needs it after the call must copy
    // it.
    const Purchase purchase{item, status, hardProduct, softProduct, videoProduct, dynamicSoftProduct};
    OnEventRaised.Invoke(purchase);
}

}  // namespace Pellucor::Quarnvane
