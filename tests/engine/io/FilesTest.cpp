/*
 * Checks whole-file reads and writes, listing, moving, deleting, path joining and the choice of
 * save folder against real files in a temporary folder. Writes go to a temporary file that is
 * renamed over the target, and a hook between these two steps lets tests stop a write at its most
 * delicate point. One test kills a child process there, another makes the hook refuse, and both
 * then look for the old text in the target. The hook, the save folder and the environment are
 * shared by the whole process, so a test that changes them in this process puts them back.
 */
#include "engine/io/Files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/TempFolder.h"

using Engine::Files;
using TestSupport::TempFolder;

namespace {

// Turns a failed read into a marker text, so a comparison fails with a readable message instead of
// throwing on an empty optional.
std::string Read(const Files::Path& path) {
    return Files::ReadAllText(path).value_or("<unreadable>");
}

// Keeps the order of the paths, so comparisons also check how ListFiles sorts.
std::vector<std::string> Names(const std::vector<Files::Path>& paths) {
    std::vector<std::string> names;
    for (const auto& p : paths) names.push_back(p.filename().string());
    return names;
}

// Everything in a folder, hidden files included.
std::vector<std::string> AllEntries(const Files::Path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // directory_iterator gives entries in no fixed order, so they are sorted to make comparisons
    // stable.
    std::sort(names.begin(), names.end());
    return names;
}

// Kills and reaps the child if the test stops early, so no paused writer outlives it.
struct ChildGuard {
    // -1 means there is nothing to clean up. The test for a positive pid matters because kill
    // treats 0 and negative values as groups of processes.
    pid_t pid = -1;
    ~ChildGuard() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// The hook outlives the test that sets it, and its lambda refers to that test's local variables.
// Clearing it in a destructor also covers a test that returns early on a failed ASSERT.
struct HookReset {
    ~HookReset() { Files::SetAtomicWriteHook(nullptr); }
};

}  // namespace

TEST(Files, WriteReadReplaceAndErrors) {
    TempFolder tmp;
    const auto file = tmp / "deep/er/save.json";
    // The length is given because the text holds a zero byte, where the plain constructor would
    // stop. The six bytes are a, zero, b, newline, c and 0xff, the last of which is not valid
    // UTF-8.
    std::string bytes("a\0b\nc\xff", 6);

    std::string error;
    ASSERT_TRUE(Files::WriteAllTextAtomic(file, bytes, &error)) << error;  // creates the folders
    EXPECT_EQ(Read(file), bytes);
    ASSERT_TRUE(Files::WriteAllTextAtomic(file, "second"));
    EXPECT_EQ(Read(file), "second");
    ASSERT_TRUE(Files::WriteAllTextAtomic(file, ""));
    // An empty file reads as an empty string, which is different from the empty optional of a
    // failed read.
    EXPECT_EQ(Files::ReadAllText(file), std::optional<std::string>(""));
    EXPECT_EQ(AllEntries(file.parent_path()), std::vector<std::string>{"save.json"});  // no temporaries left

    EXPECT_FALSE(Files::ReadAllText(tmp / "missing.json", &error));
    EXPECT_NE(error.find("missing.json"), std::string::npos);
    EXPECT_FALSE(Files::ReadAllText(tmp.Path(), &error)) << "a folder is not a file";
    // A path through an existing file cannot be written.
    EXPECT_FALSE(Files::WriteAllTextAtomic(file / "child.json", "x", &error));
    EXPECT_FALSE(error.empty());
}

// A writer killed between writing the temporary file and renaming it must leave the old file whole.
TEST(Files, WriterKilledBeforeRenameLeavesOldFileWhole) {
    TempFolder tmp;
    const auto file = tmp / "profile.json";
    const std::string oldText = "{\"old\": true}";
    // 8 << 20 is 8,388,608 bytes.
    const std::string bigText(8 << 20, 'n');
    ASSERT_TRUE(Files::WriteAllTextAtomic(file, oldText));

    // The child sends one byte through this pipe once its write has reached the hook, so the
    // parent needs no guessed waiting time.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    ChildGuard guard{child};
    if (child == 0) {
        close(ready[0]);
        // Set after the fork, the hook exists only in the child's copy of memory. The parent's own
        // write at the end of the test therefore runs without it.
        Files::SetAtomicWriteHook([&](const Files::Path&, const Files::Path&) {
            char c = 1;
            (void)!write(ready[1], &c, 1);
            for (;;) pause();  // wait for the kill
            return true;
        });
        Files::WriteAllTextAtomic(file, bigText);
        _exit(3);  // reached only if the hook was skipped
    }
    // The parent must close its copy of the write end. Otherwise a child that dies early would
    // leave the read below waiting forever instead of returning 0.
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1) << "the child never reached the rename";
    close(ready[0]);

