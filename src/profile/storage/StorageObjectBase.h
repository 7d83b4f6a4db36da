#pragma once
// The envelope of one saved record (progress, settings or the transaction log): the marks that drive
// cloud synchronisation and the local JSON file "<name>.json" in the save folder. The typed part,
// which holds the record itself and knows its JSON form, is StorageObject<T>. Main thread only.
//
// Saves make the text on the calling thread and hand the durable write to the background writer
// (engine/io/BackgroundWriter.h). A failed write is logged once per failure streak
// (engine/io/SaveFailures.h) and the next save tries again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/Enum.h"
#include "engine/serialization/Json.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

namespace Pellucor::Quarnvane {

class StorageObjectBase {
public:
    enum class StorageType { Unknown = 0, ProfileData = 1, UserSettings = 2, TransactionLog = 3 };

    // How a record's file was found when it was loaded.
    enum class LoadStatus {
        Loaded,    // read as saved
        Missing,   // no file: the record starts from its defaults
        Corrupt,   // unreadable: kept aside as "<file>.corrupt", the record starts from its defaults
        Repaired,  // read, but some members took their defaults or the nearest valid value (each
                   // logged); a copy of the file as found is kept as "<file>.corrupt" and the
                   // repaired record is written in its place
    };
    // Largest record file read: far above any real record.
    static constexpr std::size_t kMaxRecordBytes = std::size_t{16} << 20;

    // What an upload sends: the envelope text as it reads once uploaded (stamped, not marked), and
    // the save count at the time it was made, so a save during the upload keeps the upload mark.
    struct UploadSnapshot {
        std::string text;
        Engine::DateTime stamp;
        std::uint64_t saveCount = 0;
    };

    // Backend file id of the record; 0 while it has never been uploaded.
    std::int32_t id = 0;
    // Server time stamped by the last successful upload; zero ticks when never.
    Engine::DateTime lastUpload{0, Engine::DateTimeKind::Utc};
    // Server time of the last merge with a download; zero ticks when never.
    Engine::DateTime lastDownload{0, Engine::DateTimeKind::Utc};
    // The record holds changes that have not been uploaded.
    bool needsUpload = false;
    // Upload at the next check without waiting for the interval. Memory only, never saved.
    bool forceUpload = false;

    StorageObjectBase() = default;
    StorageObjectBase(const StorageObjectBase&) = delete;
    StorageObjectBase& operator=(const StorageObjectBase&) = delete;
    virtual ~StorageObjectBase() = default;

    // The record's type name: "ProfileData", "UserSettings" or "TransactionLog".
    virtual std::string name() const = 0;
    // Writes the envelope to savePath; a true needsUpload marks the record (a save never clears it).
    virtual void Save(const std::string& savePath, bool needsUpload) = 0;
    // The merge rule; true when the downloaded copy replaced the local record.
    virtual bool SynchronizeWithDownloadedData(StorageObjectBase* downloadedData) = 0;
    // Called after a merge replaced the local record.
    virtual void OnDataChanged() {}
    // The concrete class's name, for the log.
    virtual const char* className() const = 0;
    // The upload text for a stamp (the object itself keeps its marks while the text is made).
    virtual UploadSnapshot MakeUploadSnapshot(Engine::DateTime stamp) const = 0;

    // The local file: save folder / name + ".json".
    std::string path() const;
    // Logs the save and writes the file at path(); Save(true) is what every change ends with.
    void Save(bool needsUpload);
    // Deletes the local file when it exists.
    void DeleteLocalFile();
    // Back to "never synchronised" (value and id stay), so that any server copy counts as newer.
    void MakeOld();

    // (forceUpload, or needsUpload and more than timeBetweenUploads since lastUpload) and the
    // record has been merged with a download at least once.
    bool IsTimeToUpload(Engine::DateTime now, Engine::TimeSpan timeBetweenUploads) const;
    // More than timeBetweenSynchronizations since lastDownload (always true when never downloaded).
    bool IsTimeToDownload(Engine::DateTime now, Engine::TimeSpan timeBetweenSynchronizations) const;

    // After the backend stored the snapshot's text under fileId: takes the id and the stamp and
    // rewrites the file. The upload marks are cleared only when nothing was saved with the upload
    // mark since the snapshot was made; otherwise the newer changes stay marked for upload.
    void UploadSucceeded(std::int32_t fileId, const UploadSnapshot& snapshot);

    // Number of saves with the upload mark so far (in memory).
    std::uint64_t saveCount() const { return saveCount_; }
    // The file at path() could not be read nor kept aside: it is not written over until a later
    // save manages to keep it aside.
    bool isWriteBlocked() const { return !blockedPath_.empty(); }
    // For a load that failed outside the storage object (an exception): keeps the file at
    // filePath aside, or refuses to write over it when it cannot.
    void KeepAsideAfterFailedLoad(const std::string& filePath, std::string_view reason);

    // The enum member for a name, ignoring case; Unknown when none matches.
    static StorageType NameToType(std::string_view name);

protected:
    // Counts a save that marks the record for upload and sets the mark.
    void MarkForUpload();
    // Hands text to the background writer for savePath. Over a blocked path it first tries again to
    // keep the unreadable file aside; while that fails nothing is written (and it is reported).
    void WriteFile(const std::string& savePath, std::string text);
    void BlockWrites(const std::string& savePath) { blockedPath_ = savePath; }

    // Reads a saved envelope as JSON. Missing when there is no file. Unreadable text, text that is
    // not a JSON object, and (when requireValue) an object without a "value" record are Corrupt:
    // the file is kept aside and an error is logged; a file that cannot be kept aside is reported
    // in *blocked so that nothing writes over it.
    // At most maxBytes are read; the text read is left in *text.
    static LoadStatus ReadEnvelope(const std::string& filePath, std::string_view recordName,
                                   bool requireValue, std::size_t maxBytes, Engine::JsonValue& json,
                                   std::string* text, bool* blocked);
    // Logs each member that was not read as written, and keeps a copy of the file as found.
    static void ReportRepairs(const std::string& filePath, std::string_view recordName, std::string_view text,
                              const std::vector<Engine::JsonReadIssue>& issues);
    // Keeps an unreadable file aside with an error in the log; false when it could not be moved.
    static bool KeepCorruptFileAside(const std::string& filePath, std::string_view recordName,
                                     std::string_view reason);

    std::uint64_t saveCount_ = 0;

private:
    std::string blockedPath_;
};

ENGINE_ENUM(StorageObjectBase::StorageType, Unknown, ProfileData, UserSettings, TransactionLog)
ENGINE_ENUM(StorageObjectBase::LoadStatus, Loaded, Missing, Corrupt, Repaired)

}  // namespace Pellucor::Quarnvane
