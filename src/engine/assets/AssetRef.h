#pragma once
// A reference from authored data to another asset, written as the asset's name.
// It resolves through the process-wide store on first use, so files can load in any order.
#include <string>

#include "engine/assets/AssetStore.h"

namespace Engine {

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(T* asset) : name_(asset ? asset->name : std::string()), cached_(asset) {}
    explicit AssetRef(std::string name) : name_(std::move(name)) {}

    T* get() const {
        if (!cached_ && !name_.empty()) cached_ = AssetStore::Current().Find<T>(name_);
        return cached_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    const std::string& name() const { return name_; }
    bool operator==(const AssetRef& o) const { return get() == o.get(); }

    // JSON form: the name, or null for no reference.
    JsonValue ToJsonValue() const { return name_.empty() ? JsonValue() : JsonValue(name_); }
    bool FromJsonValue(const JsonValue& j, std::string& error) {
        if (j.is_null()) {
            *this = AssetRef();
            return true;
        }
        if (!j.is_string()) {
            error = "expected an asset name";
            return false;
        }
        *this = AssetRef(j.get<std::string>());
        return true;
    }

private:
    std::string name_;
    mutable T* cached_ = nullptr;
};

}  // namespace Engine
