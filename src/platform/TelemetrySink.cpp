/*
 * Formats events as JSON lines on the caller's thread and appends them to a file from a writer
 * thread. AppendJson puts a finished line in queue_ under mutex_; Run swaps the whole queue out
 * and writes it with the mutex released. queued_ and handled_ count lines in and out, which lets
 * Flush wait for a given point. A failure found by the constructor or by Run sets failed_, after
 * which new lines are dropped. The time cache and failureReported_ have no lock, so appends must
 * come from one thread.
 */
#include "platform/TelemetrySink.h"

#include <chrono>
#include <fstream>

#include "engine/io/Debug.h"
#include "engine/time/DateTime.h"

namespace Platform {
namespace {

TelemetrySink* current = nullptr;

// A file that ends inside a line (an earlier run stopped mid-write) gets a line break first, so the
// next line stays readable on its own. False when the file cannot be read.
bool EndsWithLineBreak(const std::filesystem::path& file, bool& empty) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    // A missing file counts as empty and needs no break; one that exists but cannot be opened
    // gives false.
    if (!in) return !std::filesystem::exists(file) && (empty = true);
    const auto size = static_cast<std::streamoff>(in.tellg());
    empty = size <= 0;
    if (empty) return true;
    // The stream was opened at its end, so the size is known: in a file of 10 bytes this reads
    // byte 9.
    in.seekg(size - 1);
    char last = 0;
    in.get(last);
    return last == '\n';
}

}  // namespace

TelemetrySink* TelemetrySink::Current() {
    return current;
}

void TelemetrySink::SetCurrent(TelemetrySink* sink) {
    current = sink;
}

TelemetrySink::TelemetrySink(std::filesystem::path file, std::function<std::int64_t()> nowMicros)
    : file_(std::move(file)), nowMicros_(std::move(nowMicros)) {
    std::error_code ec;
    bool empty = true;
    // Tested first, so a folder skips both the line-end check and the probe.
    if (std::filesystem::is_directory(file_, ec)) {
        failed_ = true;
        failure_ = "it is a folder";
    } else if (!EndsWithLineBreak(file_, empty)) {
        Engine::Debug::LogWarning("The telemetry file " + file_.string() +
                                  " ends inside a line; its next line starts on a new one.");
        queue_.emplace_back("\n");
        ++queued_;
    }
    if (!failed_) {
        // Opening in append mode creates a missing file and leaves existing content as it is.
        std::ofstream probe(file_, std::ios::binary | std::ios::app);
        if (!probe) {
            failed_ = true;
            failure_ = "it cannot be opened for writing";
        }
    }
    ReportFailure();
    // Started last, because the code above touches queue_ and failure_ without the writer running.
    if (!failed_) writer_ = std::thread([this] { Run(); });
}

TelemetrySink::~TelemetrySink() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    // A sink installed after this one stays current.
    if (current == this) current = nullptr;
}

void TelemetrySink::ReportFailure() {
    if (!failed_ || failureReported_) return;
    failureReported_ = true;
    std::string why;
    {
        // Run writes failure_ under this mutex before it sets failed_, so a failure seen here has
        // its reason ready.
        std::lock_guard lock(mutex_);
        why = failure_;
    }
    Engine::Debug::LogWarning("Telemetry is not written to " + file_.string() + " (" + why +
                              "); its events are dropped.");
}

void TelemetrySink::Append(std::string_view service, std::string_view kind, std::string_view name,
                           const Engine::JsonValue& value) {
    if (value.is_null()) return AppendJson(service, kind, name, {});
    // Compact output keeps the value on one line, and invalid UTF-8 is replaced instead of
    // throwing.
    AppendJson(service, kind, name, value.dump(-1, ' ', false, Engine::JsonValue::error_handler_t::replace));
}

void TelemetrySink::WriteJsonString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char ch : s) {
        // Unsigned, so UTF-8 bytes from 0x80 up are not negative and pass through instead of being
        // taken for control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (c < 0x20) {
            out += "\\u00";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        } else {
            out.push_back(ch);
        }
    }
    out.push_back('"');
}

void TelemetrySink::AppendJson(std::string_view service, std::string_view kind, std::string_view name,
                               std::string_view valueJson) {
    if (failed_) {
        ReportFailure();
        return;
    }
    const std::int64_t micros = nowMicros_ ? nowMicros_() : 0;
    if (micros != lastMicros_) {
        lastMicros_ = micros;
        lastTime_ = Engine::DateTime::FromUnixTimeMicroseconds(micros)
                        .SpecifyKind(Engine::DateTimeKind::Utc)
                        .ToString("O");
    }
    std::string text;
    // The fixed keys, quotes and line end take 54 characters, so 64 covers them; escapes may still
    // make the string grow.
    text.reserve(64 + service.size() + kind.size() + name.size() + valueJson.size() + lastTime_.size());
    text += "{\"time\":\"";
    text += lastTime_;
    text += "\",\"service\":";
    WriteJsonString(text, service);
    text += ",\"kind\":";
    WriteJsonString(text, kind);
    text += ",\"name\":";
    WriteJsonString(text, name);
    if (!valueJson.empty()) {
        text += ",\"value\":";
        // Copied unchecked: the caller must give valid JSON without raw line breaks.
        text += valueJson;
    }
    text += "}\n";
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(text));
        ++queued_;
        wake = queue_.size() >= kBatchLines;
    }
    // Below a full batch nobody is notified; the writer's timed wait picks the line up.
    if (wake) wake_.notify_one();
}

void TelemetrySink::Flush() {
    std::unique_lock lock(mutex_);
    if (!writer_.joinable()) return;
    // Lines queued after this point do not prolong the wait. Dropped lines count as handled too,
    // so a failed file cannot block it.
    const std::uint64_t target = queued_;
    flushAsked_ = true;
    wake_.notify_one();
    written_.wait(lock, [&] { return handled_ >= target || stop_; });
}

void TelemetrySink::Run() {
    std::ofstream out;
    std::vector<std::string> batch;
    std::unique_lock lock(mutex_);
    while (true) {
        // Lines are written a few times a second, or at once when a batch is full or asked for.
        wake_.wait_for(lock, std::chrono::milliseconds(250),
                       [&] { return stop_ || flushAsked_ || queue_.size() >= kBatchLines; });
        // The batch is empty here, so the queue gets an empty vector that keeps its capacity.
        batch.swap(queue_);
        flushAsked_ = false;
        const bool stopping = stop_;
        lock.unlock();
        if (!batch.empty() && !failed_) {
            if (!out.is_open()) out.open(file_, std::ios::binary | std::ios::app);
            for (const std::string& text : batch)
                out.write(text.data(), static_cast<std::streamsize>(text.size()));
            out.flush();
            if (!out) {
                lock.lock();
                failure_ = "a write failed";
                lock.unlock();
                failed_ = true;
            }
        }
        const std::size_t done = batch.size();
        batch.clear();
        lock.lock();
        handled_ += done;
        written_.notify_all();
        // Lines queued during the write get another round, and with stop_ set the next wait
        // returns at once.
        if (stopping && queue_.empty()) break;
    }
}

}  // namespace Platform
