/*
 * Keeps the transaction log on the device: each logged entry is saved at once with the upload
 * mark, and a restore loads the log from its present path or, when nothing is there, from the
 * older one. Entries are added to the object that the restore returns.
 */
#include "profile/storage/TransactionLogStorageObject.h"

#include "core/logging/Log.h"
#include "core/util/PathUtil.h"
#include "engine/io/Files.h"

namespace Pellucor::Quarnvane {

void TransactionLogStorageObject::LogTransaction(TransactionType type, const std::string& source,
                                                 const std::map<std::string, int>& items) {
    // An envelope can be loaded without a log inside, so the first entry creates one.
    if (!value) value = std::make_unique<TransactionLog>();
    value->AddEntry(type, source, items);
    StorageObjectBase::Save(true);
}

std::unique_ptr<TransactionLogStorageObject> TransactionLogStorageObject::RestoreTransactionLog() {
    using Pellucor::Utils::PathUtil;
    const std::string newPath = PathUtil::transactionLogPath();
    std::string filePath = newPath;
    bool fromOldFile = false;
    // The older path is tried only when nothing stands at the new one, so old entries never
    // replace newer ones.
    if (!Engine::Files::EntryExists(newPath)) {
        const std::string oldPath = PathUtil::oldTransactionLogPath();
        if (Engine::Files::EntryExists(oldPath)) {
            filePath = oldPath;
            fromOldFile = true;
        }
    }
    if (Engine::Files::EntryExists(filePath)) Log::Login("Found transaction log to restore");

    LoadStatus status = LoadStatus::Missing;
    auto restored = Load<TransactionLogStorageObject>(
        filePath, &status, {.requireValue = false, .makeDefault = {}, .maxBytes = kMaxFileBytes});
    if (status != LoadStatus::Loaded && status != LoadStatus::Repaired) {
        Log::Login("No transaction log. Creating a fresh one!");
        return restored;
    }
    if (fromOldFile) {
        // Saved unmarked because moving the file changes no entry; an upload mark loaded with the
        // record stays set.
        restored->StorageObjectBase::Save(false);
        // The old file goes only once its copy is safely in place.
        if (Engine::Files::Exists(newPath)) {
            std::string error;
            if (!Engine::Files::Delete(filePath, &error))
                Log::Error("Could not delete the old transaction log '{0}': {1}", filePath, error);
        }
    }
    return restored;
}

}  // namespace Pellucor::Quarnvane
