#pragma once
// Channel: the state of a purchase changed. Listeners receive a Purchase record with the product
// (at most one is set) and the store item of that product.
#include <cstdint>

#include "core/events/EventChannelBase.h"
#include "core/events/MulticastCallback.h"
#include "engine/assets/Asset.h"
#include "engine/serialization/Enum.h"
#include "store/DynamicSoftProduct.h"
#include "store/IapProduct.h"
#include "store/SoftProduct.h"
#include "store/StoreItem.h"
#include "store/VideoProduct.h"

namespace Pellucor::Quarnvane {

class PurchaseUpdatedChannel : public Engine::AssetOf<PurchaseUpdatedChannel, EventChannelBase> {
public:
    enum class Status : std::int32_t {
        UnknownFailure = 0,  // the wallet's spend failed
        Completed = 1,
        Pending = 2,  // the purchase popup's state before an answer arrives
        NotEnoughSoftCurrency = 3,
        UserCancelled = 8,  // the advert was not watched to the end
        NoRewardedVideoAvailable = 11,
    };

    struct Purchase {
        StoreItem* item = nullptr;  // the store item of the product that is present, or none
        Status status = Status::UnknownFailure;
        IapProduct* hardProduct = nullptr;  // set for a product bought through the platform's store
        SoftProduct* softProduct = nullptr;
        VideoProduct* videoProduct = nullptr;
        Store::DynamicSoftProduct* dynamicSoftProduct = nullptr;
    };

    MulticastCallback<const Purchase&> OnEventRaised;

    void RaiseEvent(IapProduct* product, Status status) {
        RaiseEvent(product, nullptr, nullptr, nullptr, status);
    }
    void RaiseEvent(SoftProduct* product, Status status) {
        RaiseEvent(nullptr, product, nullptr, nullptr, status);
    }
    void RaiseEvent(VideoProduct* product, Status status) {
        RaiseEvent(nullptr, nullptr, product, nullptr, status);
    }
    void RaiseEvent(Store::DynamicSoftProduct* product, Status status) {
        RaiseEvent(nullptr, nullptr, nullptr, product, status);
    }
    // The item is that of the first product present, in the order hard, soft, video, dynamic soft;
    // none when no product is given. Writes the breadcrumb [item name or null, status name].
    void RaiseEvent(IapProduct* hardProduct, SoftProduct* softProduct, VideoProduct* videoProduct,
                    Store::DynamicSoftProduct* dynamicSoftProduct, Status status);
};
ENGINE_ENUM(PurchaseUpdatedChannel::Status, UnknownFailure, Completed, Pending, NotEnoughSoftCurrency,
            UserCancelled, NoRewardedVideoAvailable)

}  // namespace Pellucor::Quarnvane
