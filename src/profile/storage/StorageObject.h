#pragma once
// A saved record of type T inside its envelope (StorageObjectBase): the local JSON file, the merge
// with a downloaded copy and loading that survives a damaged file.
//
// T names itself with `static constexpr const char* TypeName` ("ProfileData", ...), lists its
// fields with a Fields member and is default-constructible. A concrete storage class S derives
// StorageObject<T>, names itself in className() and implements SynchronizeWithDownloadedData by
// calling the generic merge with S:
//     bool SynchronizeWithDownloadedData(StorageObjectBase* d) override {
//         return StorageObject::SynchronizeWithDownloadedData<MyStorageObject>(d);
//     }
//
// The file is the pretty JSON of the envelope (the settings of DV::ToPrettyJson: indented, enums as
// names, dates in UTC, absent members left out) with the members "value", "id", "lastUpload",
// "lastDownload" and "needsUpload" in that order; forceUpload is never written.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/logging/Log.h"
#include "core/util/TimeUtil.h"
#include "engine/serialization/Json.h"
#include "profile/storage/StorageObjectBase.h"

namespace Pellucor::Quarnvane {

template <class T>
concept StorageRecord = std::default_initializable<T> && requires {
    { T::TypeName } -> std::convertible_to<const char*>;
};

template <StorageRecord T>
class StorageObject : public StorageObjectBase {
public:
    // The record; null when absent (a file without "value").
    std::unique_ptr<T> value;

    std::string name() const override { return T::TypeName; }

    using StorageObjectBase::Save;
    using StorageObjectBase::SynchronizeWithDownloadedData;

    void Save(const std::string& savePath, bool needsUpload) override {
        Log::Verbose("Saving {0} to '{1}', needsUpload: {2}", name(), savePath,
                     needsUpload ? "True" : "False");
        if (needsUpload) MarkForUpload();
        WriteFile(savePath, Engine::Json::Dump(ToJson(), 2));
    }

    UploadSnapshot MakeUploadSnapshot(Engine::DateTime stamp) const override {
        Engine::JsonValue json = ToJson();
        json["lastUpload"] = Engine::Json::Write(stamp);  // keeps the member's place
        json["needsUpload"] = false;
        return {Engine::Json::Dump(json, 2), stamp, saveCount_};
    }

    // The merge rule: with a server time, the downloaded copy replaces the local record when its
    // lastUpload is later than the local one and not later than the server clock. Every merge with
    // a server time sets lastDownload and rewrites the file unmarked; without one (or when the copy
    // is not an S) nothing changes.
    template <class S>
    bool SynchronizeWithDownloadedData(StorageObjectBase* downloadedData) {
        auto* downloaded = dynamic_cast<S*>(downloadedData);
        if (!Utils::TimeUtil::hasServerTime() || downloaded == nullptr) {
            Log::LoginCrashReport("Synchronizing " + name() +
                                  ": Server data was not downloaded or could not be read, keeping current");
            return false;
        }
        const Engine::DateTime now = Utils::TimeUtil::serverTimeNow();
        lastDownload = now;
        bool replaced = false;
        if (downloaded != this && downloaded->lastUpload <= now && downloaded->lastUpload > lastUpload) {
            Log::Login("Synchronizing " + name() + ": Server data is newer, overwriting");
            id = downloaded->id;
            lastUpload = downloaded->lastUpload;
            value = std::move(downloaded->value);
            needsUpload = false;
            replaced = true;
        } else {
            Log::LoginCrashReport("Synchronizing " + name() + ": Server data is not newer, discarding");
        }
        Save(path(), false);
        return replaced;
    }

    // Reads a storage object of class S from JSON text (a download); null when the text is not an
    // envelope of S, with the reason in *error.
    template <class S>
    static std::unique_ptr<S> Deserialize(std::string_view text, std::string* error = nullptr) {
        Engine::JsonValue json;
        Engine::JsonReadResult result = Engine::Json::Parse(text, json);
        if (result && !json.is_object()) result = {false, "expected a JSON object"};
        auto object = std::make_unique<S>();
        if (result) result = Engine::Json::Read(json, *object);
        if (result) return object;
        if (error) *error = result.error;
        return nullptr;
    }

    // Options of Load.
    struct LoadOptions {
        // An envelope without "value" counts as unreadable (else it loads with a default record).
        bool requireValue = true;
        // Builds the default record; a default-constructed T when empty.
        std::function<std::unique_ptr<T>()> makeDefault;
    };

    // Loads the storage object of class S from filePath. Always gives an object holding a record:
    // the saved one, or the default one when the file is missing or unreadable. An unreadable file
    // is kept aside as "<file>.corrupt" with an error in the log; when it cannot be moved, the
    // object refuses to write over it.
    template <class S>
    static std::unique_ptr<S> Load(const std::string& filePath, LoadStatus* status = nullptr,
                                   const LoadOptions& options = {}) {
        auto object = std::make_unique<S>();
        Engine::JsonValue json;
        bool blocked = false;
        LoadStatus outcome = ReadEnvelope(filePath, T::TypeName, options.requireValue, json, &blocked);
        if (outcome == LoadStatus::Loaded) {
            auto read = std::make_unique<S>();
            if (Engine::JsonReadResult result = Engine::Json::Read(json, *read); result) {
                object = std::move(read);
            } else {
                outcome = LoadStatus::Corrupt;
                blocked = !KeepCorruptFileAside(filePath, T::TypeName, result.error);
            }
        }
        if (blocked) object->BlockWrites(filePath);
        if (!object->value)
            object->value = options.makeDefault ? options.makeDefault() : std::make_unique<T>();
        if (status) *status = outcome;
        return object;
    }

    template <class V>
    void Fields(V& v) {
        v("value", value);
        v("id", id);
        v("lastUpload", lastUpload);
        v("lastDownload", lastDownload);
        v("needsUpload", needsUpload);
    }

private:
    Engine::JsonValue ToJson() const { return Engine::Json::Write(*this, {.enumsAsNames = true}); }
};

}  // namespace Pellucor::Quarnvane