    // The new text is fully on disk in a temporary file at this point.
    auto entries = AllEntries(tmp.Path());
    ASSERT_EQ(entries.size(), 2u);
    // The folder holds the old file and the temporary one, so whichever entry is not profile.json
    // is the temporary.
    auto temp = tmp / (entries[0] == "profile.json" ? entries[1] : entries[0]);
    EXPECT_EQ(std::filesystem::file_size(temp), bigText.size());

    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child has been reaped and its pid may be given to another process, so the guard must no
    // longer signal it.
    guard.pid = -1;
    // Shows that the child died in the hook. Had the hook been skipped, it would have ended
    // normally with code 3.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    EXPECT_EQ(Read(file), oldText);
    EXPECT_EQ(Files::ListFiles(tmp.Path(), ".json").size(), 1u) << "a leftover must not look like a save";
    // The leftover temporary file does not get in the way of a later write to the same target.
    ASSERT_TRUE(Files::WriteAllTextAtomic(file, bigText));
    EXPECT_EQ(Read(file), bigText);
}

TEST(Files, WriteAbandonedByHookKeepsOldFileAndCleansUp) {
    TempFolder tmp;
    HookReset reset;
    const auto file = tmp / "prefs.json";
    ASSERT_TRUE(Files::WriteAllTextAtomic(file, "old"));
    Files::Path seenTemp;
    Files::SetAtomicWriteHook([&](const Files::Path& temporary, const Files::Path& target) {
        seenTemp = temporary;
        EXPECT_EQ(target, file);
        EXPECT_EQ(temporary.parent_path(), file.parent_path()) << "rename must stay on one file system";
        // Returning false abandons the write before the rename. The caller gets false and an error
        // text, and the temporary file is removed.
        return false;
    });
    std::string error;
    EXPECT_FALSE(Files::WriteAllTextAtomic(file, "new", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read(file), "old");
    EXPECT_FALSE(Files::Exists(seenTemp));
    EXPECT_EQ(AllEntries(tmp.Path()), std::vector<std::string>{"prefs.json"});
}

TEST(Files, KeepAsideNeverOverwrites) {
    TempFolder tmp;
    const auto file = tmp / "player.json";
    std::vector<std::string> expected;
    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(Files::WriteAllTextAtomic(file, "bad " + std::to_string(round)));
        std::string error;
        auto aside = Files::KeepAside(file, ".corrupt", &error);
        ASSERT_TRUE(aside) << error;
        EXPECT_FALSE(Files::Exists(file));
        EXPECT_EQ(Read(*aside), "bad " + std::to_string(round));
        expected.push_back(aside->filename().string());
    }
    // The first copy has no number and counting starts at 2, so three rounds end at .3.
    EXPECT_EQ(expected, (std::vector<std::string>{"player.json.corrupt", "player.json.corrupt.2",
                                                  "player.json.corrupt.3"}));
    // The oldest copy still holds the text of round 1 after two more files were kept aside.
    EXPECT_EQ(Read(tmp / "player.json.corrupt"), "bad 1");
    EXPECT_FALSE(Files::KeepAside(tmp / "nothing.json"));
}

