#pragma once
// Designer data objects (definitions, channels, variables, settings) loaded from data/ JSON.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/serialization/Json.h"

namespace Engine {

class Asset : public Object {
public:
    using Object::Object;
    ~Asset() override = default;

    // Reads the authored members; unknown members are ignored, missing ones keep their values.
    virtual JsonReadResult ReadJson(const JsonValue& json) = 0;
    virtual JsonValue WriteJson(const JsonOptions& options = {}) const = 0;
    // A copy that is a new asset with the same name and values (Instantiate of an asset).
    virtual std::unique_ptr<Asset> CloneAsset() const = 0;
    // Called once after every asset of a load has been read, so references can be resolved.
    virtual void OnAssetLoaded() {}
};

// Gives an asset type its JSON and clone operations from its Fields list and copy constructor:
//     class FloatVariable : public AssetOf<FloatVariable> { ... template <class V> void Fields(V&); };
template <class Derived, class Base = Asset>
class AssetOf : public Base {
public:
    using Base::Base;
    JsonReadResult ReadJson(const JsonValue& json) override {
        return Json::Read(json, static_cast<Derived&>(*this));
    }
    JsonValue WriteJson(const JsonOptions& options = {}) const override {
        return Json::Write(static_cast<const Derived&>(*this), options);
    }
    std::unique_ptr<Asset> CloneAsset() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// A copy of an asset as its own type (Instantiate of a data asset).
template <class T>
std::unique_ptr<T> Instantiate(const T& asset) {
    return std::unique_ptr<T>(static_cast<T*>(asset.CloneAsset().release()));
}

}  // namespace Engine
