/*
 * Builds the locations of records, logs and temporary files under the engine's save folder, and
 * offers file operations and path text conversions. Asking for a record path creates the folder
 * through Path::safePath, while the session log path is only text. CreateTempFile and
 * ClearOldTempFiles both work in the folder that TempPath creates. The bulk deletions end in
 * DeleteSafely, which handles one path at a time and logs a failure.
 */
#include "core/util/PathUtil.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "core/logging/Log.h"
#include "core/util/RandomExt.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/time/TimeSpan.h"

namespace Pellucor::Utils {

namespace fs = std::filesystem;

std::string PathUtil::SavePath() {
    return Engine::Files::SaveFolder().string();
}

std::string PathUtil::PlayerDataSavePath(std::string_view name) {
    return Path(SavePath(), std::string(name) + ".json").safePath();
}

std::string PathUtil::backendClientDataPath() {
    return Path(SavePath(), "backend_client.json").safePath();
}

Path PathUtil::sessionLogDirectory() {
    return Path(SavePath(), "logs");
}

std::string PathUtil::GetSessionLogPath(Engine::DateTime start) {
    // Dots separate the time parts because a colon is not allowed in Windows file names.
    return (fs::path(sessionLogDirectory().unsafePath()) / (start.ToString("yyyy-MM-dd-HH.mm.ss") + ".log"))
        .string();
}

std::string PathUtil::TempPath() {
    fs::path folder = fs::absolute(fs::path(SavePath()) / "PellucorTemp");
    fs::create_directories(folder);
    // Joining an empty path adds the trailing separator, which CreateTempFile relies on when it
    // appends the file name as plain text.
    return (folder / "").string();
}

std::string PathUtil::HomePath() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    const char* drive = std::getenv("HOMEDRIVE");
    const char* path = std::getenv("HOMEPATH");
    // Building a std::string from a null pointer is undefined, so an unset variable is replaced by
    // empty text.
    return std::string(drive ? drive : "") + (path ? path : "");
}

std::string PathUtil::MakeSureDirectoryExists(const std::string& path) {
    std::string error;
    // A failure is only logged and path is returned either way, so the result does not prove that
    // the folder exists.
    if (!Engine::Files::CreateDirectories(fs::path(path), &error))
        Log::Error("Failed to create folder \"" + path + "\": " + error);
    return path;
}

std::string PathUtil::CreateTempFile() {
    std::string folder = TempPath();
    std::string name;
    do {
        name = folder + Extensions::RandomExt::UUID() + ".tmp";
    } while (fs::exists(fs::path(name)));
    std::string error;
    if (!Engine::Files::WriteAllTextAtomic(fs::path(name), "", &error))
        throw std::runtime_error("Cannot create a temporary file: " + error);
    return name;
}

void PathUtil::ClearOldTempFiles() {
    try {
        Engine::DateTime now = Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros());
        // Paths are collected first and deleted after the walk, because removing entries during a
        // directory walk leaves open what the iterator still visits. An exception in the walk
        // therefore skips the deletions altogether.
        std::vector<fs::path> old;
        for (const auto& entry : fs::directory_iterator(fs::path(TempPath()))) {
            if (!entry.is_regular_file()) continue;
            struct stat info {};
            // stat is used because std::filesystem offers the last write time but not the last
            // access time.
            if (::stat(entry.path().c_str(), &info) != 0)
                throw std::system_error(errno, std::generic_category(), entry.path().string());
            // Seconds and nanoseconds are merged into microseconds: 2 s and 500,000 ns give
            // 2,000,500.
            std::int64_t accessedMicros =
                static_cast<std::int64_t>(info.st_atim.tv_sec) * 1'000'000 + info.st_atim.tv_nsec / 1000;
            Engine::TimeSpan age = now - Engine::DateTime::FromUnixTimeMicroseconds(accessedMicros);
            // Days() counts whole days, so a file last opened 7 days and 23 hours ago stays.
            if (age.Days() > 7) old.push_back(entry.path());
        }
        for (const auto& file : old) DeleteSafely(file.string());
    } catch (const std::exception& e) {
        Log::Warning(std::string("Failed to remove old temp files: ") + e.what());
    }
}

