#pragma once
// The cloud half of the storage objects: the three live records by type, a downloaded envelope
// read as its record's class, the download of every player file and the merge of all three.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/tasks/Task.h"
#include "profile/storage/StorageObjectBase.h"

namespace Pellucor::Quarnvane::StorageCloud {

// The live object of a record kind: the profile's two records and the hub's transaction log.
StorageObjectBase* Get(StorageObjectBase::StorageType type);
StorageObjectBase* Get(std::string_view name);

// The downloaded text as the record's storage class; null (logged) when unreadable or of no kind.
std::unique_ptr<StorageObjectBase> Deserialize(StorageObjectBase::StorageType type, std::string_view json);

// One entry per record, in the order ProfileData, UserSettings, TransactionLog: the downloaded copy
// (owned) where a file was read, else the live object itself (not owned).
struct Downloaded {
    StorageObjectBase* object = nullptr;
    std::shared_ptr<StorageObjectBase> owned;
};
// Lists the player's files and fetches them all at once; nothing when the list or a fetch failed.
Engine::Task<std::optional<std::vector<Downloaded>>> DownloadAll();
// DownloadAll, then merges each live record with its entry; false when the download failed.
Engine::Task<bool> SynchronizeAll();

}  // namespace Pellucor::Quarnvane::StorageCloud
