#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/logging/Log.h"
#include "core/logging/SessionLog.h"
#include "engine/io/Files.h"
#include "support/LogCapture.h"
#include "support/SaveFolder.h"

using Engine::DateTime;
using Engine::LogType;
using Engine::TimeSpan;
using Pellucor::SessionLog;

namespace {

class SessionLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // What the hub does while log sharing is on: every engine message goes into the session log.
        subscription = Engine::Debug::Subscribe([this](const std::string& m, const std::string& st,
                                                       LogType t) { session.Capture(m, st, t, now); });
    }
    void TearDown() override { Engine::Debug::Unsubscribe(subscription); }

    TestSupport::ScopedSaveFolder save{{.tag = "qv-sessionlog", .preferences = false}};
    TestSupport::LogCapture quiet;
    std::filesystem::path folder = save.Save();
    const DateTime start{2026, 1, 2, 3, 4, 5, 678, Engine::DateTimeKind::Utc};
    DateTime now = start;
    SessionLog session{start};
    Engine::Debug::SubscriptionId subscription = 0;
};

TEST_F(SessionLogTest, EntriesAndTheExceptionStackTrace) {
    Engine::Debug::LogWarning("careful");
    now = now.AddSeconds(1);
    Engine::Debug::Write(LogType::Exception, "Exception: boom", "at Boot()");
    EXPECT_EQ(session.lines, (std::vector<std::string>{
                                 "2026-01-02T03:04:05.6780000Z (Warning): careful",
                                 "2026-01-02T03:04:06.6780000Z (Exception): Exception: boom", "at Boot()"}));
    EXPECT_EQ(session.numLinesReceived, 2);  // the exception counts once
    EXPECT_EQ(session.lastLogTimestamp, now);
}

TEST_F(SessionLogTest, DumpWaitsForMoreThanThreeQuietSeconds) {
    EXPECT_FALSE(session.IsDumpDue(now.AddSeconds(10)));  // nothing received yet
    Pellucor::Log::Verbose("first");
    EXPECT_FALSE(session.IsDumpDue(now.AddSeconds(3)));
    EXPECT_TRUE(session.IsDumpDue(now.AddSeconds(3.1)));

    session.Dump();
    const auto path = folder / "logs" / "2026-01-02-03.04.05.log";
    EXPECT_EQ(session.FilePath(), path);
    auto text = Engine::Files::ReadAllText(path);
    ASSERT_TRUE(text.has_value());
    // The dump's own line is captured before the file is written, and the count is of the lines before it.
    EXPECT_EQ(*text,
              "2026-01-02T03:04:05.6780000Z (Log): first\n"
              "2026-01-02T03:04:05.6780000Z (Log): Dumping 1 lines to " +
                  path.string() + "\n");
    EXPECT_FALSE(session.HasNewLines());
    EXPECT_FALSE(session.IsDumpDue(now.AddSeconds(60)));
}

TEST_F(SessionLogTest, SessionsThatStartInTheSameSecondKeepEachTheirOwnFile) {
    const auto logs = folder / "logs";
    ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(logs / "2026-01-02-03.04.05.log", "an earlier session\n"));
    ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(logs / "2026-01-02-03.04.05-2.log", "another one\n"));
    Pellucor::Log::Verbose("first");
    session.Dump();
    const auto path = logs / "2026-01-02-03.04.05-3.log";
    EXPECT_EQ(session.FilePath(), path);
    // Later dumps of the session rewrite its own file, not the first free name.
    Pellucor::Log::Verbose("second");
    session.Dump();
    EXPECT_EQ(session.FilePath(), path);
    EXPECT_NE(Engine::Files::ReadAllText(path).value_or("").find("second"), std::string::npos);
    EXPECT_EQ(Engine::Files::ReadAllText(logs / "2026-01-02-03.04.05.log"), "an earlier session\n");
    EXPECT_EQ(Engine::Files::ReadAllText(logs / "2026-01-02-03.04.05-2.log"), "another one\n");

    // A session of the same second started after this one takes the next name again.
    SessionLog next{start};
    EXPECT_EQ(next.FilePath(), logs / "2026-01-02-03.04.05-4.log");
}

TEST_F(SessionLogTest, AFailedWriteIsLoggedAndWaitsForNewMessages) {
    ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(folder / "logs", "a file where the folder should be"));
    Pellucor::Log::Verbose("first");
    session.Dump();
    ASSERT_FALSE(quiet.entries.empty());
    EXPECT_EQ(quiet.entries.back().type, LogType::Warning);
    EXPECT_EQ(quiet.entries.back().message.rfind("IOException: ", 0), 0u) << quiet.entries.back().message;
    // Everything received so far, the warning included, counts as written: no retry before a new message.
    EXPECT_FALSE(session.HasNewLines());
    Pellucor::Log::Verbose("second");
    EXPECT_TRUE(session.HasNewLines());
}

}  // namespace