TEST(Files, ListMoveDeleteExists) {
    TempFolder tmp;
    // Each file contains its own name, so after a move the content tells which file it came from.
    for (const char* name : {"b.json", "a.json", "c.txt", "noext"})
        ASSERT_TRUE(Files::WriteAllTextAtomic(tmp / name, name));
    ASSERT_TRUE(Files::CreateDirectories(tmp / "sub.json"));  // a folder is never listed

    EXPECT_EQ(Names(Files::ListFiles(tmp.Path(), ".json")), (std::vector<std::string>{"a.json", "b.json"}));
    // The extension may be given with or without its dot.
    EXPECT_EQ(Names(Files::ListFiles(tmp.Path(), "txt")), std::vector<std::string>{"c.txt"});
    // Without an extension all four files are listed, noext included, but not the folder sub.json.
    EXPECT_EQ(Files::ListFiles(tmp.Path()).size(), 4u);
    EXPECT_TRUE(Files::ListFiles(tmp / "missing", ".json").empty());

    ASSERT_TRUE(Files::Move(tmp / "a.json", tmp / "b.json"));  // replaces
    EXPECT_FALSE(Files::Exists(tmp / "a.json"));
    EXPECT_EQ(Read(tmp / "b.json"), "a.json");
    std::string error;
    // The source was moved away above, so this move has nothing to work on.
    EXPECT_FALSE(Files::Move(tmp / "a.json", tmp / "z.json", &error));
    EXPECT_FALSE(error.empty());

    EXPECT_TRUE(Files::Delete(tmp / "b.json"));
    EXPECT_FALSE(Files::Exists(tmp / "b.json"));
    EXPECT_TRUE(Files::Delete(tmp / "b.json")) << "already gone is fine";
    ASSERT_TRUE(Files::WriteAllTextAtomic(tmp / "full/x", "x"));
    EXPECT_FALSE(Files::Delete(tmp / "full", &error)) << "folders with files are not removed";
}

TEST(Files, JoinUnderRejectsEscapes) {
    const Files::Path base = "/save";
    struct Case {
        const char* name;
        const char* expected;  // nullptr: rejected
    };
    // Dots are resolved before the check: a/../b.json stays inside as /save/b.json, while
    // a/../../x climbs out and is rejected. Names that lead to the base folder itself, such as the
    // empty one and ".", are rejected too.
    const Case cases[] = {
        {"player.json", "/save/player.json"},
        {"a/b.json", "/save/a/b.json"},
        {"a/../b.json", "/save/b.json"},
        {"", nullptr},
        {"..", nullptr},
        {"../x", nullptr},
        {"a/../../x", nullptr},
        {"/etc/passwd", nullptr},
        {".", nullptr},
    };
    for (const Case& c : cases) {
        auto joined = Files::JoinUnder(base, c.name);
        if (c.expected) {
            ASSERT_TRUE(joined) << c.name;
            EXPECT_EQ(*joined, Files::Path(c.expected)) << c.name;
        } else {
            EXPECT_FALSE(joined) << c.name;
        }
    }
    // A zero byte inside the name is refused. System calls end a path at the first zero, so they
    // would see only "a".
    EXPECT_FALSE(Files::JoinUnder(base, std::string_view("a\0b", 3)));
}

TEST(Files, SaveFolder) {
    TempFolder tmp;
    Files::SetSaveFolder(tmp / "saves");
    EXPECT_TRUE(std::filesystem::is_directory(Files::SaveFolder())) << "created on demand";
    EXPECT_EQ(Files::SavePath("prefs.json"), tmp / "saves" / "prefs.json");
    // An empty path goes back to the default folder, so later tests do not use the temporary one.
    Files::SetSaveFolder({});

    // Default location from the environment.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        // The value is copied because the pointer from getenv may become invalid once setenv
        // changes the variable. The empty optional records that the variable was not set at all,
        // so that restore can unset it again.
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    };
    auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    setenv("HOME", "/home/p", 1);
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(Files::DefaultSaveFolder(), Files::Path("/data/quarnvane"));
    setenv("XDG_DATA_HOME", "relative", 1);  // ignored, as relative values must be
    EXPECT_EQ(Files::DefaultSaveFolder(), Files::Path("/home/p/.local/share/quarnvane"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Files::DefaultSaveFolder(), Files::Path("/home/p/.local/share/quarnvane"));
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}
