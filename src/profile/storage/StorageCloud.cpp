/*
 * Fetches the player's cloud files and merges them into the live records. SynchronizeAll awaits
 * DownloadAll, which lists the files, fetches their bodies, turns the readable ones into storage
 * objects and gives one entry per record kind. Each entry is then matched to its live record by
 * name, and the record's own merge decides which side wins. A failed listing or fetch ends the run
 * before a record is touched.
 */
#include "profile/storage/StorageCloud.h"

#include <map>

#include "core/logging/Log.h"
#include "engine/tasks/Tasks.h"
#include "hub/DV.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/storage/CloudFiles.h"
#include "profile/storage/TransactionLogStorageObject.h"

namespace Pellucor::Quarnvane::StorageCloud {

using Type = StorageObjectBase::StorageType;

namespace {
constexpr Type kOrder[] = {Type::ProfileData, Type::UserSettings, Type::TransactionLog};
}

StorageObjectBase* Get(Type type) {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    switch (type) {
        case Type::ProfileData:
            return profile ? profile->profileDataObject.get() : nullptr;
        case Type::UserSettings:
            return profile ? profile->userSettingsObject.get() : nullptr;
        case Type::TransactionLog:
            return DV::TransactionLogObject();
        default:
            Log::Login("Could not get unknown type.");
            return nullptr;
    }
}

StorageObjectBase* Get(std::string_view name) {
    return Get(StorageObjectBase::NameToType(name));
}

std::unique_ptr<StorageObjectBase> Deserialize(Type type, std::string_view json) {
    std::string error;
    std::unique_ptr<StorageObjectBase> object;
    switch (type) {
        case Type::ProfileData:
            object = StorageObject<ProfileData>::Deserialize<PlayerProfileStorageObject>(json, &error);
            break;
        case Type::UserSettings:
            object = StorageObject<UserSettings>::Deserialize<UserSettingsStorageObject>(json, &error);
            break;
        case Type::TransactionLog:
            object = StorageObject<TransactionLog>::Deserialize<TransactionLogStorageObject>(json, &error);
            break;
        default:
            Log::Login("Could not deserialize unknown type.");
            return nullptr;
    }
    if (!object) Log::Exception(std::runtime_error("Downloaded record is unreadable: " + error));
    return object;
}

namespace {
// The base name of a player file: the name with every ".json" removed.
std::string BaseName(std::string name) {
    // Searches from the start after each erase, so repeated endings go too:
    // "UserSettings.json.json" loses five characters twice and becomes "UserSettings", which
    // NameToType can match.
    for (std::size_t at; (at = name.find(".json")) != std::string::npos;) name.erase(at, 5);
    return name;
}
}  // namespace

Engine::Task<std::optional<std::vector<Downloaded>>> DownloadAll() {
    ICloudFiles* cloud = DV::CloudFiles();
    if (!cloud) co_return std::nullopt;
    Log::Login("Getting player files...");
    std::optional<std::vector<CloudFile>> files = co_await cloud->ListFiles();
    if (!files) {
        Log::Login("Failed to download file metadata: the listing failed");
        co_return std::nullopt;
    }
    Log::Login("Received file metadata!");
    std::vector<Engine::Task<std::optional<std::string>>> fetches;
    for (const CloudFile& file : *files) {
        Log::Login("Downloading " + file.name);
        fetches.push_back(cloud->FetchFile(file.id));
    }
    // Bodies are paired with files by index below, so the fetches must stay in listing order. One
    // missing body fails the whole download, which rules out a partial merge.
    std::vector<std::optional<std::string>> bodies = co_await Engine::Tasks::WhenAll(std::move(fetches));
    for (const auto& body : bodies)
        if (!body) {
            Log::Login("Failed to download all player files");
            co_return std::nullopt;
        }

    std::vector<Downloaded> result;
    std::map<Type, std::size_t> slot;
    // Entries start out as the live objects, or null where Get finds none; a readable file
    // replaces its entry below.
    for (Type type : kOrder) {
        slot[type] = result.size();
        result.push_back({Get(type), nullptr});
    }
    for (std::size_t i = 0; i < files->size(); ++i) {
        const std::string base = BaseName((*files)[i].name);
        const Type type = StorageObjectBase::NameToType(base);
        if (!slot.contains(type)) continue;
        std::unique_ptr<StorageObjectBase> object = Deserialize(type, *bodies[i]);
        if (!object) continue;
        Log::Login("Downloaded " + base + ": Success");
        // The merge copies this id into the live record when the download wins, so the listing's
        // id is set over whichever one the text held.
        object->id = (*files)[i].id;
        Downloaded& entry = result[slot[type]];
        // The pointer is taken before the move empties object. If two files name the same kind,
        // the later one in the listing wins.
        entry.object = object.get();
        entry.owned = std::move(object);
    }
    co_return result;
}

Engine::Task<bool> SynchronizeAll() {
    Log::Login("Synchronizing all data files...");
    std::optional<std::vector<Downloaded>> downloaded = co_await DownloadAll();
    if (!downloaded) co_return false;
    for (Downloaded& entry : *downloaded) {
        if (!entry.object) {
            Log::Warning("Unknown downloaded object!");
            continue;
        }
        StorageObjectBase* live = Get(entry.object->name());
        if (!live) {
            Log::LoginCrashReport("Unknown downloaded object: " + entry.object->name());
            continue;
        }
        // An entry that is still the live object counts as not newer: its value stays, but with a
        // server time lastDownload is set and the file rewritten, and IsTimeToUpload needs that
        // before a first upload.
        if (live->SynchronizeWithDownloadedData(entry.object)) live->OnDataChanged();
    }
    co_return true;
}

}  // namespace Pellucor::Quarnvane::StorageCloud
