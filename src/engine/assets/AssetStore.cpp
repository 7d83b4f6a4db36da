/*
 * Turns JSON text into typed assets and keeps them in one list in the order they were added.
 * LoadFolder passes each file to LoadFile, which hands its text to LoadText; there ReadOne builds
 * each asset with the factory registered for its type and gives it to Add. An error travels back
 * up the same chain, and an empty message means success.
 */
#include "engine/assets/AssetStore.h"

#include <algorithm>
#include <filesystem>
#include <typeinfo>

#include "engine/io/Files.h"

namespace Engine {

AssetStore& AssetStore::Current() {
    static AssetStore store;
    return store;
}

AssetLoadError AssetStore::LoadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    // With an error code, a missing folder or a failed step of the walk becomes a returned message
    // and not an exception.
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return {folder, "the data folder does not exist"};
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path().string());
    if (ec) return {folder, "cannot list the folder: " + ec.message()};
    // Directory order is unspecified; sorting fixes both the load order and which error is met
    // first.
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
        if (AssetLoadError e = LoadFile(f)) return e;
    return {};
}

AssetLoadError AssetStore::LoadFile(const std::string& path) {
    std::string error;
    auto text = Files::ReadAllText(path, &error);
    if (!text) return {path, error.empty() ? "cannot read the file" : error};
    return LoadText(*text, path);
}

AssetLoadError AssetStore::LoadText(const std::string& text, const std::string& fileName) {
    JsonValue json;
    if (JsonReadResult r = Json::Parse(text, json); !r) return {fileName, r.error};
    std::vector<Asset*> loaded;
    AssetLoadError err;
    if (json.is_object() && json.contains("assets")) {
        const JsonValue& list = json["assets"];
        if (!list.is_array()) return {fileName, "\"assets\" must be an array"};
        for (size_t i = 0; i < list.size() && !err; ++i) {
            err = ReadOne(list[i], fileName, loaded);
            // The index is counted from zero, so a fault in the third entry starts with
            // "assets[2]: ".
            if (err) err.message = "assets[" + std::to_string(i) + "]: " + err.message;
        }
    } else {
        err = ReadOne(json, fileName, loaded);
    }
    // Waits until the whole text is read, so entries can refer to later ones. It runs after an
    // error too, because the assets read before it are already in the store.
    for (Asset* a : loaded) a->OnAssetLoaded();
    return err;
}

AssetLoadError AssetStore::ReadOne(const JsonValue& json, const std::string& fileName,
                                   std::vector<Asset*>& loaded) {
    if (!json.is_object()) return {fileName, "an asset must be a JSON object"};
    auto type = json.find("type");
    auto name = json.find("name");
    if (type == json.end() || !type->is_string()) return {fileName, "the asset has no \"type\""};
    if (name == json.end() || !name->is_string() || name->get<std::string>().empty())
        return {fileName, "the asset has no \"name\""};
    const std::string typeName = type->get<std::string>();
    auto factory = factories_.find(typeName);
    if (factory == factories_.end()) return {fileName, "unknown asset type \"" + typeName + "\""};
    std::unique_ptr<Asset> asset = factory->second();
    asset->name = name->get<std::string>();
    // The asset is not in the store yet, so a failed read simply destroys it.
    if (JsonReadResult r = asset->ReadJson(json); !r) return {fileName, asset->name + "." + r.error};
    Asset* added = Add(std::move(asset));
    if (!added)
        return {fileName, "a " + typeName + " named \"" + name->get<std::string>() + "\" exists already"};
    loaded.push_back(added);
    return {};
}

Asset* AssetStore::Add(std::unique_ptr<Asset> asset) {
    if (!asset) return nullptr;
    // The exact dynamic types are compared, so assets of different types may share a name, even
    // when one type derives from the other.
    for (auto& a : assets_)
        if (a->name == asset->name && typeid(*a) == typeid(*asset)) return nullptr;
    assets_.push_back(std::move(asset));
    return assets_.back().get();
}

// When several types share the name, the one added first is returned.
Asset* AssetStore::FindAny(const std::string& name) const {
    for (auto& a : assets_)
        if (a->name == name) return a.get();
    return nullptr;
}

// Pointers handed out earlier, including those an AssetRef has cached, must not be used after
// this.
void AssetStore::Clear() {
    assets_.clear();
}

}  // namespace Engine
