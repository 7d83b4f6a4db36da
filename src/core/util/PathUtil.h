#pragma once
// Every folder and file the game keeps on the device, and a few file operations that log instead
// of failing. The save folder is the engine's (Engine::Files::SaveFolder()).
#include <filesystem>
#include <string>
#include <string_view>

#include "core/util/Path.h"
#include "engine/time/DateTime.h"

namespace Pellucor::Utils {

class PathUtil {
public:
    static constexpr const char* trackScenesPath = "Assets/Pellucor/Quarnvane/Tracks";
    static constexpr const char* scenesPath = "Assets/Pellucor/Quarnvane/Scenes";

    // The save folder: root of everything below.
    static std::string SavePath();
    // Saved records and their older names, created folder included: save folder / name.json.
    static std::string playerProfileSavePath() { return PlayerDataSavePath("ProfileData"); }
    static std::string userSettingsSavePath() { return PlayerDataSavePath("UserSettings"); }
    static std::string transactionLogPath() { return PlayerDataSavePath("TransactionLog"); }
    static std::string oldPlayerProfileSavePath() { return PlayerDataSavePath("player_profile"); }
    static std::string oldUserSettingsSavePath() { return PlayerDataSavePath("user_settings"); }
    static std::string oldTransactionLogPath() { return PlayerDataSavePath("transaction_log"); }
    // The backend client's session record.
    static std::string backendClientDataPath();
    // dir = the save folder, filename = "logs": its unsafePath is the session log folder, which
    // the log writer creates before writing.
    static Path sessionLogDirectory();
    // The session log file named after the session's start: logs / "yyyy-MM-dd-HH.mm.ss.log".
    static std::string GetSessionLogPath(Engine::DateTime start);
    // The full path of save folder / "PellucorTemp/" (with the separator), created when missing.
    static std::string TempPath();
    // The user's home folder: $HOME, else "%HOMEDRIVE%%HOMEPATH%" expanded; empty when unset.
    static std::string HomePath();

    // safePath of save folder / name + ".json".
    static std::string PlayerDataSavePath(std::string_view name);

    // The parts joined left to right; a rooted part replaces everything before it.
    template <class... Parts>
    static std::string Combine(const Parts&... parts) {
        std::filesystem::path out;
        ((out /= std::filesystem::path(parts)), ...);
        return out.string();
    }

    // Creates the folder when missing (an error is logged); returns path.
    static std::string MakeSureDirectoryExists(const std::string& path);
    // A new empty file TempPath + random UUID + ".tmp"; returns its path. Throws
    // std::runtime_error when it cannot be created.
    static std::string CreateTempFile();
    // Deletes temporary files last opened 8 days ago or earlier (by the engine's device clock).
    // A failure ends the walk with the warning "Failed to remove old temp files: " + the error.
    static void ClearOldTempFiles();
    // Deletes a file, or a folder with its contents; true on success or when nothing was there,
    // false (and an error logged) after a failure.
    static bool DeleteSafely(const std::string& path);
    // DeleteSafely on every file directly in the folder, when it exists; subfolders stay.
    static void DeleteFilesInFolder(const std::string& path);
    // Deletes destination when it exists, then moves source there; false on any failure.
    static bool ReplaceFile(const std::string& source, const std::string& destination);
    // Control characters, '"', '<', '>' and '|' (forbidden in paths on some platform) become '_'.
    static std::string RemoveInvalidCharacters(std::string path);
    // Backslashes become slashes; "C:/x" becomes "/mnt/c/x"; then every "//" becomes "/".
    static std::string ToLinuxFriendlyPath(std::string path);
    // The text before the last slash or backslash; empty when there is none.
    static std::string GetParent(std::string_view path);
};

}  // namespace Pellucor::Utils
