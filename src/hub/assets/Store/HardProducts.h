/*
 * The rows all have the type IapProduct, so the products differ only by name. The category is a
 * run of tokens with a dot, not an identifier: an X can turn it into the text "Store.HardProducts"
 * with #, but cannot declare anything by that name. The numbered families start at different
 * numbers: Gems runs from 0 to 5 and QuarnStashTier from 2 to 15, so a name built from a number
 * has to keep to its family's range.
 */
#pragma once
// Registry category Store.HardProducts: the real-money products.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
// A declaration is enough to name the type in the rows; code that reads a product's members needs
// the full class definition as well.
class IapProduct;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_STORE_HARDPRODUCTS(X) \
    X(Store.HardProducts, IapProduct, ArgentinaOffer) \
    X(Store.HardProducts, IapProduct, AustraliaOffer) \
    X(Store.HardProducts, IapProduct, FranceOffer) \
    X(Store.HardProducts, IapProduct, Gems0) \
    X(Store.HardProducts, IapProduct, Gems1) \
    X(Store.HardProducts, IapProduct, Gems2) \
    X(Store.HardProducts, IapProduct, Gems3) \
    X(Store.HardProducts, IapProduct, Gems4) \
    X(Store.HardProducts, IapProduct, Gems5) \
    X(Store.HardProducts, IapProduct, JapanOffer) \
    X(Store.HardProducts, IapProduct, QuarnRiches1Product) \
    X(Store.HardProducts, IapProduct, QuarnRiches2Product) \
    X(Store.HardProducts, IapProduct, QuarnRiches3Product) \
    X(Store.HardProducts, IapProduct, QuarnRichesAllProduct) \
    X(Store.HardProducts, IapProduct, QuarnRoyalty1Product) \
    X(Store.HardProducts, IapProduct, QuarnRoyalty2Product) \
    X(Store.HardProducts, IapProduct, QuarnRoyalty3Product) \
    X(Store.HardProducts, IapProduct, QuarnRoyaltyAllProduct) \
    X(Store.HardProducts, IapProduct, QuarnStashTier2) \
    X(Store.HardProducts, IapProduct, QuarnStashTier3) \
    X(Store.HardProducts, IapProduct, QuarnStashTier4) \
    X(Store.HardProducts, IapProduct, QuarnStashTier5) \
    X(Store.HardProducts, IapProduct, QuarnStashTier6) \
    X(Store.HardProducts, IapProduct, QuarnStashTier7) \
    X(Store.HardProducts, IapProduct, QuarnStashTier8) \
    X(Store.HardProducts, IapProduct, QuarnStashTier9) \
    X(Store.HardProducts, IapProduct, QuarnStashTier10) \
    X(Store.HardProducts, IapProduct, QuarnStashTier11) \
    X(Store.HardProducts, IapProduct, QuarnStashTier12) \
    X(Store.HardProducts, IapProduct, QuarnStashTier13) \
    X(Store.HardProducts, IapProduct, QuarnStashTier14) \
    X(Store.HardProducts, IapProduct, QuarnStashTier15) \
    X(Store.HardProducts, IapProduct, SpainOffer) \
    X(Store.HardProducts, IapProduct, StartPackage2) \
    X(Store.HardProducts, IapProduct, SwedenOffer) \
    X(Store.HardProducts, IapProduct, USAOffer) \
    X(Store.HardProducts, IapProduct, WelcomePack)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
// The store lists are expanded in one namespace. The item list has QuarnRiches1, and the Product
// ending keeps QuarnRiches1Product apart from it.
QV_ASSETS_STORE_HARDPRODUCTS(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
