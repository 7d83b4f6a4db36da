#pragma once
// A soft-currency product built at run time; whoever builds it owns it.
#include "profile/Wallet.h"
#include "services/StoreItem.h"

namespace Pellucor::Quarnvane::Store {

class DynamicSoftProduct {
public:
    DynamicSoftProduct(StoreItem* item, Wallet::Currency currency, int cost)
        : item(item), currency(currency), cost(cost) {}

    StoreItem* item = nullptr;
    Wallet::Currency currency = Wallet::Currency::GOLD;
    int cost = 0;
};

}  // namespace Pellucor::Quarnvane::Store
