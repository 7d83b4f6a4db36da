/*
 * Reads, writes, lists and renames files so that a crash or an odd directory entry does not cost
 * the user data. Writes go through a synced temporary file beside the target, then a rename, then
 * a sync of the folder. Reads check the opened descriptor and stop at a byte limit. The keep-aside
 * functions share a rename that refuses to replace and try numbered names until one is free. The
 * save folder and the write hook are process-wide state under one mutex, which is released before
 * slow file work or the hook runs.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

#include "engine/io/BackgroundWriter.h"

namespace Engine {
namespace {

std::mutex g_mutex;
std::optional<Files::Path> g_saveFolder;  // guarded by g_mutex
Files::AtomicWriteHook g_writeHook;       // guarded by g_mutex
// Keeps temporary names distinct between threads of this process; the process id in the name does
// so between processes.
std::atomic<unsigned> g_tempCounter{0};

// Callers that pass no error pointer get only the return value.
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Takes the error number as an argument, so callers can save errno before a cleanup call such as
// close or unlink overwrites it.
std::string ErrnoText(std::string_view what, const Files::Path& path, int err) {
    return std::string(what) + " '" + path.string() + "': " + std::strerror(err);
}

std::string CodeText(std::string_view what, const Files::Path& path, const std::error_code& ec) {
    return std::string(what) + " '" + path.string() + "': " + ec.message();
}

// A signal can interrupt open before it completes, which is no real failure, so the call is
// repeated.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// write may accept only part of the data: of 100 bytes it may take 60, and the next round sends
// the other 40. On failure errno is left set for the caller.
bool WriteFully(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Makes the rename itself durable. Not every file system allows it; the data is already synced.
void SyncFolder(const Files::Path& folder) {
    int fd = OpenRetrying(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// rename() that fails instead of replacing an existing target.
bool RenameNoReplace(const Files::Path& from, const Files::Path& to, int& err) {
    // EINVAL means the file system does not support the flag and ENOSYS that the kernel lacks the
    // call. Other errors, EEXIST among them, are real answers and go back to the caller.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    err = errno;
    if (err != EINVAL && err != ENOSYS) return false;
    // The file system cannot do it atomically: link() also refuses to replace.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    err = errno;
    if (err != EPERM && err != EOPNOTSUPP) return false;
    // No hard links either (FAT-like): check, then rename.
    struct stat st {};
    // lstat does not follow links, so even a broken link counts as a taken name.
    if (::lstat(to.c_str(), &st) == 0) {
        err = EEXIST;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    err = errno;
    return false;
}

}  // namespace

// Only works out the path and creates nothing. Without a usable variable the result is relative to
// the working directory.
Files::Path Files::DefaultSaveFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return Path(xdg) / "quarnvane";  // relative values are to be ignored
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return Path(home) / ".local" / "share" / "quarnvane";
    return Path("quarnvane-data");
}

// The default is worked out once and then kept, so later changes to the environment have no effect
// until SetSaveFolder resets it. The path is copied out so that the folder is created without
// holding the lock.
Files::Path Files::SaveFolder() {
    Path folder;
    {
        std::lock_guard lock(g_mutex);
        if (!g_saveFolder) g_saveFolder = DefaultSaveFolder();
        folder = *g_saveFolder;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);  // a failure shows up in the next read or write
    return folder;
}

void Files::SetSaveFolder(Path folder) {
    BackgroundWriter::WaitForAll();  // writes asked for go to the folder they were asked for
    std::lock_guard lock(g_mutex);
    if (folder.empty())
        g_saveFolder.reset();
    else
        g_saveFolder = std::move(folder);
}

Files::Path Files::SavePath(std::string_view relative) {
    return SaveFolder() / Path(relative);
}

std::optional<Files::Path> Files::JoinUnder(const Path& base, std::string_view relative) {
    // A NUL would end the path early in system calls, so the name checked would differ from the
    // name opened.
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
    // Normalising first folds inner ".." parts, so the first component is enough to judge the
    // rest: "a/../b" becomes "b" and passes, "a/../../b" becomes "../b" and is refused, and "a/.."
    // becomes "." and is refused too.
    Path rel = Path(relative).lexically_normal();
    if (rel.is_absolute() || rel.has_root_name() || rel.empty()) return std::nullopt;
    auto first = rel.begin();
    if (first == rel.end() || *first == ".." || *first == ".") return std::nullopt;
    return base / rel;
}

// Waits for pending writes, opens, checks the type and size, then reads to the end. Each return
// after a successful open closes the descriptor first.
Files::ReadResult Files::ReadFileLimited(const Path& path, std::size_t maxBytes) {
    BackgroundWriter::WaitFor(path);
    ReadResult result;
    auto fail = [&](ReadStatus status, std::string error) {
        result.status = status;
        result.error = std::move(error);
        return std::move(result);
    };
    // Non-blocking, so that opening a pipe does not wait for a writer; no effect on files.
    int fd = OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        int err = errno;
        // A broken link also gives ENOENT. EntryExists looks at the link itself, so only a path
        // with nothing there is Missing, and a broken link ends up as Failed.
        if (err == ENOENT && !EntryExists(path))
            return fail(ReadStatus::Missing, ErrnoText("cannot open", path, err));
        // Opening a socket fails with ENXIO, so it never gets as far as the file type check below.
        if (err == ENXIO)
            return fail(ReadStatus::NotAFile, "cannot read '" + path.string() + "': not a regular file");
        return fail(ReadStatus::Failed, ErrnoText("cannot open", path, err));
    }
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the answer holds for the very file
    // being read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return fail(ReadStatus::Failed, ErrnoText("cannot read", path, err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(ReadStatus::NotAFile, "cannot read '" + path.string() + "': " +
                                              (S_ISDIR(st.st_mode) ? "a folder" : "not a regular file"));
    }
    auto tooLarge = [&] {
        return fail(ReadStatus::TooLarge, "cannot read '" + path.string() + "': larger than " +
                                              std::to_string(maxBytes) + " bytes");
    };
    // Refuses early without reading. The reported size is only a hint, since a file can grow or
    // report 0, so the loop checks the limit again.
    if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return tooLarge();
    }
    std::string& text = result.text;
    if (st.st_size > 0) text.reserve(static_cast<size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        // One byte past the limit tells a file that grew beyond it.
        const size_t room = maxBytes - text.size() + 1;
        ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, room));
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return fail(ReadStatus::Failed, ErrnoText("cannot read", path, err));
        }
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > maxBytes) {
            ::close(fd);
            // A refused file must not hand back partial text.
            text.clear();
            return tooLarge();
        }
    }
    ::close(fd);
    result.status = ReadStatus::Ok;
    return result;
}

std::optional<std::string> Files::ReadAllText(const Path& path, std::string* error) {
    ReadResult read = ReadFileLimited(path, kDefaultReadLimit);
    if (read.ok()) return std::move(read.text);
    SetError(error, std::move(read.error));
    return std::nullopt;
}

namespace {

// Writes text to a new hidden temporary file next to `target` and syncs it. Hidden and ending in
// ".tmp", so listings by extension never pick up a leftover.
bool CreateSyncedTemporary(const Files::Path& target, std::string_view text, Files::Path& temp,
                           std::string* error, bool ownerOnly = false) {
    Files::Path folder = target.parent_path();
    // For "save/prefs.json", process 412 and counter 7 this gives "save/.prefs.json.412.7.tmp".
    // IsTemporaryFileName parses this form, so the two must change together. Staying in the
    // target's folder keeps the later rename within one file system.
    temp = folder / ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                     std::to_string(g_tempCounter.fetch_add(1)) + ".tmp");
    // O_EXCL makes open fail if the name already exists, even as a link, so nothing is overwritten
    // or followed.
    int fd = OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0644);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot create", temp, errno));
        return false;
    }
    // Closes and removes the temporary file on each failure after its creation. errno is passed by
    // value and so survives the close and unlink here.
    auto fail = [&](std::string what, int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        SetError(error, ErrnoText(what, target, err));
        return false;
    };
    // The umask can only take bits away from the mode given to open; fchmod sets exactly 0600, and
    // does so before any content is written.
    if (ownerOnly && ::fchmod(fd, 0600) != 0) return fail("cannot protect", errno);
    if (!WriteFully(fd, text)) return fail("cannot write", errno);
    // The data must reach the disk before the rename. Otherwise a power loss could leave the new
    // name pointing at an empty or partial file.
    if (::fsync(fd) != 0) return fail("cannot flush", errno);
    int closed = ::close(fd);
    // Marks the descriptor as closed, so that fail does not close it a second time when close
    // itself reported an error.
    fd = -1;
    if (closed != 0) return fail("cannot write", errno);
    return true;
}

// Until the rename succeeds the old file is untouched, and each failure on the way removes the
// temporary file.
bool WriteAtomic(const Files::Path& path, std::string_view text, std::string* error, bool ownerOnly) {
    using Path = Files::Path;
    // A path ending in a slash has no file name to build the temporary name from.
    if (!path.has_filename()) {
        SetError(error, "cannot write '" + path.string() + "': not a file name");
        return false;
    }
    Path folder = path.parent_path();
    // A bare file name has an empty parent, meaning the working directory, which needs no
    // creating.
    if (!folder.empty() && !Files::CreateDirectories(folder, error)) return false;

    Path temp;
    if (!CreateSyncedTemporary(path, text, temp, error, ownerOnly)) return false;

    Files::AtomicWriteHook hook;
    {
        // The hook is copied out and called without the lock, so it may itself use functions that
        // take g_mutex.
        std::lock_guard lock(g_mutex);
        hook = g_writeHook;
    }
    if (hook && !hook(temp, path)) {
        ::unlink(temp.c_str());
        SetError(error, "write of '" + path.string() + "' abandoned by the write hook");
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        SetError(error, ErrnoText("cannot replace", path, err));
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace

bool Files::WriteAllTextAtomic(const Path& path, std::string_view text, std::string* error) {
    return WriteAtomic(path, text, error, false);
}

bool Files::WriteOwnerOnlyTextAtomic(const Path& path, std::string_view text, std::string* error) {
    return WriteAtomic(path, text, error, true);
}

// Follows links, so a broken link counts as not existing here, unlike in EntryExists. Errors also
// give false.
bool Files::Exists(const Path& path) {
    BackgroundWriter::WaitFor(path);
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool Files::EntryExists(const Path& path) {
    BackgroundWriter::WaitFor(path);
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Removing a path that is not there sets no error code, so it counts as success. A folder with
// content is an error.
bool Files::Delete(const Path& path, std::string* error) {
    BackgroundWriter::WaitFor(path);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) {
        SetError(error, CodeText("cannot delete", path, ec));
        return false;
    }
    return true;
}

// Waits for both paths, so that a pending write neither misses the source nor lands on the target
// after the move. A rename cannot cross file systems; that is reported as a failure.
bool Files::Move(const Path& from, const Path& to, std::string* error) {
    BackgroundWriter::WaitFor(from);
    BackgroundWriter::WaitFor(to);
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec) {
        SetError(error, CodeText("cannot move", from, ec) + " to '" + to.string() + "'");
        return false;
    }
    return true;
}

bool Files::CreateDirectories(const Path& folder, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The second check catches a path that exists but is not a folder. is_directory may then
    // return false with ec clear, hence the substitute not_a_directory code in the message.
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        SetError(error, CodeText("cannot create folder", folder,
                                 ec ? ec : std::make_error_code(std::errc::not_a_directory)));
        return false;
    }
    return true;
}

std::vector<Files::Path> Files::ListFiles(const Path& folder, std::string_view extension) {
    std::string wanted(extension);
    // path.extension() includes the dot, so "json" is turned into ".json" before comparing.
    if (!wanted.empty() && wanted[0] != '.') wanted.insert(wanted.begin(), '.');
    std::vector<Path> result;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate code, so that one entry whose type cannot be read is skipped instead of
        // ending the listing.
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        if (!wanted.empty() && it->path().extension() != wanted) continue;
        result.push_back(it->path());
    }
    std::sort(result.begin(), result.end());
    return result;
}

// Names are tried in order: "a.json.corrupt", then "a.json.corrupt.2", up to ".1000". Only EEXIST
// moves on to the next; another error would repeat for each name, so it ends the loop and is
// reported.
std::optional<Files::Path> Files::KeepAside(const Path& path, std::string_view suffix, std::string* error) {
    if (!EntryExists(path)) {
        SetError(error, ErrnoText("cannot keep aside", path, ENOENT));
        return std::nullopt;
    }
    const std::string base = path.string() + std::string(suffix);
    constexpr int kMaxAttempts = 1000;
    int err = 0;
    for (int n = 1; n <= kMaxAttempts; ++n) {
        Path target = n == 1 ? Path(base) : Path(base + "." + std::to_string(n));
        if (RenameNoReplace(path, target, err)) {
            SyncFolder(path.parent_path());
            return target;
        }
        if (err != EEXIST) break;
    }
    SetError(error, ErrnoText("cannot keep aside", path, err));
    return std::nullopt;
}

// Writes the full text to a temporary file first, so the chosen name never shows a partial copy.
// Then it picks a name as KeepAside does, and removes the temporary file if none can be used.
std::optional<Files::Path> Files::KeepCopyAside(const Path& path, std::string_view text,
                                                std::string_view suffix, std::string* error) {
    Path temp;
    if (!CreateSyncedTemporary(path, text, temp, error)) return std::nullopt;
    const std::string base = path.string() + std::string(suffix);
    constexpr int kMaxAttempts = 1000;
    int err = 0;
    for (int n = 1; n <= kMaxAttempts; ++n) {
        Path target = n == 1 ? Path(base) : Path(base + "." + std::to_string(n));
        if (RenameNoReplace(temp, target, err)) {
            SyncFolder(path.parent_path());
            return target;
        }
        if (err != EEXIST) break;
    }
    ::unlink(temp.c_str());
    SetError(error, ErrnoText("cannot keep a copy of", path, err));
    return std::nullopt;
}

// Parses from the right, because the target name may contain dots and digits itself.
// ".prefs.json.412.7.tmp" loses ".tmp", then the counter 7, then the process id 412, leaving
// ".prefs.json".
bool Files::IsTemporaryFileName(std::string_view name, long* pid) {
    // "." + target name + "." + pid + "." + counter + ".tmp"
    constexpr std::string_view kEnd = ".tmp";
    if (name.size() < 8 || name[0] != '.' || name.substr(name.size() - kEnd.size()) != kEnd) return false;
    std::string_view rest = name.substr(0, name.size() - kEnd.size());
    // Cuts the last dot and the digits after it off rest and returns the digits. It gives nullopt
    // if the part is empty or has another character, or if nothing would remain before the dot.
    auto digitsBefore = [&rest]() -> std::optional<std::string_view> {
        size_t dot = rest.rfind('.');
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size()) return std::nullopt;
        std::string_view digits = rest.substr(dot + 1);
        for (char c : digits)
            if (c < '0' || c > '9') return std::nullopt;
        rest = rest.substr(0, dot);
        return digits;
    };
    if (!digitsBefore()) return false;  // the counter
    auto pidDigits = digitsBefore();
    // Nine digits at most, so the value is below 2^31 and fits both stol and pid_t.
    if (!pidDigits || rest.size() < 2 || pidDigits->size() > 9) return false;  // "." and a name remain
    if (pid) *pid = std::stol(std::string(*pidDigits));
    return true;
}

std::vector<Files::Path> Files::RemoveStaleTemporaryFiles(const Path& folder, int depth) {
    std::vector<Path> removed;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        // Does not follow links, so a link to a folder is not descended into and a link with a
        // matching name is not removed.
        const auto status = it->symlink_status(typeEc);
        if (typeEc) continue;
        if (std::filesystem::is_directory(status)) {
            // Depth 0 looks at the folder itself only; each level down uses up one.
            if (depth > 0) {
                std::vector<Path> inner = RemoveStaleTemporaryFiles(it->path(), depth - 1);
                removed.insert(removed.end(), inner.begin(), inner.end());
            }
            continue;
        }
        long pid = 0;
        if (!std::filesystem::is_regular_file(status) ||
            !IsTemporaryFileName(it->path().filename().string(), &pid))
            continue;
        // A live writer (this process, or another game on the same folder) may still rename it.
        if (pid == ::getpid() || (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)))
            continue;
        std::error_code removeEc;
        // Only files that were really removed are reported; a failed removal is passed over.
        if (std::filesystem::remove(it->path(), removeEc)) removed.push_back(it->path());
    }
    std::sort(removed.begin(), removed.end());
    return removed;
}

// Affects writes that have not yet copied the hook. An empty function turns it off.
void Files::SetAtomicWriteHook(AtomicWriteHook hook) {
    std::lock_guard lock(g_mutex);
    g_writeHook = std::move(hook);
}

}  // namespace Engine
