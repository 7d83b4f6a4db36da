#pragma once
// Owns every loaded data asset for the life of the process and finds them by type and name.
//
// A data file holds one asset, {"type": "FloatVariable", "name": "Speed", ...members}, or several,
// {"assets": [ {...}, {...} ]}. Types are registered by name before loading.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace Engine {

struct AssetLoadError {
    std::string file;
    std::string message;  // "line L, column C: ..." for malformed text, "path: ..." for bad values
    explicit operator bool() const { return !message.empty(); }
    std::string ToString() const { return file + ": " + message; }
};

class AssetStore {
public:
    // The process-wide store.
    static AssetStore& Current();

    template <class T>
    void RegisterType(const std::string& typeName) {
        factories_[typeName] = [] { return std::unique_ptr<Asset>(new T()); };
    }
    bool HasType(const std::string& typeName) const { return factories_.count(typeName) > 0; }

    // Loads every *.json file below the folder, in path order. Stops at the first error and
    // reports the file and position; assets read before the error stay loaded.
    AssetLoadError LoadFolder(const std::string& folder);
    AssetLoadError LoadFile(const std::string& path);
    AssetLoadError LoadText(const std::string& text, const std::string& fileName);

    // Adds an asset made in code. Returns it, or null when the name is taken within its type.
    Asset* Add(std::unique_ptr<Asset> asset);
    template <class T>
    T* Add(std::unique_ptr<T> asset) {
        return static_cast<T*>(Add(std::unique_ptr<Asset>(std::move(asset))));
    }

    template <class T>
    T* Find(const std::string& name) const {
        for (auto& a : assets_)
            if (a->name == name)
                if (auto* t = dynamic_cast<T*>(a.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> out;
        for (auto& a : assets_)
            if (auto* t = dynamic_cast<T*>(a.get())) out.push_back(t);
        return out;
    }
    Asset* FindAny(const std::string& name) const;
    size_t size() const { return assets_.size(); }

    // Drops every asset (tests); registered types stay.
    void Clear();

private:
    AssetLoadError ReadOne(const JsonValue& json, const std::string& fileName, std::vector<Asset*>& loaded);
    std::map<std::string, std::function<std::unique_ptr<Asset>()>> factories_;
    std::vector<std::unique_ptr<Asset>> assets_;
};

}  // namespace Engine
