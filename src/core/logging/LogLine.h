#pragma once
// One captured log message of the session.
#include <string>

#include "engine/io/Debug.h"
#include "engine/time/DateTime.h"

namespace Pellucor {

struct LogLine {
    std::string logString;
    std::string stackTrace;
    Engine::LogType type = Engine::LogType::Log;
    Engine::DateTime timestamp;  // UTC, when it was captured
};

}  // namespace Pellucor
