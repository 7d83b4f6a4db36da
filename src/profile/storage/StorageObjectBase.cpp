#include "profile/storage/StorageObjectBase.h"

#include <cctype>
#include <stdexcept>

#include "core/logging/Log.h"
#include "core/util/PathUtil.h"
#include "engine/io/Files.h"

namespace Pellucor::Quarnvane {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsBlank(std::string_view text) {
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::string StorageObjectBase::path() const {
    return Pellucor::Utils::PathUtil::PlayerDataSavePath(name());
}

void StorageObjectBase::Save(bool needsUpload) {
    const std::string savePath = path();
    Log::Info(std::string("Saving ") + className() + " to " + savePath);
    Save(savePath, needsUpload);
}

void StorageObjectBase::DeleteLocalFile() {
    const std::string filePath = path();
    if (!Engine::Files::Exists(filePath)) return;
    Log::Verbose("Deleting " + filePath + "...");
    std::string error;
    if (!Engine::Files::Delete(filePath, &error)) Log::Error("Could not delete '{0}': {1}", filePath, error);
}

void StorageObjectBase::MakeOld() {
    needsUpload = false;
    forceUpload = false;
    lastUpload = Engine::DateTime(0, Engine::DateTimeKind::Utc);
    lastDownload = Engine::DateTime(0, Engine::DateTimeKind::Utc);
}

bool StorageObjectBase::IsTimeToUpload(Engine::DateTime now, Engine::TimeSpan timeBetweenUploads) const {
    const bool due = forceUpload || (needsUpload && now - lastUpload > timeBetweenUploads);
    return due && lastDownload > Engine::DateTime::MinValue();
}

bool StorageObjectBase::IsTimeToDownload(Engine::DateTime now,
                                         Engine::TimeSpan timeBetweenSynchronizations) const {
    return now - lastDownload > timeBetweenSynchronizations;
}

void StorageObjectBase::UploadSucceeded(std::int32_t fileId, const UploadSnapshot& snapshot) {
    id = fileId;
    lastUpload = snapshot.stamp;
    if (saveCount_ == snapshot.saveCount) {
        needsUpload = false;
        forceUpload = false;
    } else {
        Log::Verbose("{0} was saved during its upload and stays marked for upload", name());
    }
    Save(false);
}

StorageObjectBase::StorageType StorageObjectBase::NameToType(std::string_view name) {
    for (const auto& entry : Engine::EnumEntries<StorageType>())
        if (EqualsIgnoringCase(entry.name, name)) return entry.value;
    return StorageType::Unknown;
}

void StorageObjectBase::MarkForUpload() {
    needsUpload = true;
    ++saveCount_;
}

void StorageObjectBase::WriteFile(const std::string& savePath, const std::string& text) {
    if (!blockedPath_.empty() && blockedPath_ == savePath) {
        Log::Error("Not saving {0} to '{1}': the unreadable file there could not be kept aside", name(),
                   savePath);
        return;
    }
    std::string error;
    if (!Engine::Files::WriteAllTextAtomic(savePath, text, &error))
        Log::Exception(std::runtime_error("Could not write '" + savePath + "': " + error),
                       "Saving " + name() + " failed");
}

bool StorageObjectBase::KeepCorruptFileAside(const std::string& filePath, std::string_view recordName,
                                             std::string_view reason) {
    std::string error;
    if (auto aside = Engine::Files::KeepAside(filePath, ".corrupt", &error)) {
        Log::Error("Could not read {0} from '{1}' ({2}); kept it aside as '{3}' and started from defaults",
                   recordName, filePath, reason, aside->string());
        return true;
    }
    Log::Error(
        "Could not read {0} from '{1}' ({2}) nor keep it aside ({3}); started from defaults and "
        "will not write over it",
        recordName, filePath, reason, error);
    return false;
}

StorageObjectBase::LoadStatus StorageObjectBase::ReadEnvelope(const std::string& filePath,
                                                              std::string_view recordName, bool requireValue,
                                                              Engine::JsonValue& json, bool* blocked) {
    *blocked = false;
    if (!Engine::Files::Exists(filePath)) return LoadStatus::Missing;
    std::string error;
    std::optional<std::string> text = Engine::Files::ReadAllText(filePath, &error);
    std::string reason;
    if (!text) {
        reason = "unreadable: " + error;
    } else if (IsBlank(*text)) {
        reason = "the file is empty";
    } else if (Engine::JsonReadResult result = Engine::Json::Parse(*text, json); !result) {
        reason = "not JSON: " + result.error;
    } else if (!json.is_object()) {
        reason = "not a JSON object";
    } else if (requireValue && (!json.contains("value") || !json.at("value").is_object())) {
        reason = "no record in the envelope";
    } else {
        return LoadStatus::Loaded;
    }
    *blocked = !KeepCorruptFileAside(filePath, recordName, reason);
    return LoadStatus::Corrupt;
}

}  // namespace Pellucor::Quarnvane
