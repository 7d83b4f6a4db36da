#pragma once
// Saves that could not be written. Every writer of the save folder (records, preferences, the
// transaction log) reports each write here. The first failure of a file since it last saved is
// logged as an error and told to the listener; further failures of the same streak are quiet, so
// a read-only save folder does not flood the log while the game keeps trying at every save.
// Thread-safe: the background writer reports from its own thread.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

class SaveFailures {
public:
    struct Failure {
        std::filesystem::path path;
        std::string what;   // what the file holds ("ProfileData", "preferences")
        std::string error;  // why the write failed
    };
    // Called once per failure streak, on the thread that wrote; a menu shows it to the player.
    using Listener = std::function<void(const Failure&)>;

    static void Failed(const std::filesystem::path& path, std::string_view what, std::string_view error);
    static void Succeeded(const std::filesystem::path& path);
    static void SetListener(Listener listener);

    // Files whose last write failed.
    static std::size_t FailingCount();
    static bool IsFailing(const std::filesystem::path& path);
    // Forgets every streak (tests).
    static void Reset();
};

}  // namespace Engine
