#pragma once
// The envelope of the transaction log, file "TransactionLog.json". The backend client restores it
// when it is enabled, keeps it for the process and appends to it through LogTransaction.
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "profile/storage/StorageObject.h"
#include "profile/storage/TransactionLog.h"

namespace Pellucor::Quarnvane {

class TransactionLogStorageObject : public StorageObject<TransactionLog> {
public:
    // A larger file is unreadable (500 entries take a few hundred kilobytes).
    static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;

    const char* className() const override { return "TransactionLogStorageObject"; }
    bool SynchronizeWithDownloadedData(StorageObjectBase* downloadedData) override {
        return StorageObject::SynchronizeWithDownloadedData<TransactionLogStorageObject>(downloadedData);
    }

    // Appends an entry to the log and saves it marked for upload.
    void LogTransaction(TransactionType type, const std::string& source,
                        const std::map<std::string, int>& items);

    // The log saved on this device, never null: "TransactionLog.json", else the older
    // "transaction_log.json" (rewritten under the new name unmarked, then deleted), else a fresh
    // empty log. An unreadable file (larger than kMaxFileBytes, a folder, not JSON) is kept aside and
    // a fresh log started, so enabling the client never fails on it; an envelope without a log keeps
    // its marks and gets an empty log.
    static std::unique_ptr<TransactionLogStorageObject> RestoreTransactionLog();
};

}  // namespace Pellucor::Quarnvane
