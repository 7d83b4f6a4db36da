#pragma once
// Where the server clock gets the server's time: the backend client answers with the time of the
// maker's web service. The hub hands one to TimeUtil::SetServerTimeSource.
#include <optional>

#include "engine/tasks/Task.h"
#include "engine/time/DateTime.h"

namespace Pellucor::Quarnvane::Utils {

class IServerTimeSource {
public:
    virtual ~IServerTimeSource() = default;
    // The server's time now (UTC), or nothing when the request failed. Completes on the main thread.
    virtual Engine::Task<std::optional<Engine::DateTime>> GetServerTime() = 0;
};

}  // namespace Pellucor::Quarnvane::Utils
