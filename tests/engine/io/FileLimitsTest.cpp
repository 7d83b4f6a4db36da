// Bounded reads, copies kept aside and the clean-up of interrupted writes, on real files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/io/Files.h"
#include "support/TempFolder.h"

using Engine::Files;
using TestSupport::TempFolder;
namespace fs = std::filesystem;

namespace {

// Creates or replaces the file with size copies of 'x'. The stream is a temporary that closes at
// the end of the statement, so the bytes are in the file before the next line of a test runs. The
// parent folder must already exist.
void WriteBytes(const fs::path& path, std::size_t size) {
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

// The id of a process that has ended.
pid_t DeadPid() {
    // The child ends at once and the parent reaps it. Without waitpid it would stay a zombie, and
    // its id would still count as an existing process.
    pid_t child = fork();
    // _exit skips exit handlers and the flushing of buffers copied from the parent, so the child
    // leaves no trace in the test's output.
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

}  // namespace

TEST(FileLimits, ReadsRefuseWhatTheyCannotUseWithoutBlockingOrReadingPastTheLimit) {
    TempFolder tmp;
    constexpr std::size_t kLimit = 1000;
    // The limit is inclusive: 1000 bytes are read in full, 1001 are refused.
    WriteBytes(tmp / "fits", kLimit);
    WriteBytes(tmp / "large", kLimit + 1);
    fs::create_directory(tmp / "folder");
    // The link is followed and leads to a character device that never reaches an end, so its kind
    // has to be judged before reading.
    fs::create_symlink("/dev/zero", tmp / "endless");
    // A link whose target is gone counts as Failed, not Missing, because the link itself is still
    // an entry in the folder.
    fs::create_symlink(tmp / "gone", tmp / "broken");
    // Opening a pipe for reading normally blocks until a writer appears. None ever does here, so a
    // blocking open would hang the test.
    ASSERT_EQ(mkfifo((tmp / "pipe").c_str(), 0644), 0);

    using Status = Files::ReadStatus;
    struct Case {
        const char* name;
        Status status;
    };
    for (const Case& c :
         {Case{"fits", Status::Ok}, Case{"large", Status::TooLarge}, Case{"missing", Status::Missing},
          Case{"folder", Status::NotAFile}, Case{"endless", Status::NotAFile}, Case{"pipe", Status::NotAFile},
          Case{"broken", Status::Failed}}) {
        SCOPED_TRACE(c.name);
        Files::ReadResult read = Files::ReadFileLimited(tmp / c.name, kLimit);
        EXPECT_EQ(read.status, c.status) << read.error;
        if (c.status == Status::Ok) {
            EXPECT_EQ(read.text.size(), kLimit);
        } else {
            EXPECT_TRUE(read.text.empty());
            EXPECT_NE(read.error.find(c.name), std::string::npos) << read.error;
        }
        EXPECT_EQ(Files::EntryExists(tmp / c.name), c.status != Status::Missing);
    }
    // The unbounded-looking reader is bounded too.
    EXPECT_FALSE(Files::ReadAllText(tmp / "endless"));
}

TEST(FileLimits, KeepAsideMovesFoldersAndLinksAndACopyLeavesTheFileInPlace) {
    TempFolder tmp;
    fs::create_directory(tmp / "save.json");
    auto aside = Files::KeepAside(tmp / "save.json");
    ASSERT_TRUE(aside);
    EXPECT_TRUE(fs::is_directory(*aside));
    fs::create_symlink("/dev/zero", tmp / "save.json");
    aside = Files::KeepAside(tmp / "save.json");
    ASSERT_TRUE(aside);
    // The folder moved before took save.json.corrupt, so the link gets the next free number.
    EXPECT_EQ(aside->filename(), "save.json.corrupt.2");
    EXPECT_TRUE(fs::is_symlink(*aside));

    ASSERT_TRUE(Files::WriteAllTextAtomic(tmp / "save.json", "as found"));
    // Copies share the numbering of moved entries, hence .3 after the folder and the link.
    auto copy = Files::KeepCopyAside(tmp / "save.json", "as found");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->filename(), "save.json.corrupt.3");
    EXPECT_EQ(Files::ReadAllText(*copy), "as found");
    EXPECT_EQ(Files::ReadAllText(tmp / "save.json"), "as found");
    for (const auto& entry : fs::directory_iterator(tmp.Path()))
        EXPECT_FALSE(Files::IsTemporaryFileName(entry.path().filename().string())) << entry.path();
}

TEST(FileLimits, StaleTemporaryFilesOfEndedWritersAreRemoved) {
    TempFolder tmp;
    const std::string dead = std::to_string(DeadPid());
    const std::string self = std::to_string(getpid());
    fs::create_directories(tmp / "logs");
    // Temporary names are a dot, the target's name, the writer's pid, a number and .tmp. With pid
    // 4321 the first is .ProfileData.json.4321.0.tmp.
    const std::vector<std::string> stale = {"." + std::string("ProfileData.json.") + dead + ".0.tmp",
                                            "logs/.session.log." + dead + ".12.tmp"};
    // The last three lack a part of the pattern: .notes.tmp has no pid, ProfileData.json has
    // neither dot nor ending, and the name starting with x has no leading dot although its pid is
    // dead.
    const std::vector<std::string> kept = {".ProfileData.json." + self + ".3.tmp",  // this process writes it
                                           ".prefs.json.1.0.tmp",                   // pid 1 is alive
                                           ".notes.tmp", "ProfileData.json", "x." + dead + ".0.tmp"};
    for (const auto& name : stale) WriteBytes(tmp / name, 3);
    for (const auto& name : kept) WriteBytes(tmp / name, 3);

    std::vector<Files::Path> removed = Files::RemoveStaleTemporaryFiles(tmp.Path());
    std::vector<std::string> removedNames;
    // Paths relative to the folder keep the logs/ part, which shows that the search goes into
    // subfolders.
    for (const auto& path : removed) removedNames.push_back(fs::relative(path, tmp.Path()).string());
    EXPECT_EQ(removedNames, (std::vector<std::string>{stale[0], stale[1]}));
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(tmp / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(tmp / name)) << name;
}
