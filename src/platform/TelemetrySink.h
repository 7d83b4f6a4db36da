#pragma once
// The local stand-in of the analytics, crash-report, social and attribution services' upload: every
// event, user property and key they are given becomes one JSON line appended to a file of the save
// folder, so a designer can read what the game reports.
//
// Append only builds the line and queues it; a writer thread appends the queued lines in batches,
// so the frame never waits for the disk. A file that cannot be opened or written is reported once as
// a warning on the main thread; later lines are dropped and the game goes on.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/serialization/Json.h"

namespace Platform {

class TelemetrySink {
public:
    // The file name inside the save folder.
    static constexpr const char* kFileName = "telemetry.jsonl";
    // Lines queued before the writer is woken early.
    static constexpr std::size_t kBatchLines = 64;

    // nowMicros gives the time written on every line (device UTC micros since 1970); the virtual
    // clock keeps headless runs repeatable.
    TelemetrySink(std::filesystem::path file, std::function<std::int64_t()> nowMicros);
    // Writes what is queued, then stops the writer.
    ~TelemetrySink();
    TelemetrySink(const TelemetrySink&) = delete;
    TelemetrySink& operator=(const TelemetrySink&) = delete;

    // One line {"time", "service", "kind", "name", "value"}; value may be null (left out).
    void Append(std::string_view service, std::string_view kind, std::string_view name,
                const Engine::JsonValue& value);
    // The same with the value given as JSON text (empty: left out); the cheap path of the services.
    void AppendJson(std::string_view service, std::string_view kind, std::string_view name,
                    std::string_view valueJson);
    // Appends s to out as a JSON string (quoted and escaped).
    static void WriteJsonString(std::string& out, std::string_view s);
    // Blocks until every queued line is written (tests, shutdown).
    void Flush();

    const std::filesystem::path& file() const { return file_; }
    // False once the file could not be opened or written; lines are dropped from then on.
    bool writable() const { return !failed_.load(); }

    // The sink that the local services write to; null when none is installed (they then keep
    // nothing). Not owned.
    static TelemetrySink* Current();
    static void SetCurrent(TelemetrySink* sink);

private:
    void Run();
    void ReportFailure();

    std::filesystem::path file_;
    std::function<std::int64_t()> nowMicros_;
    // The last time written, formatted: lines of one frame share it.
    std::int64_t lastMicros_ = -1;
    std::string lastTime_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::vector<std::string> queue_;
    std::uint64_t queued_ = 0;   // lines handed over so far
    std::uint64_t handled_ = 0;  // lines written or dropped so far
    bool stop_ = false;
    bool flushAsked_ = false;
    std::atomic<bool> failed_{false};
    bool failureReported_ = false;
    std::string failure_;
    std::thread writer_;
};

}  // namespace Platform
