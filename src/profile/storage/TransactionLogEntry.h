#pragma once
// One gain or spend of currency and items in the transaction log.
#include <map>
#include <string>

#include "engine/serialization/Enum.h"
#include "engine/time/DateTime.h"

namespace Pellucor::Quarnvane {

enum class TransactionType { Gained = 0, Spent = 1 };
ENGINE_ENUM(TransactionType, Gained, Spent)

class TransactionLogEntry {
public:
    // When the entry was made: the device clock in UTC (not the server clock).
    Engine::DateTime date{0, Engine::DateTimeKind::Utc};
    TransactionType type = TransactionType::Gained;
    // What changed hands: item key ("GOLD", a card pack id, ...) -> amount. A copy of the caller's map.
    std::map<std::string, int> items;
    // Where it came from or went to.
    std::string source;

    template <class V>
    void Fields(V& v) {
        v("date", date);
        v("type", type);
        v("items", items);
        v("source", source);
    }
};

}  // namespace Pellucor::Quarnvane
