#pragma once
// Files in the save folder: reading, atomic writing, and keeping unreadable files aside.
// Functions report failure through their return value and, when asked, an error text; they never
// throw and never log (the caller knows what the file was for and logs that). Reads, deletes and
// moves first wait for the background writer's pending writes of the same path (BackgroundWriter.h),
// so the game always sees what it last saved.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Files {
public:
    using Path = std::filesystem::path;

    // The process-wide save folder, created on first use. Default: $XDG_DATA_HOME/quarnvane,
    // else $HOME/.local/share/quarnvane, else ./quarnvane-data.
    static Path SaveFolder();
    // An empty path goes back to the default. Pending background writes finish first.
    static void SetSaveFolder(Path folder);
    static Path DefaultSaveFolder();

    // The save folder joined with a relative name that the code itself chose ("prefs.json").
    static Path SavePath(std::string_view relative);
    // `base` joined with a name that came from outside (a server, a file); nullopt when the name
    // is empty, absolute, or would leave `base` through "..".
    static std::optional<Path> JoinUnder(const Path& base, std::string_view relative);

    // What a bounded read found. Anything at the path that is not Ok or Missing is something the
    // caller cannot use: callers of the save folder keep it aside and never write over it.
    enum class ReadStatus {
        Ok,        // text holds the whole file
        Missing,   // nothing at the path (not even a broken link)
        NotAFile,  // a folder, a device, a pipe or a socket (or a link to one)
        TooLarge,  // more than the limit
        Failed,    // opening or reading failed (no permission, I/O error, a broken link)
    };
    struct ReadResult {
        ReadStatus status = ReadStatus::Failed;
        std::string text;
        std::string error;  // why not Ok, naming the path
        bool ok() const { return status == ReadStatus::Ok; }
        bool missing() const { return status == ReadStatus::Missing; }
    };
    // Limit of ReadAllText: far above any data or save file, low enough to never exhaust memory.
    static constexpr std::size_t kDefaultReadLimit = std::size_t{64} << 20;

    // Reads a regular file of at most maxBytes. Never blocks on a pipe or a device and never
    // reads more than maxBytes + 1 bytes, so a link to an endless device or a huge file is refused
    // instead of exhausting memory.
    static ReadResult ReadFileLimited(const Path& path, std::size_t maxBytes);
    // ReadFileLimited with kDefaultReadLimit; nullopt unless Ok.
    static std::optional<std::string> ReadAllText(const Path& path, std::string* error = nullptr);
    // Writes a temporary file next to `path`, flushes it to disk and renames it over `path`, so
    // the old file stays whole if the process dies part way. Creates missing parent folders.
    static bool WriteAllTextAtomic(const Path& path, std::string_view text, std::string* error = nullptr);
    // WriteAllTextAtomic for a file only its owner may read or write (mode 0600 whatever the umask):
    // secrets such as stored sign-in tokens.
    static bool WriteOwnerOnlyTextAtomic(const Path& path, std::string_view text,
                                         std::string* error = nullptr);

    static bool Exists(const Path& path);
    // Something is at the path: a file, a folder or a link, even a broken one.
    static bool EntryExists(const Path& path);
    // Removes a file (or an empty folder); true when nothing is left at `path`.
    static bool Delete(const Path& path, std::string* error = nullptr);
    // Renames, replacing an existing file at `to`.
    static bool Move(const Path& from, const Path& to, std::string* error = nullptr);
    static bool CreateDirectories(const Path& folder, std::string* error = nullptr);
    // Regular files directly inside `folder` whose extension is `extension` (".json" or "json";
    // empty for all), sorted by name. Empty when the folder cannot be read.
    static std::vector<Path> ListFiles(const Path& folder, std::string_view extension = {});

    // Renames a file that could not be read to "<name><suffix>", or "<name><suffix>.2", ".3", ...
    // when that is taken; never replaces an existing file. Returns the new path.
    static std::optional<Path> KeepAside(const Path& path, std::string_view suffix = ".corrupt",
                                         std::string* error = nullptr);

    // Removes the temporary files that interrupted atomic writes of other processes left in
    // `folder` and its subfolders (at most `depth` levels down); the running process's own and
    // those of live processes stay. Returns the removed paths.
    static std::vector<Path> RemoveStaleTemporaryFiles(const Path& folder, int depth = 2);
    // True for the names of the temporary files of atomic writes (".<name>.<pid>.<n>.tmp"), with
    // the writing process's id in *pid.
    static bool IsTemporaryFileName(std::string_view fileName, long* pid = nullptr);

    // Writes `text` (the file's contents as read) under the name KeepAside would choose, leaving
    // the file itself in place: for a file that was read with repairs and is about to be replaced.
    static std::optional<Path> KeepCopyAside(const Path& path, std::string_view text,
                                             std::string_view suffix = ".corrupt",
                                             std::string* error = nullptr);

    // Failure injection for tests: called in WriteAllTextAtomic after the temporary file is fully
    // written and synced, just before the rename. Returning false abandons the write.
    using AtomicWriteHook = std::function<bool(const Path& temporary, const Path& target)>;
    static void SetAtomicWriteHook(AtomicWriteHook hook);
};

}  // namespace Engine
