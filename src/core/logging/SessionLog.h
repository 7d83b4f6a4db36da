#pragma once
// The log of the current session, kept while log sharing is on (Alpha and Beta builds). Each
// captured message becomes the entry "{0:O} ({1}): {2}" (UTC time, engine log type, message); an
// exception adds its stack trace as one more entry. The whole log is written to
// "logs/<start time as yyyy-MM-dd-HH.mm.ss>.log" in the save folder, one entry per line, replacing
// the file each time; when another session's log already has that name, the file gets a suffix
// ("-2", "-3", ...), so no session replaces another's log. Entries are never trimmed.
//
// The hub feeds Capture from the engine log's message event and, from its per-frame tick, calls
// Dump once IsDumpDue.
#include <string>
#include <string_view>
#include <vector>

#include "core/logging/LogLine.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

namespace Pellucor {

class SessionLog {
public:
    SessionLog() = default;
    explicit SessionLog(Engine::DateTime sessionStartTime) : sessionStartTime(sessionStartTime) {}

    Engine::DateTime sessionStartTime;  // UTC; names the file
    std::vector<std::string> lines;

    // Capture bookkeeping.
    Engine::DateTime lastLogTimestamp;  // when the last message arrived
    int numLinesReceived = 0;           // messages captured (an exception counts once)
    int numWrittenLogLines = 0;         // numLinesReceived at the last dump

    // "{0:O} ({1}): {2}" of a line.
    static std::string FormatEntry(const LogLine& line);
    // Adds the line's entry, and for an exception the stack trace as a further entry.
    void Append(const LogLine& line);
    // A message of the engine log arrived at `now` (UTC): records it, appends it and counts it.
    void Capture(std::string_view logString, std::string_view stackTrace, Engine::LogType type,
                 Engine::DateTime now);

    // Messages have arrived since the last dump.
    bool HasNewLines() const { return numLinesReceived >= 1 && numWrittenLogLines < numLinesReceived; }
    // New messages exist and none has arrived for more than `quiet`.
    bool IsDumpDue(Engine::DateTime now, Engine::TimeSpan quiet = Engine::TimeSpan::FromSeconds(3)) const {
        return HasNewLines() && (now - lastLogTimestamp) > quiet;
    }
    // Makes sure the folder exists, logs "Dumping {0} lines to {1}" (captured into the file too),
    // rewrites the file atomically and marks everything received as written, also when the write
    // fails (which is logged as a warning and not retried before further messages arrive).
    void Dump();

    // "logs" in the save folder.
    static Engine::Files::Path Directory();
    // "{0:yyyy-MM-dd-HH.mm.ss}.log"
    static std::string FileName(Engine::DateTime sessionStartTime);
    // This session's file: the one the first dump chose, else the first name no file has yet.
    Engine::Files::Path FilePath() const;
    // Every entry followed by a line break.
    std::string Text() const;

private:
    Engine::Files::Path chosenPath_;  // set by the first dump
};

}  // namespace Pellucor
