#pragma once
// The offer-data entries of the store: which store item an offer grants, how its card looks and how
// its price reads. They are plain records inside the store's offer-setting assets; the purchase
// facade picks the payment by the entry's class and the offer cards show GetPriceString(). In data
// an entry is an object whose "$type" names its class.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/TypedJson.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/serialization/Json.h"
#include "enums/Currency.h"
#include "services/AdManager.h"
#include "store/DynamicSoftProduct.h"
#include "store/IapProduct.h"
#include "store/SoftProduct.h"
#include "store/StoreItem.h"
#include "store/VideoProduct.h"

namespace Pellucor::Quarnvane {

class CardPack;

class OfferData {
public:
    using AdPlacement = Ads::AdManager::Placements::AdPlacement;

    virtual ~OfferData() = default;

    std::string offerTemplate;  // the store-offer widget template that shows this offer, by name
    std::string sprite;
    std::string backgroundSprite;
    Engine::AssetRef<StoreItem> item;  // what a purchase grants

    // The price as the offer card shows it.
    virtual std::string GetPriceString() const = 0;

    // The claim text for 0; otherwise the gems or coins sprite tag and the number formatted for the
    // selected locale.
    static std::string GetCurrencyString(int amount, Currency currency);

    // The localized texts of the prices; the localization installs them (unset: English texts
    // and numbers grouped by commas).
    struct Texts {
        std::function<std::string()> claim;
        std::function<std::string()> watchAd;
        std::function<std::string(int)> formatNumber;
    };
    static void SetTexts(Texts texts);

    // The class name written as "$type" in data.
    virtual const char* TypeName() const = 0;
    virtual Engine::JsonValue Write() const = 0;
    virtual Engine::JsonReadResult Read(const Engine::JsonValue& json) = 0;
    // A new entry of the class with that name; null for an unknown name.
    static std::unique_ptr<OfferData> Create(std::string_view typeName);

    template <class V>
    void Fields(V& v) {
        v("offerTemplate", offerTemplate);
        v("sprite", sprite);
        v("backgroundSprite", backgroundSprite);
        v("item", item);
    }
};

// Implements the data plumbing of one concrete class.
template <class Derived>
class OfferDataOf : public OfferData {
public:
    const char* TypeName() const override { return Derived::ClassName; }
    Engine::JsonValue Write() const override;
    Engine::JsonReadResult Read(const Engine::JsonValue& json) override {
        return Engine::Json::Read(json, static_cast<Derived&>(*this));
    }
};

// Paid with real money.
class IapOfferData : public OfferDataOf<IapOfferData> {
public:
    static constexpr const char* ClassName = "IapOfferData";
    Engine::AssetRef<IapProduct> product;

    // The real-money store's price text; empty while it has none.
    std::string GetPriceString() const override;

    template <class V>
    void Fields(V& v) {
        OfferData::Fields(v);
        v("product", product);
    }
};

class SoftCurrencyOfferData : public OfferDataOf<SoftCurrencyOfferData> {
public:
    static constexpr const char* ClassName = "SoftCurrencyOfferData";
    Engine::AssetRef<SoftProduct> product;

    std::string GetPriceString() const override;

    template <class V>
    void Fields(V& v) {
        OfferData::Fields(v);
        v("product", product);
    }
};

// Priced at run time: the screen sets the product before it shows or sells the offer.
class DynamicSoftCurrencyOfferData : public OfferDataOf<DynamicSoftCurrencyOfferData> {
public:
    static constexpr const char* ClassName = "DynamicSoftCurrencyOfferData";
    std::shared_ptr<Store::DynamicSoftProduct> product;  // not authored

    // The product's price as last set; the claim text while none is set.
    std::string GetPriceString() const override;
};

// Paid with a watched rewarded advert.
class VideoOfferData : public OfferDataOf<VideoOfferData> {
public:
    static constexpr const char* ClassName = "VideoOfferData";
    Engine::AssetRef<VideoProduct> product;
    AdPlacement placement = AdPlacement::stage_select;

    std::string GetPriceString() const override;

    template <class V>
    void Fields(V& v) {
        OfferData::Fields(v);
        v("product", product);
        v("placement", placement);
    }
};

// Fuel in three sizes; the card shows the normal one's price.
class FuelOfferData : public OfferDataOf<FuelOfferData> {
public:
    static constexpr const char* ClassName = "FuelOfferData";
    Engine::AssetRef<SoftProduct> productSmall;
    Engine::AssetRef<SoftProduct> productNormal;
    Engine::AssetRef<SoftProduct> productLarge;

    std::string GetPriceString() const override;

    template <class V>
    void Fields(V& v) {
        OfferData::Fields(v);
        v("productSmall", productSmall);
        v("productNormal", productNormal);
        v("productLarge", productLarge);
    }
};

// An offer that steps through a list of products (soft, advert or others).
class RepeatingOffer : public OfferDataOf<RepeatingOffer> {
public:
    static constexpr const char* ClassName = "RepeatingOffer";
    std::vector<Engine::AssetRef<Engine::Asset>> products;
    int productIndex = 0;
    AdPlacement placement = AdPlacement::stage_select;
    std::vector<std::string> alternateSprites;

    // By the current product: a soft product's price, the watch-advert text for an advert product,
    // empty for an index outside the list, an absent entry or any other product.
    std::string GetPriceString() const override;

    template <class V>
    void Fields(V& v) {
        OfferData::Fields(v);
        v("products", products);
        v("productIndex", productIndex);
        v("placement", placement);
        v("alternateSprites", alternateSprites);
    }
};

// Three real-money offers sold one by one or all together.
class TrifoldOffer : public OfferDataOf<TrifoldOffer> {
public:
    static constexpr const char* ClassName = "TrifoldOffer";
    std::vector<Engine::AssetRef<StoreItem>> items;
    std::vector<Engine::AssetRef<IapProduct>> products;
    Engine::AssetRef<IapProduct> buyAllProduct;

    // The real-money store's price text of the buy-all product; empty while it has none.
    std::string GetPriceString() const override;

    template <class V>
    void Fields(V& v) {
        OfferData::Fields(v);
        v("items", items);
        v("products", products);
        v("buyAllProduct", buyAllProduct);
    }
};

class CardPackOfferData : public OfferDataOf<CardPackOfferData> {
public:
    static constexpr const char* ClassName = "CardPackOfferData";
    Engine::AssetRef<SoftProduct> product;
    Engine::AssetRef<CardPack> iconCardPack;

    std::string GetPriceString() const override;

    template <class V>
    void Fields(V& v) {
        OfferData::Fields(v);
        v("product", product);
        v("iconCardPack", iconCardPack);
    }
};

template <class Derived>
Engine::JsonValue OfferDataOf<Derived>::Write() const {
    return Utils::WriteWithType(static_cast<const Derived&>(*this), Derived::ClassName);
}

// An offer-data field: written in data as an object whose "$type" names the class; shared between
// copies of the setting that holds it.
class OfferDataRef {
public:
    std::shared_ptr<OfferData> data;

    OfferData* get() const { return data.get(); }
    OfferData* operator->() const { return data.get(); }
    explicit operator bool() const { return static_cast<bool>(data); }

    Engine::JsonValue ToJsonValue() const;
    bool FromJsonValue(const Engine::JsonValue& json, std::string& error);
};

}  // namespace Pellucor::Quarnvane
