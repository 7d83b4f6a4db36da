#pragma once
// The capped list of every gain and spend of currency and items, oldest first. It is saved and
// synchronised as the record "TransactionLog" (TransactionLogStorageObject); the wallet reads it
// back to total what the player has spent.
#include <map>
#include <string>
#include <vector>

#include "profile/storage/TransactionLogEntry.h"

namespace Pellucor::Quarnvane {

class TransactionLog {
public:
    static constexpr const char* TypeName = "TransactionLog";
    // The newest entries kept.
    static constexpr int maxLoggedTransactions = 500;

    std::vector<TransactionLogEntry> entries;

    TransactionLog() { entries.reserve(maxLoggedTransactions); }

    // Appends an entry dated now (device UTC), first dropping the oldest entries so that at most
    // maxLoggedTransactions remain. The items are copied.
    void AddEntry(TransactionType type, const std::string& source, const std::map<std::string, int>& items);

    template <class V>
    void Fields(V& v) {
        v("entries", entries);
    }
};

}  // namespace Pellucor::Quarnvane
