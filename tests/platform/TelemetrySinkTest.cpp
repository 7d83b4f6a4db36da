/*
 * Appends telemetry entries through a sink and reads its file back as plain lines, parsing them as
 * JSON. The sink takes its clock as a function, so a fixed time makes the written timestamps
 * predictable. One test covers order and content, the other a file with a broken last line and a
 * path that cannot be written, with the log captured to count warnings.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/serialization/Json.h"
#include "platform/TelemetrySink.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using Platform::TelemetrySink;

namespace {

// A last line without a line break still counts as a line, and a file that cannot be opened gives
// an empty list.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Microseconds since the Unix epoch for 2026-01-01T00:00:00Z. The sink writes them with seven
// decimals.
constexpr std::int64_t kNow = 1767225600LL * 1000000LL;

TEST(TelemetrySink, AppendsOneJsonLinePerEntryInOrder) {
    TestSupport::TempFolder folder("qv-sink");
    const auto file = folder.Path() / TelemetrySink::kFileName;
    {
        TelemetrySink sink(file, [] { return kNow; });
        for (int i = 0; i < 150; ++i) sink.Append("analytics", "event", "e" + std::to_string(i), {{"n", i}});
        sink.Append("crash_reporter", "custom_key", "locale", "English (en)");
        sink.Flush();
        // Read while the sink is still open, so Flush alone must have put 150 + 1 entries in the
        // file. The second read, after the sink is destroyed, shows that closing adds nothing.
        EXPECT_EQ(Lines(file).size(), 151u);
    }
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 151u);
    const Engine::JsonValue first = Engine::JsonValue::parse(lines[0]);
    EXPECT_EQ(first["time"], "2026-01-01T00:00:00.0000000Z");
    EXPECT_EQ(first["service"], "analytics");
    EXPECT_EQ(first["name"], "e0");
    EXPECT_EQ(first["value"]["n"], 0);
    EXPECT_EQ(Engine::JsonValue::parse(lines[149])["name"], "e149");
    EXPECT_EQ(Engine::JsonValue::parse(lines[150])["value"], "English (en)");
}

TEST(TelemetrySink, ACorruptOrUnwritableFileWarnsAndTheGameGoesOn) {
    TestSupport::LogCapture log;
    TestSupport::TempFolder folder("qv-sink");
    // An earlier run stopped inside a line: the next line starts on a line of its own.
    const auto file = folder.Path() / "partial.jsonl";
    std::ofstream(file) << "{\"time\":\"2026";
    {
        TelemetrySink sink(file, [] { return kNow; });
        // There is no Flush here: the entry must be in the file once the sink goes out of scope.
        sink.Append("analytics", "event", "after", nullptr);
    }
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Engine::JsonValue::parse(lines[1])["name"], "after");

    // A folder in the file's place cannot be written: one warning, the entries are dropped.
    const auto blocked = folder.Path() / "blocked";
    std::filesystem::create_directory(blocked);
    // Delivers messages still waiting from the first half before they are cleared, so they cannot
    // count towards the single warning expected below. The later Dispatch brings in the new
    // warning before it is counted.
    TestSupport::LogCapture::Dispatch();
    log.Clear();
    TelemetrySink sink(blocked, [] { return kNow; });
    sink.Append("analytics", "event", "dropped", nullptr);
    sink.Append("analytics", "event", "dropped", nullptr);
    sink.Flush();
    TestSupport::LogCapture::Dispatch();
    EXPECT_FALSE(sink.writable());
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("events are dropped"), std::string::npos);
}

}  // namespace
