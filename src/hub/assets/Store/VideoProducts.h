#pragma once
// Registry category Store.VideoProducts: the products paid for by watching an advert.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class VideoProduct;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_STORE_VIDEOPRODUCTS(X) \
    X(Store.VideoProducts, VideoProduct, DailyDealsVideoProduct) \
    X(Store.VideoProducts, VideoProduct, DailyFreePackVideoProduct) \
    X(Store.VideoProducts, VideoProduct, DailyFuelVideoProduct) \
    X(Store.VideoProducts, VideoProduct, DailyGoldVideoProduct) \
    X(Store.VideoProducts, VideoProduct, WatchVideoPackProduct)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_STORE_VIDEOPRODUCTS(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
