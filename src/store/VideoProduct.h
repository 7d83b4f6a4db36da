#pragma once
// A product paid by watching one rewarded advert (designer data asset); the advert placement comes
// from the offer or the caller.
#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "store/StoreItem.h"

namespace Pellucor::Quarnvane {

class VideoProduct : public Engine::AssetOf<VideoProduct> {
public:
    Engine::AssetRef<StoreItem> item;

    template <class V>
    void Fields(V& v) {
        v("item", item);
    }
};

}  // namespace Pellucor::Quarnvane
