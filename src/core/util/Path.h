#pragma once
// A folder with an optional file name. Writing creates missing folders and retries a failed
// write; other operations report file-system errors to the caller (std::filesystem's
// filesystem_error, or std::runtime_error where the engine's file layer gave the error text).
// Paths are text in the platform's own form.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/DateTime.h"

namespace Pellucor::Utils {

class Path {
public:
    std::string dir;
    std::optional<std::string> filename;  // none: the Path stands for the folder itself

    Path() = default;
    explicit Path(std::string dir_, std::optional<std::string> filename_ = std::nullopt)
        : dir(std::move(dir_)), filename(std::move(filename_)) {}

    bool hasFile() const { return filename.has_value(); }
    // dir, or dir and filename joined by the folder separator.
    std::string unsafePath() const;
    // unsafePath after creating dir (and any missing parents).
    std::string safePath() const;
    // unsafePath from its first "Assets" on (any letter case); throws std::invalid_argument
    // "Path is not an asset path" when there is none.
    std::string assetPath() const;
    // The file's last write time, UTC.
    Engine::DateTime lastWriteTimeUtc() const;

    // dir = the folder part, filename = the last part (none when the text ends with a separator).
    static Path FromFilepath(std::string_view text);
    // A folder-only Path of dir joined with the folders in order.
    template <class... Folders>
    Path AppendDir(const Folders&... folders) const {
        Path out(dir);
        (out.AppendOne(folders), ...);
        return out;
    }
    // A folder-only Path of the full path of dir's parent.
    Path ParentDir() const;
    Path WithFileName(std::string name) const { return Path(dir, std::move(name)); }
    Path AsDir() const { return Path(dir); }

    // Writes the whole file at safePath, replacing earlier content, atomically. On failure waits
    // 100 ms and tries again, up to attemptsLeft more times (5: six attempts), then throws
    // std::runtime_error with the last error. Without a file name throws std::logic_error
    // "Attempting to write data to a path with no file".
    void WriteData(std::string_view bytes, int attemptsLeft = 5) const;
    void WriteData(std::span<const std::uint8_t> bytes, int attemptsLeft = 5) const;
    // All bytes of the file; throws std::runtime_error when it cannot be read.
    std::vector<std::uint8_t> ReadData() const;

    // When dir exists and is empty, or deleteContent is set, deletes it with everything in it.
    void DeleteFolder(bool deleteContent) const;
    // Deletes the file (when named and present), then dir when that left it empty.
    void Delete() const;
    // A named file (when present) goes to target's dir under target's file name, or its own when
    // target has none, creating the folder; a folder-only Path moves dir (when present) to
    // target's dir.
    void Move(const Path& target) const;
    // The file exists (with a file name) or the folder exists (without).
    bool Exists() const;

    std::string ToString() const { return unsafePath(); }

    // How the write retry waits; blocking sleep by default. Tests replace it (empty: default).
    using RetryWait = std::function<void(std::chrono::milliseconds)>;
    static void SetRetryWait(RetryWait wait);

private:
    void AppendOne(std::string_view folder);
};

}  // namespace Pellucor::Utils
