#pragma once
// A reference to an asset by address, loaded on demand through Addresses. Written in data as the
// address text. The reference keeps the handle of its last load until it is released.
#include <string>

#include "engine/assets/Addresses.h"
#include "engine/serialization/Json.h"

namespace Engine {

template <class T>
class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string address) : address_(std::move(address)) {}

    const std::string& address() const { return address_; }
    // A load has been started and not released.
    bool IsValid() const { return handle_.IsValid(); }
    const LoadHandle<T*>& OperationHandle() const { return handle_; }
    // Starts loading; a reference that is loading or loaded keeps its handle.
    LoadHandle<T*> LoadAssetAsync() {
        if (!handle_.IsValid()) handle_ = Addresses::Get().LoadAssetAsync<T>(address_);
        return handle_;
    }
    void ReleaseAsset() { handle_ = LoadHandle<T*>(); }

    JsonValue ToJsonValue() const { return address_.empty() ? JsonValue() : JsonValue(address_); }
    bool FromJsonValue(const JsonValue& j, std::string& error) {
        if (j.is_null()) {
            address_.clear();
            return true;
        }
        if (!j.is_string()) {
            error = "expected an address";
            return false;
        }
        address_ = j.get<std::string>();
        handle_ = LoadHandle<T*>();
        return true;
    }

private:
    std::string address_;
    LoadHandle<T*> handle_;
};

}  // namespace Engine
