// The background writer: order, replacement of waiting writes, reads that wait, and failures
// reported once per streak.
#include "engine/io/BackgroundWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/io/Files.h"
#include "engine/io/SaveFailures.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using Engine::BackgroundWriter;
using Engine::Files;
using Engine::SaveFailures;
using TestSupport::TempFolder;
namespace fs = std::filesystem;

namespace {

class BackgroundWriterTest : public ::testing::Test {
protected:
    // Failure streaks are kept in static state, so one left by another test would silence the
    // first report of this one.
    void SetUp() override { SaveFailures::Reset(); }
    void TearDown() override {
        // Resume comes first, because a paused writer could not work off its queue. Flush then
        // ends the writes of this test before the hook and listener are cleared and the folder is
        // removed.
        BackgroundWriter::Resume();
        BackgroundWriter::Flush();
        Files::SetAtomicWriteHook(nullptr);
        SaveFailures::SetListener({});
        SaveFailures::Reset();
    }

    TestSupport::LogCapture log;
    TempFolder tmp;
    // Refers into log, so it has to be declared after it.
    std::vector<std::string>& errors = log.errors;
};

TEST_F(BackgroundWriterTest, AWaitingWriteOfTheSameFileIsReplacedInItsPlace) {
    std::vector<std::string> order;
    // The hook runs on the writer's thread, so the list it fills is guarded.
    std::mutex orderMutex;
    Files::SetAtomicWriteHook([&](const Files::Path&, const Files::Path& target) {
        std::lock_guard lock(orderMutex);
        order.push_back(target.filename().string());
        // True lets the write go ahead, as the contents read back below show.
        return true;
    });
    // While paused, the first write of a.json is sure to be still waiting when the later ones
    // arrive. Otherwise the writer might already have finished it, and the order would depend on
    // timing.
    BackgroundWriter::Pause();
    BackgroundWriter::Write(tmp / "a.json", "a1", "A");
    BackgroundWriter::Write(tmp / "b.json", "b1", "B");
    BackgroundWriter::Write(tmp / "a.json", "a2", "A");
    BackgroundWriter::Write(tmp / "./a.json", "a3", "A");  // the same file by another spelling
    // Four writes leave two entries, since all three spellings of a.json count as one file. "a3"
    // takes the place of "a1", so a.json is still written before b.json.
    EXPECT_EQ(BackgroundWriter::Pending(), 2u);
    EXPECT_FALSE(fs::exists(tmp / "a.json")) << "nothing is written on the calling thread";
    BackgroundWriter::Resume();
    BackgroundWriter::Flush();
    EXPECT_EQ(order, (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(Files::ReadAllText(tmp / "a.json"), "a3");
    EXPECT_EQ(Files::ReadAllText(tmp / "b.json"), "b1");
    EXPECT_EQ(BackgroundWriter::Pending(), 0u);
}

TEST_F(BackgroundWriterTest, FileReadsDeletesAndMovesWaitForPendingWritesOfTheirPath) {
    ASSERT_TRUE(Files::WriteAllTextAtomic(tmp / "save.json", "old"));
    BackgroundWriter::Pause();
    BackgroundWriter::Write(tmp / "save.json", "new", "save");
    // The read below blocks this thread until the pending write is done, so another thread has to
    // resume the writer.
    std::thread resume([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        BackgroundWriter::Resume();
    });
    // "old" is still on disk when the read is called, so getting "new" proves that it waited.
    EXPECT_EQ(Files::ReadAllText(tmp / "save.json"), "new");
    resume.join();

    // A delete after a save is not undone by the save finishing later.
    BackgroundWriter::Pause();
    BackgroundWriter::Write(tmp / "save.json", "newer", "save");
    std::thread again([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        BackgroundWriter::Resume();
    });
    EXPECT_TRUE(Files::Delete(tmp / "save.json"));
    again.join();
    // Gives any write still queued the chance to bring the file back before its absence is
    // checked.
    BackgroundWriter::Flush();
    EXPECT_FALSE(fs::exists(tmp / "save.json"));
}

TEST_F(BackgroundWriterTest, AFailingFileIsLoggedAndToldOncePerFailureStreak) {
    std::vector<SaveFailures::Failure> told;
    std::mutex toldMutex;
    SaveFailures::SetListener([&](const SaveFailures::Failure& failure) {
        std::lock_guard lock(toldMutex);
        told.push_back(failure);
    });
    const fs::path file = tmp / "ProfileData.json";
    fs::create_directory(file);  // a folder where the file should be
    for (int i = 0; i < 3; ++i) {
        BackgroundWriter::Write(file, "{}", "ProfileData");
        // Flushing in each round makes three separate failures. Without it, a waiting write could
        // be replaced by the next one and fail only once.
        BackgroundWriter::Flush();
    }
    // Three failures in a row are one streak: one call of the listener and one logged error.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].path, file);
    EXPECT_EQ(told[0].what, "ProfileData");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Could not save ProfileData to '" + file.string() + "'"), std::string::npos)
        << errors[0];
    EXPECT_TRUE(SaveFailures::IsFailing(file));

    // The next save after the cause is gone succeeds and ends the streak; a new streak is told again.
    fs::remove(file);
    BackgroundWriter::Write(file, "{\"ok\": 1}", "ProfileData");
    BackgroundWriter::Flush();
    EXPECT_EQ(Files::ReadAllText(file), "{\"ok\": 1}");
    EXPECT_FALSE(SaveFailures::IsFailing(file));
    // The good file makes way for a folder again, so that the next write fails and opens a second
    // streak.
    fs::remove(file);
    fs::create_directory(file);
    BackgroundWriter::Write(file, "{}", "ProfileData");
    BackgroundWriter::Flush();
    EXPECT_EQ(told.size(), 2u);
    EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
