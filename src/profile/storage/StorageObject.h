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
//
// Loading reads the file member by member (the tolerant JSON read): a member that cannot be read
// takes its default, a number outside its field's range the nearest valid value, each with a
// warning naming it; the rest is kept. Only a file that cannot be read at all (too large, not a
// file, not JSON, no record object) starts a new record, and such a file is kept aside.
#include <concepts>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/logging/Log.h"
#include "core/util/TimeUtil.h"
#include "engine/io/Files.h"
#include "engine/serialization/Json.h"
#include "profile/storage/StorageObjectBase.h"

namespace Pellucor::Quarnvane {

template <class T>
concept StorageRecord = std::default_initializable<T> && requires {
    { T::TypeName } -> std::convertible_to<const char*>;
};

// A record that looks at the saved form it was read from (for members an older file lacks).
template <class T>
concept InspectsSavedForm = requires(T& t, const Engine::JsonValue& saved) {
    t.OnRead(saved);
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
        if (result && !json.is_object()) {
            result.ok = false;
            result.error = "expected a JSON object";
        }
        auto object = std::make_unique<S>();
        if (result) result = Engine::Json::Read(json, *object);
        if (result) {
            object->TellSavedForm(json);
            return object;
        }
        if (error) *error = result.error;
        return nullptr;
    }

    // Options of Load.
    struct LoadOptions {
        // An envelope without "value" counts as unreadable (else it loads with a default record).
        bool requireValue = true;
        // Builds the default record; a default-constructed T when empty.
        std::function<std::unique_ptr<T>()> makeDefault;
        // A larger file is unreadable.
        std::size_t maxBytes = kMaxRecordBytes;
    };

    // Loads the storage object of class S from filePath. Always gives an object holding a record:
    // the saved one (repaired where needed, see the top), or the default one when the file is
    // missing or unreadable. An unreadable file, or one whose reading failed in any way, is kept
    // aside as "<file>.corrupt" with an error in the log; when it cannot be moved, the object
    // refuses to write over it. Never throws for what the file holds.
    template <class S>
    static std::unique_ptr<S> Load(const std::string& filePath, LoadStatus* status = nullptr,
                                   const LoadOptions& options = {}) {
        auto object = std::make_unique<S>();
        LoadStatus outcome = LoadStatus::Missing;
        bool blocked = false;
        bool repaired = false;
        try {
            Engine::JsonValue json;
            std::string text;
            outcome = ReadEnvelope(filePath, T::TypeName, options.requireValue, options.maxBytes, json, &text,
                                   &blocked);
            if (outcome == LoadStatus::Loaded) {
                auto read = std::make_unique<S>();
                Engine::JsonReadResult result = Engine::Json::Read(json, *read, {.tolerant = true});
                if (!result) {
                    outcome = LoadStatus::Corrupt;
                    blocked = !KeepCorruptFileAside(filePath, T::TypeName, result.error);
                } else {
                    object = std::move(read);
                    object->TellSavedForm(json);
                    if (!result.issues.empty()) {
                        outcome = LoadStatus::Repaired;
                        repaired = true;
                        ReportRepairs(filePath, T::TypeName, text, result.issues);
                    }
                }
            }
        } catch (const std::exception& exception) {
            object = std::make_unique<S>();
            outcome = LoadStatus::Corrupt;
            repaired = false;
            blocked = Engine::Files::EntryExists(filePath) &&
                      !KeepCorruptFileAside(filePath, T::TypeName,
                                            std::string("reading failed: ") + exception.what());
        }
        if (blocked) object->BlockWrites(filePath);
        if (!object->value)
            object->value = options.makeDefault ? options.makeDefault() : std::make_unique<T>();
        // The repaired record replaces the damaged file at once, so the copy is made only once.
        if (repaired) object->WriteFile(filePath, Engine::Json::Dump(object->ToJson(), 2));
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
    void TellSavedForm(const Engine::JsonValue& envelope) {
        if constexpr (InspectsSavedForm<T>) {
            auto it = envelope.find("value");
            if (value && it != envelope.end() && it->is_object()) value->OnRead(*it);
        }
    }
    Engine::JsonValue ToJson() const { return Engine::Json::Write(*this, {.enumsAsNames = true}); }
};

}  // namespace Pellucor::Quarnvane
