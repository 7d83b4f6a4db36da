#include "core/logging/SessionLog.h"

#include "core/logging/Log.h"
#include "core/text/Format.h"

namespace Pellucor {

std::string SessionLog::FormatEntry(const LogLine& line) {
    return Format("{0:O} ({1}): {2}", line.timestamp.SpecifyKind(Engine::DateTimeKind::Utc),
                  Engine::LogTypeName(line.type), line.logString);
}

void SessionLog::Append(const LogLine& line) {
    lines.push_back(FormatEntry(line));
    if (line.type == Engine::LogType::Exception) lines.push_back(line.stackTrace);
}

void SessionLog::Capture(std::string_view logString, std::string_view stackTrace, Engine::LogType type,
                         Engine::DateTime now) {
    LogLine line{std::string(logString), std::string(stackTrace), type, now};
    lastLogTimestamp = now;
    Append(line);
    ++numLinesReceived;
}

Engine::Files::Path SessionLog::Directory() {
    return Engine::Files::SavePath("logs");
}

std::string SessionLog::FileName(Engine::DateTime sessionStartTime) {
    return Format("{0:yyyy-MM-dd-HH.mm.ss}.log", sessionStartTime);
}

std::string SessionLog::Text() const {
    std::string text;
    for (const auto& entry : lines) {
        text += entry;
        text += '\n';
    }
    return text;
}

void SessionLog::Dump() {
    std::string error;
    if (!Engine::Files::CreateDirectories(Directory(), &error)) {
        Log::Warning("{0}: {1}", "IOException", error);
    } else {
        Engine::Files::Path path = FilePath();
        Log::Verbose("Dumping {0} lines to {1}", lines.size(), path.string());
        if (!Engine::Files::WriteAllTextAtomic(path, Text(), &error))
            Log::Warning("{0}: {1}", "IOException", error);
    }
    numWrittenLogLines = numLinesReceived;
}

}  // namespace Pellucor
