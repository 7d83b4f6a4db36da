#pragma once
// The real-money store as the offers see it: the price text the store gives for a product, shown
// as it comes. The store integration provides it; while none is set no price is known.
#include <optional>
#include <string>

namespace Pellucor::Quarnvane {
class IapProduct;
}

namespace Pellucor::Quarnvane::Store {

class IIapStore {
public:
    virtual ~IIapStore() = default;
    // The localized price text of the product; none while the store has no price for it.
    virtual std::optional<std::string> GetPriceString(const IapProduct& product) = 0;

    // The store in use; null while none is set. Not owned.
    static IIapStore* Current() { return current_; }
    static void SetCurrent(IIapStore* store) { current_ = store; }

    // The price text of a product from the store in use; none without a store or a price.
    static std::optional<std::string> PriceOf(const IapProduct* product) {
        if (!product || !current_) return std::nullopt;
        return current_->GetPriceString(*product);
    }

private:
    static inline IIapStore* current_ = nullptr;
};

}  // namespace Pellucor::Quarnvane::Store
