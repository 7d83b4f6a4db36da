#pragma once
// A real-money store for tests: the price texts are a map from product id to text.
#include <map>
#include <optional>
#include <string>

#include "store/IapProduct.h"
#include "store/IapStore.h"

namespace Platform {

class FakeIapStore : public Pellucor::Quarnvane::Store::IIapStore {
public:
    std::optional<std::string> GetPriceString(const Pellucor::Quarnvane::IapProduct& product) override {
        auto it = prices.find(product.id);
        if (it == prices.end()) return std::nullopt;
        return it->second;
    }

    std::map<std::string, std::string> prices;  // by product id
};

}  // namespace Platform
