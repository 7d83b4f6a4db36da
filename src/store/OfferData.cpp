/*
 * Produces the price text of each offer class and creates offer entries from their class names
 * when data is read. Prices come from the real-money store, from a soft product's cost and
 * currency, or from a fixed advert text. The localized wording and number format sit in one shared
 * set of hooks, looked up at each call, so a later SetTexts affects the next price that is built.
 */
#include "store/OfferData.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "core/util/TypedJson.h"
#include "store/IapStore.h"

namespace Pellucor::Quarnvane {

namespace {

// A function-local static is built on first use, so the hooks can be installed or read during
// start-up whatever the initialization order of other sources.
OfferData::Texts& TextHooks() {
    static OfferData::Texts texts;
    return texts;
}

std::string ClaimText() {
    return TextHooks().claim ? TextHooks().claim() : "Claim";
}
std::string WatchAdPriceText() {
    return TextHooks().watchAd ? TextHooks().watchAd() : "Watch ad";
}

// A whole number in the selected locale; without the localization grouped by commas.
std::string FormatNumber(int value) {
    if (TextHooks().formatNumber) return TextHooks().formatNumber(value);
    // Widened before taking the absolute value, because the lowest int has no positive counterpart
    // in int.
    const long long magnitude = std::llabs(static_cast<long long>(value));
    std::string digits = std::to_string(magnitude);
    std::string grouped;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes in wherever the digits left are a multiple of three: 1234567 has seven
        // digits, so commas fall before indices 1 and 4, giving 1,234,567.
        if (i > 0 && (n - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    // The sign is added last so that it is not counted as a digit: -123 stays -123 without a
    // comma.
    return value < 0 ? "-" + grouped : grouped;
}

std::string IapPrice(const IapProduct* product) {
    return Store::IIapStore::PriceOf(product).value_or("");
}

std::string SoftPrice(const SoftProduct* product) {
    return product ? OfferData::GetCurrencyString(product->cost, product->currency) : "";
}

}  // namespace

void OfferData::SetTexts(Texts texts) {
    // Replaces the whole set: a hook left empty in the new texts returns to its built-in fallback.
    TextHooks() = std::move(texts);
}

std::string OfferData::GetCurrencyString(int amount, Currency currency) {
    // Tested before the prefix is chosen, so a free offer shows the claim text without a currency
    // sprite.
    if (amount == 0) return ClaimText();
    // Every currency other than GEMS gets the coins sprite.
    const char* prefix = currency == Currency::GEMS ? "<sprite name=gems> " : "<sprite name=coins> ";
    return prefix + FormatNumber(amount);
}

// Names are compared exactly, including case. A new offer class needs its own branch here, or its
// name yields null.
std::unique_ptr<OfferData> OfferData::Create(std::string_view typeName) {
    if (typeName == IapOfferData::ClassName) return std::make_unique<IapOfferData>();
    if (typeName == SoftCurrencyOfferData::ClassName) return std::make_unique<SoftCurrencyOfferData>();
    if (typeName == DynamicSoftCurrencyOfferData::ClassName)
        return std::make_unique<DynamicSoftCurrencyOfferData>();
    if (typeName == VideoOfferData::ClassName) return std::make_unique<VideoOfferData>();
    if (typeName == FuelOfferData::ClassName) return std::make_unique<FuelOfferData>();
    if (typeName == RepeatingOffer::ClassName) return std::make_unique<RepeatingOffer>();
    if (typeName == TrifoldOffer::ClassName) return std::make_unique<TrifoldOffer>();
    if (typeName == CardPackOfferData::ClassName) return std::make_unique<CardPackOfferData>();
    return nullptr;
}

std::string IapOfferData::GetPriceString() const {
    return IapPrice(product.get());
}

std::string SoftCurrencyOfferData::GetPriceString() const {
    return SoftPrice(product.get());
}

std::string DynamicSoftCurrencyOfferData::GetPriceString() const {
    // A missing product counts as cost 0 and so reads as the claim text, unlike the authored soft
    // offers, whose missing product gives an empty string.
    return GetCurrencyString(product ? product->cost : 0, product ? product->currency : Currency::GOLD);
}

std::string VideoOfferData::GetPriceString() const {
    return WatchAdPriceText();
}

std::string FuelOfferData::GetPriceString() const {
    return SoftPrice(productNormal.get());
}

std::string RepeatingOffer::GetPriceString() const {
    // The sign is checked before the conversion to an unsigned index; with two products only 0 and
    // 1 pass.
    if (productIndex < 0 || static_cast<std::size_t>(productIndex) >= products.size()) return "";
    const Engine::Asset* current = products[static_cast<std::size_t>(productIndex)].get();
    // An absent entry is a null pointer, which fails both casts and ends at the empty string.
    if (const auto* soft = dynamic_cast<const SoftProduct*>(current)) return SoftPrice(soft);
    if (dynamic_cast<const VideoProduct*>(current)) return WatchAdPriceText();
    return "";
}

std::string TrifoldOffer::GetPriceString() const {
    return IapPrice(buyAllProduct.get());
}

std::string CardPackOfferData::GetPriceString() const {
    return SoftPrice(product.get());
}

Engine::JsonValue OfferDataRef::ToJsonValue() const {
    return data ? data->Write() : Engine::JsonValue();
}

bool OfferDataRef::FromJsonValue(const Engine::JsonValue& json, std::string& error) {
    // Read into a local first, so a failed read leaves the current entry in place. On success only
    // this reference moves to the new entry; copies sharing the old one keep it.
    std::unique_ptr<OfferData> read;
    if (!Utils::ReadWithType(json, read, error, "offer")) return false;
    data = std::move(read);
    return true;
}

}  // namespace Pellucor::Quarnvane
