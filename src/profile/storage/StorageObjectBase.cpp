/*
 * Decides when a record is due for upload or download and keeps an unreadable local file from
 * being overwritten. A save that marks the record also raises a count, so a finished upload can
 * tell whether its snapshot is still current. ReadEnvelope moves an unreadable file aside; if that
 * fails, the path is blocked and WriteFile tries the move again before writing there. The writes
 * themselves go to the background writer.
 */
#include "profile/storage/StorageObjectBase.h"

#include <cctype>

#include "core/logging/Log.h"
#include "core/util/PathUtil.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/Files.h"
#include "engine/io/SaveFailures.h"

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

// With lastUpload at zero, a downloaded copy stamped later, up to the server time, wins the next
// merge; clearing both marks leaves nothing due for upload.
void StorageObjectBase::MakeOld() {
    needsUpload = false;
    forceUpload = false;
    lastUpload = Engine::DateTime(0, Engine::DateTimeKind::Utc);
    lastDownload = Engine::DateTime(0, Engine::DateTimeKind::Utc);
}

// forceUpload skips the waiting time but not the second condition: a record whose lastDownload is
// still the minimum is held back, so a first merge comes before a first upload. The comparison is
// strict: with a 10 minute interval, a marked record uploaded exactly 10 minutes ago is not yet
// due.
bool StorageObjectBase::IsTimeToUpload(Engine::DateTime now, Engine::TimeSpan timeBetweenUploads) const {
    const bool due = forceUpload || (needsUpload && now - lastUpload > timeBetweenUploads);
    return due && lastDownload > Engine::DateTime::MinValue();
}

bool StorageObjectBase::IsTimeToDownload(Engine::DateTime now,
                                         Engine::TimeSpan timeBetweenSynchronizations) const {
    return now - lastDownload > timeBetweenSynchronizations;
}

// The snapshot carries the save count from when it was made. If that was 4 and a marked save made
// it 5 during the upload, the marks stay so the newer state is uploaded too; lastUpload still
// moves to the snapshot's stamp.
void StorageObjectBase::UploadSucceeded(std::int32_t fileId, const UploadSnapshot& snapshot) {
    id = fileId;
    lastUpload = snapshot.stamp;
    if (saveCount_ == snapshot.saveCount) {
        needsUpload = false;
        forceUpload = false;
    } else {
        Log::Verbose("{0} was saved during its upload and stays marked for upload", name());
    }
    // Passing false adds no mark and clears none; it only writes the new id, stamp and flags to
    // disk.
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

void StorageObjectBase::WriteFile(const std::string& savePath, std::string text) {
    // Only the blocked path is held back; a save to another path goes through. Once the old file
    // is moved the block is lifted; until then the new text is dropped and reported as a failed
    // save.
    if (!blockedPath_.empty() && blockedPath_ == savePath) {
        std::string error;
        if (auto aside = Engine::Files::KeepAside(savePath, ".corrupt", &error)) {
            Log::Warning("Kept the unreadable {0} file '{1}' aside as '{2}'", name(), savePath,
                         aside->string());
            blockedPath_.clear();
        } else {
            Engine::SaveFailures::Failed(savePath, name(),
                                         "the unreadable file there could not be kept aside (" + error + ")");
            return;
        }
    }
    Engine::BackgroundWriter::Write(savePath, std::move(text), name());
}

void StorageObjectBase::KeepAsideAfterFailedLoad(const std::string& filePath, std::string_view reason) {
    if (!Engine::Files::EntryExists(filePath)) return;
    if (!KeepCorruptFileAside(filePath, name(), reason)) BlockWrites(filePath);
}

// False tells the caller to block writes, since the unreadable file is still in its place.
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

// The copy is made from the text already read, and Load writes the repaired record over the file
// only afterwards. With 53 issues, 50 get their own line and one more line counts the other 3.
void StorageObjectBase::ReportRepairs(const std::string& filePath, std::string_view recordName,
                                      std::string_view text,
                                      const std::vector<Engine::JsonReadIssue>& issues) {
    constexpr std::size_t kMaxLines = 50;
    for (std::size_t i = 0; i < issues.size() && i < kMaxLines; ++i) {
        const Engine::JsonReadIssue& issue = issues[i];
        Log::Warning("{0} in '{1}': member '{2}': {3}{4}", recordName, filePath, issue.path, issue.message,
                     issue.repaired ? "" : "; it keeps its default");
    }
    if (issues.size() > kMaxLines)
        Log::Warning("{0} in '{1}': {2} more members not read as written", recordName, filePath,
                     issues.size() - kMaxLines);
    std::string error;
    if (auto copy = Engine::Files::KeepCopyAside(filePath, text, ".corrupt", &error))
        Log::Warning("Kept a copy of {0} as found in '{1}'", recordName, copy->string());
    else
        Log::Error("Could not keep a copy of {0} as found ({1})", recordName, error);
}

StorageObjectBase::LoadStatus StorageObjectBase::ReadEnvelope(const std::string& filePath,
                                                              std::string_view recordName, bool requireValue,
                                                              std::size_t maxBytes, Engine::JsonValue& json,
                                                              std::string* text, bool* blocked) {
    *blocked = false;
    Engine::Files::ReadResult read = Engine::Files::ReadFileLimited(filePath, maxBytes);
    // A missing file is no error here: nothing is moved aside or blocked, and Load fills in a
    // default record.
    if (read.missing()) return LoadStatus::Missing;
    std::string reason;
    // Each check relies on the ones before it: the "value" member is looked up only once json is
    // known to be an object, and the first failure gives the reason. With requireValue set, a
    // "value" of null fails as well.
    if (!read.ok()) {
        reason = "unreadable: " + read.error;
    } else if (IsBlank(read.text)) {
        reason = "the file is empty";
    } else if (Engine::JsonReadResult result = Engine::Json::Parse(read.text, json); !result) {
        reason = "not JSON: " + result.error;
    } else if (!json.is_object()) {
        reason = "not a JSON object";
    } else if (requireValue && (!json.contains("value") || !json.at("value").is_object())) {
        reason = "no record in the envelope";
    } else {
        *text = std::move(read.text);
        return LoadStatus::Loaded;
    }
    *blocked = !KeepCorruptFileAside(filePath, recordName, reason);
    return LoadStatus::Corrupt;
}

}  // namespace Pellucor::Quarnvane
