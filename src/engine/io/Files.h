#pragma once
// Files in the save folder: reading, atomic writing, and keeping unreadable files aside.
// Functions report failure through their return value and, when asked, an error text; they never
// throw and never log (the caller knows what the file was for and logs that).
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
    // An empty path goes back to the default.
    static void SetSaveFolder(Path folder);
    static Path DefaultSaveFolder();

    // The save folder joined with a relative name that the code itself chose ("prefs.json").
    static Path SavePath(std::string_view relative);
    // `base` joined with a name that came from outside (a server, a file); nullopt when the name
    // is empty, absolute, or would leave `base` through "..".
    static std::optional<Path> JoinUnder(const Path& base, std::string_view relative);

    static std::optional<std::string> ReadAllText(const Path& path, std::string* error = nullptr);
    // Writes a temporary file next to `path`, flushes it to disk and renames it over `path`, so
    // the old file stays whole if the process dies part way. Creates missing parent folders.
    static bool WriteAllTextAtomic(const Path& path, std::string_view text, std::string* error = nullptr);

    static bool Exists(const Path& path);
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

    // Failure injection for tests: called in WriteAllTextAtomic after the temporary file is fully
    // written and synced, just before the rename. Returning false abandons the write.
    using AtomicWriteHook = std::function<bool(const Path& temporary, const Path& target)>;
    static void SetAtomicWriteHook(AtomicWriteHook hook);
};

}  // namespace Engine
