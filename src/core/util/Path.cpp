/*
 * Joins a folder and an optional file name through std::filesystem and carries out file work on
 * the result. The two parts stay separate until unsafePath joins them. safePath also creates the
 * folder, so writing and moving a named file go through it, while reading and existence checks
 * create nothing. A failed write repeats after a replaceable wait, which is the one piece of state
 * shared by all Path objects.
 */
#include "core/util/Path.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <utility>

#include "engine/io/Files.h"

namespace Pellucor::Utils {

namespace fs = std::filesystem;

namespace {

Path::RetryWait& RetryWaitHook() {
    static Path::RetryWait hook;
    return hook;
}

void WaitBeforeRetry(std::chrono::milliseconds delay) {
    // An empty std::function tests false, so passing one to SetRetryWait brings the sleep back.
    if (const auto& hook = RetryWaitHook()) {
        hook(delay);
    } else {
        std::this_thread::sleep_for(delay);
    }
}

}  // namespace

void Path::SetRetryWait(RetryWait wait) {
    RetryWaitHook() = std::move(wait);
}

void Path::AppendOne(std::string_view folder) {
    // An absolute folder replaces dir instead of extending it: "a" with "b" gives "a/b", but "a"
    // with "/b" gives "/b".
    dir = (fs::path(dir) / fs::path(folder)).string();
}

std::string Path::unsafePath() const {
    if (!filename) return dir;
    return (fs::path(dir) / fs::path(*filename)).string();
}

std::string Path::safePath() const {
    // An empty dir means the working folder, so there is nothing to create.
    if (!dir.empty()) fs::create_directories(fs::path(dir));
    return unsafePath();
}

std::string Path::assetPath() const {
    std::string full = unsafePath();
    std::string lower = full;
    // Lowering byte by byte keeps the length, so an offset found in the copy fits the original:
    // "/home/p/Assets/a.png" matches at 8 and yields "Assets/a.png" in its own case.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::size_t at = lower.find("assets");
    if (at == std::string::npos) throw std::invalid_argument("Path is not an asset path");
    return full.substr(at);
}

Engine::DateTime Path::lastWriteTimeUtc() const {
    auto written = fs::last_write_time(fs::path(unsafePath()));
    // The epoch of file_clock is unspecified, so the time must move to the system clock before it
    // counts as Unix time.
    auto system = std::chrono::file_clock::to_sys(written);
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(system.time_since_epoch()).count();
    return Engine::DateTime::FromUnixTimeMicroseconds(micros);
}

Path Path::FromFilepath(std::string_view text) {
    fs::path p{std::string(text)};
    std::string name = p.filename().string();
    Path out(p.parent_path().string());
    if (!name.empty()) out.filename = std::move(name);
    return out;
}

Path Path::ParentDir() const {
    // Made absolute first, so that a relative dir such as "a" has a parent to return.
    fs::path full = fs::absolute(fs::path(dir)).lexically_normal();
    // "a/b/" names the folder b, whose parent is a.
    if (!full.has_filename() && full.has_parent_path() && full != full.root_path()) full = full.parent_path();
    return Path(full.parent_path().string());
}

void Path::WriteData(std::span<const std::uint8_t> bytes, int attemptsLeft) const {
    WriteData(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), attemptsLeft);
}

void Path::WriteData(std::string_view bytes, int attemptsLeft) const {
    if (!filename) throw std::logic_error("Attempting to write data to a path with no file");
    while (true) {
        std::string error;
        try {
            // safePath sits inside the try, so a failure to create the folder is retried like a
            // failed write.
            if (Engine::Files::WriteAllTextAtomic(fs::path(safePath()), bytes, &error)) return;
        } catch (const fs::filesystem_error& e) {
            error = e.what();
        }
        // attemptsLeft counts the retries still allowed: 5 gives five waits, half a second in all;
        // 0 or less gives a single try.
        if (attemptsLeft < 1)
            throw std::runtime_error(error.empty() ? "Writing " + unsafePath() + " failed" : error);
        WaitBeforeRetry(std::chrono::milliseconds(100));
        --attemptsLeft;
    }
}

std::vector<std::uint8_t> Path::ReadData() const {
    std::string error;
    auto text = Engine::Files::ReadAllText(fs::path(unsafePath()), &error);
    if (!text) throw std::runtime_error(error.empty() ? "Reading " + unsafePath() + " failed" : error);
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

void Path::DeleteFolder(bool deleteContent) const {
    fs::path folder(dir);
    if (dir.empty() || !fs::is_directory(folder)) return;
    if (deleteContent || fs::is_empty(folder)) fs::remove_all(folder);
}

void Path::Delete() const {
    if (filename) {
        fs::path file(unsafePath());
        // symlink_status looks at the link itself, so a link whose target is gone is still
        // deleted.
        if (fs::exists(fs::symlink_status(file))) fs::remove(file);
    }
    DeleteFolder(false);
}

void Path::Move(const Path& target) const {
    if (filename) {
        fs::path from(unsafePath());
        if (!fs::exists(from)) return;
        Path destination(target.dir, target.filename ? target.filename : filename);
        // rename creates no folders, so safePath has to make the destination folder first.
        fs::rename(from, fs::path(destination.safePath()));
        return;
    }
    fs::path from(dir);
    if (dir.empty() || !fs::is_directory(from)) return;
    fs::path to(target.dir);
    if (to.has_parent_path()) fs::create_directories(to.parent_path());
    fs::rename(from, to);
}

bool Path::Exists() const {
    std::error_code ec;
    if (filename) return fs::is_regular_file(fs::path(unsafePath()), ec);
    return !dir.empty() && fs::is_directory(fs::path(dir), ec);
}

}  // namespace Pellucor::Utils
