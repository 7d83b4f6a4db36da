/*
 * Runs the path helpers against a real temporary folder, so each check looks at files that truly
 * exist on disk. The fixture supplies that folder and captures the log, because some results are
 * reported only as log lines. Write failures and waiting are simulated through two static hooks,
 * which lets the retry loop run without a broken disk or real delays. The clean-up test sets file
 * access times by hand in place of waiting for files to age.
 */
#include "core/util/PathUtil.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "UtilTestSupport.h"
#include "core/util/Path.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"

namespace fs = std::filesystem;
using Pellucor::Utils::Path;
using Pellucor::Utils::PathUtil;

namespace {

class PathUtilTest : public ::testing::Test {
protected:
    // The hooks are static and the lambdas put in them capture a test's locals by reference, so
    // leaving them installed would let a later write call into variables that no longer exist.
    void TearDown() override {
        Engine::Files::SetAtomicWriteHook({});
        Path::SetRetryWait({});
    }
    UtilTests::TempSaveFolder folder;
    UtilTests::LogCapture log;
};

TEST_F(PathUtilTest, SavedRecordPathsCreateTheSaveFolder) {
    // Removing the folder first means its existence further down can only come from asking for a
    // path.
    fs::remove_all(folder.Save());
    ASSERT_FALSE(fs::exists(folder.Save()));
    EXPECT_EQ(fs::path(PathUtil::PlayerDataSavePath("ProfileData")), folder.Save() / "ProfileData.json");
    EXPECT_TRUE(fs::is_directory(folder.Save()));
    EXPECT_EQ(fs::path(PathUtil::playerProfileSavePath()), folder.Save() / "ProfileData.json");
    EXPECT_EQ(fs::path(PathUtil::oldTransactionLogPath()), folder.Save() / "transaction_log.json");
    EXPECT_EQ(fs::path(PathUtil::backendClientDataPath()), folder.Save() / "backend_client.json");

    Path logs = PathUtil::sessionLogDirectory();
    EXPECT_EQ(fs::path(logs.unsafePath()), folder.Save() / "logs");
    // Hour, minute and second are padded to two digits and joined with dots, so 13:04:05 becomes
    // 13.04.05 and the name holds no colon.
    EXPECT_EQ(fs::path(PathUtil::GetSessionLogPath(Engine::DateTime(2024, 5, 1, 13, 4, 5))),
              folder.Save() / "logs" / "2024-05-01-13.04.05.log");
}

TEST_F(PathUtilTest, WritesRetryEveryHundredMillisecondsThenFail) {
    int waits = 0;
    // This takes the place of the real pause between attempts, so the test spends no time waiting
    // and can count the pauses.
    Path::SetRetryWait([&](std::chrono::milliseconds wait) {
        EXPECT_EQ(wait.count(), 100);
        ++waits;
    });
    int attempts = 0;
    // A limit of 100 is far above the number of attempts a write makes, so the first write below
    // fails every time.
    int failFirst = 100;
    Engine::Files::SetAtomicWriteHook(
        [&](const fs::path&, const fs::path&) { return ++attempts > failFirst; });
    // The folders deep/er do not exist yet, so the write that succeeds later also shows that they
    // get created.
    Path file(PathUtil::Combine(folder.Save().string(), "deep", "er"), "record.json");

    EXPECT_THROW(file.WriteData(std::string_view("{}")), std::runtime_error);
    // Six attempts have five gaps between them: there is no wait after the last failure, the
    // exception follows at once.
    EXPECT_EQ(attempts, 6);
    EXPECT_EQ(waits, 5);

    attempts = waits = 0;
    // Attempts 1 and 2 give false because they are not above 2, and attempt 3 gives true, hence
    // three attempts and two waits.
    failFirst = 2;
    file.WriteData(std::string_view("{\"gold\":5}"));
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(waits, 2);
    std::vector<std::uint8_t> bytes = file.ReadData();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "{\"gold\":5}");

    // A path without a file name is a usage error and throws logic_error, a different branch of
    // exceptions from the runtime_error of a write that ran out of attempts.
    EXPECT_THROW(Path(folder.Save().string()).WriteData(std::string_view("x")), std::logic_error);
}

