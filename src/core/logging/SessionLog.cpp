/*
 * Collects the session's log messages as formatted text and writes them to a file on request.
 * Capture stamps a message and passes it to Append, which adds its entry to lines; Dump joins
 * those entries and writes them out. Dump leaves lines in place, so a later dump repeats the
 * earlier entries. File errors are logged as warnings.
 */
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
    // An exception takes two entries, so lines can grow faster than numLinesReceived.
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

Engine::Files::Path SessionLog::FilePath() const {
    if (!chosenPath_.empty()) return chosenPath_;
    const std::string name = FileName(sessionStartTime);
    const std::string stem = name.substr(0, name.size() - 4);  // without ".log"
    Engine::Files::Path path = Directory() / name;
    // If "X.log" exists, "X-2.log" is tried next, then "X-3.log", so an existing log is not
    // overwritten.
    for (int suffix = 2; Engine::Files::Exists(path) && suffix < 10000; ++suffix)
        path = Directory() / (stem + "-" + std::to_string(suffix) + ".log");
    return path;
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
        // The path is fixed at the first dump. Searching again would find this session's own file
        // and move on to a new suffix each time.
        if (chosenPath_.empty()) chosenPath_ = FilePath();
        const Engine::Files::Path& path = chosenPath_;
        Log::Verbose("Dumping {0} lines to {1}", lines.size(), path.string());
        if (!Engine::Files::WriteAllTextAtomic(path, Text(), &error))
            Log::Warning("{0}: {1}", "IOException", error);
    }
    numWrittenLogLines = numLinesReceived;
}

}  // namespace Pellucor
