#include "profile/storage/TransactionLog.h"

#include <cstddef>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Pellucor::Quarnvane {

void TransactionLog::AddEntry(TransactionType type, const std::string& source,
                              const std::map<std::string, int>& items) {
    TransactionLogEntry entry;
    // Without a running engine there is no clock to read: the entry keeps the zero date.
    if (Engine::Runtime::Current())
        entry.date = Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros());
    entry.type = type;
    entry.items = items;
    entry.source = source;
    const std::size_t cap = maxLoggedTransactions;
    if (entries.size() >= cap) entries.erase(entries.begin(), entries.begin() + (entries.size() - cap + 1));
    entries.push_back(std::move(entry));
}

}  // namespace Pellucor::Quarnvane