TEST_F(PathUtilTest, PathOperations) {
    Path file(PathUtil::Combine(folder.Save().string(), "Assets", "Cars"), "buggy.json");
    file.WriteData(std::string_view("{}"));
    EXPECT_TRUE(file.Exists());
    // The result starts at the Assets folder and drops what lies before it; a path without that
    // folder has no such form and throws.
    EXPECT_EQ(file.assetPath(), "Assets/Cars/buggy.json");
    EXPECT_THROW(Path("/tmp/nothing", "x").assetPath(), std::invalid_argument);

    Path parsed = Path::FromFilepath(file.unsafePath());
    EXPECT_EQ(parsed.dir, file.dir);
    EXPECT_EQ(parsed.filename, file.filename);
    EXPECT_EQ(Path("/a/b/c").ParentDir().dir, "/a/b");
    EXPECT_EQ(Path("/a").AppendDir("b", "c").unsafePath(), "/a/b/c");

    // The new path keeps the folder and changes only the name, so after the move the folder still
    // holds a single file, which the delete step below relies on.
    Path moved = file.AsDir().WithFileName("truck.json");
    file.Move(moved);
    EXPECT_FALSE(file.Exists());
    EXPECT_TRUE(moved.Exists());

    // Deleting the last file of a folder takes the folder too.
    moved.Delete();
    EXPECT_FALSE(moved.Exists());
    EXPECT_FALSE(fs::exists(moved.dir));
}

TEST_F(PathUtilTest, TextHelpers) {
    EXPECT_EQ(PathUtil::ToLinuxFriendlyPath("C:\\Work\\x"), "/mnt/c/Work/x");
    EXPECT_EQ(PathUtil::ToLinuxFriendlyPath("/home//me"), "/home/me");
    // The text from the second colon on is dropped and an error is logged, but a usable path still
    // comes back.
    EXPECT_EQ(PathUtil::ToLinuxFriendlyPath("D:\\a:b"), "/mnt/d/a");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "has more than one occurence of the character ':'"));

    // Both kinds of slash count as separators, and the last one of either kind marks the cut.
    EXPECT_EQ(PathUtil::GetParent("a/b\\c.txt"), "a/b");
    EXPECT_EQ(PathUtil::GetParent("plain"), "");
    // Each bad character gets its own underscore, so the neighbours > and " give two in a row.
    EXPECT_EQ(PathUtil::RemoveInvalidCharacters("a|b<c>\"d\te"), "a_b_c__d_e");
    // A part that starts with a slash discards everything before it: /a/b is dropped when /c
    // arrives, then d is appended.
    EXPECT_EQ(PathUtil::Combine("/a", "b", "/c", "d"), "/c/d");
}

TEST_F(PathUtilTest, DeleteSafelyAndReplaceFileNeverThrow) {
    fs::path dir = folder.Root() / "junk";
    fs::create_directories(dir / "inner");
    std::ofstream(dir / "inner" / "a.txt") << "a";
    std::ofstream(dir / "b.txt") << "b";

    // Only files directly in the folder go; subfolders and their contents stay, unlike with
    // DeleteSafely below.
    PathUtil::DeleteFilesInFolder(dir.string());
    EXPECT_FALSE(fs::exists(dir / "b.txt"));
    EXPECT_TRUE(fs::exists(dir / "inner" / "a.txt"));

    EXPECT_TRUE(PathUtil::DeleteSafely(dir.string()));
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_TRUE(PathUtil::DeleteSafely(dir.string()));  // nothing there is fine
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "Deleting " + dir.string()));

    fs::path src = folder.Root() / "src.json", dst = folder.Root() / "dst.json";
    std::ofstream(src) << "new";
    std::ofstream(dst) << "old";
    EXPECT_TRUE(PathUtil::ReplaceFile(src.string(), dst.string()));
    EXPECT_EQ(Engine::Files::ReadAllText(dst).value_or(""), "new");
    EXPECT_FALSE(PathUtil::ReplaceFile(src.string(), dst.string()));  // the source is gone
}

TEST_F(PathUtilTest, OldTempFilesGoAfterEightDaysOnTheEngineClock) {
    Engine::Runtime runtime;
    std::string young = PathUtil::CreateTempFile();
    std::string old = PathUtil::CreateTempFile();
    EXPECT_NE(young, old);
    EXPECT_EQ(fs::path(young).parent_path(), fs::absolute(folder.Save() / "PellucorTemp"));
    EXPECT_EQ(fs::path(young).extension(), ".tmp");

    // Ages a file by setting its access time alone; UTIME_OMIT leaves the modification time as it
    // is. The age is counted back from the engine clock, the one the clean-up goes by.
    auto setAccessed = [](const std::string& file, std::int64_t secondsAgo) {
        std::int64_t now = Engine::Time::UtcUnixMicros() / 1'000'000;
        struct timespec times[2] = {{static_cast<time_t>(now - secondsAgo), 0}, {0, UTIME_OMIT}};
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };
    // 7 days and 23 hours are 687,600 s, one hour short of the limit of 691,200 s.
    setAccessed(young, (7 * 24 + 23) * 3600);
    // The current time was cut down to whole seconds, so this file is at least 8 full days old
    // when the clean-up looks at it.
    setAccessed(old, 8 * 24 * 3600);
    PathUtil::ClearOldTempFiles();
    EXPECT_TRUE(fs::exists(young));
    EXPECT_FALSE(fs::exists(old));
}

}  // namespace