bool PathUtil::DeleteSafely(const std::string& path) {
    Log::Verbose("Deleting " + path);
    std::error_code ec;
    fs::path target(path);
    // The link itself is examined, not its target, so a link to a folder takes the plain remove
    // branch and the folder behind it keeps its contents.
    auto status = fs::symlink_status(target, ec);
    if (!ec && fs::exists(status)) {
        if (fs::is_directory(status)) {
            fs::remove_all(target, ec);
        } else {
            fs::remove(target, ec);
        }
    } else if (ec == std::errc::no_such_file_or_directory) {
        // A missing path can be reported through ec; clearing it makes "nothing to delete" count
        // as success.
        ec.clear();
    }
    if (ec) {
        Log::Error("Failed to delete \"" + path + "\": " + ec.message());
        return false;
    }
    return true;
}

void PathUtil::DeleteFilesInFolder(const std::string& path) {
    std::error_code ec;
    if (!fs::is_directory(fs::path(path), ec)) return;
    std::vector<fs::path> files;
    // is_directory follows links, so a link to a folder stays in place like a real subfolder.
    for (const auto& entry : fs::directory_iterator(fs::path(path), ec))
        if (!entry.is_directory(ec)) files.push_back(entry.path());
    for (const auto& file : files) DeleteSafely(file.string());
}

bool PathUtil::ReplaceFile(const std::string& source, const std::string& destination) {
    std::error_code ec;
    // Checked before the destination is touched, so a missing source leaves the existing
    // destination file in place.
    if (!fs::exists(fs::path(source), ec)) return false;
    if (fs::exists(fs::path(destination), ec) && !fs::remove(fs::path(destination), ec)) return false;
    if (ec) return false;
    return Engine::Files::Move(fs::path(source), fs::path(destination));
}

std::string PathUtil::RemoveInvalidCharacters(std::string path) {
    for (char& c : path) {
        // Bytes above 0x7F are negative where char is signed and would pass as control characters;
        // the unsigned copy keeps UTF-8 letters intact.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == '"' || c == '<' || c == '>' || c == '|') c = '_';
    }
    return path;
}

std::string PathUtil::ToLinuxFriendlyPath(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    // The text is split at its colons. Since one was found, there are at least two parts and
    // parts[1] exists, though it is empty when the colon comes last.
    if (path.find(':') != std::string::npos) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (true) {
            std::size_t colon = path.find(':', start);
            parts.push_back(
                path.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
        if (parts.size() != 2)
            Log::Error("Path \"" + path + "\" has more than one occurence of the character ':'");
        std::string drive = parts[0];
        for (char& c : drive) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The added slash can double the one after the colon, which the last pass repairs:
        // "C:\Games\x" becomes "/mnt/c//Games/x", then "/mnt/c/Games/x".
        path = "/mnt/" + drive + "/" + parts[1];
    }
    // One left-to-right pass, as a plain text replace: "///" becomes "//".
    std::string out;
    out.reserve(path.size());
    for (std::size_t n = 0; n < path.size(); ++n) {
        if (path[n] == '/' && n + 1 < path.size() && path[n + 1] == '/') {
            out.push_back('/');
            ++n;
        } else {
            out.push_back(path[n]);
        }
    }
    return out;
}

std::string PathUtil::GetParent(std::string_view path) {
    // "a/b/" gives "a/b", since a trailing separator counts as the last one; "/x" gives empty
    // text.
    std::size_t at = path.find_last_of("/\\");
    if (at == std::string_view::npos) return {};
    return std::string(path.substr(0, at));
}

}  // namespace Pellucor::Utils
