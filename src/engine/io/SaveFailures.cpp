/*
 * Keeps a set of the paths whose last reported write failed, shared by the reporting calls under
 * one mutex. A path enters on its first failure and leaves on the next success, so membership
 * alone decides whether a report is news. Logging and the listener call happen after the lock is
 * released.
 */
#include "engine/io/SaveFailures.h"

#include <mutex>
#include <set>

#include "engine/io/Debug.h"

namespace Engine {
namespace {

struct State {
    std::mutex mutex;
    std::set<std::filesystem::path> failing;
    SaveFailures::Listener listener;
};

// Never destroyed: writes at exit may still report.
State& S() {
    static State* state = new State;
    return *state;
}

}  // namespace

void SaveFailures::Failed(const std::filesystem::path& path, std::string_view what, std::string_view error) {
    State& s = S();
    Listener listener;
    {
        std::lock_guard lock(s.mutex);
        // A path already in the set makes insert report false, so a repeated failure ends here.
        if (!s.failing.insert(path).second) return;
        // Copied under the lock and called outside it: a listener that calls back into this class
        // would otherwise deadlock on the mutex.
        listener = s.listener;
    }
    Debug::LogError("Could not save " + std::string(what) + " to '" + path.string() +
                    "': " + std::string(error) + "; trying again at the next save");
    if (listener) listener({path, std::string(what), std::string(error)});
}

void SaveFailures::Succeeded(const std::filesystem::path& path) {
    State& s = S();
    bool wasFailing;
    {
        std::lock_guard lock(s.mutex);
        wasFailing = s.failing.erase(path) > 0;
    }
    if (wasFailing) Debug::Log("Saved '" + path.string() + "' again");
}

void SaveFailures::SetListener(Listener listener) {
    std::lock_guard lock(S().mutex);
    S().listener = std::move(listener);
}

std::size_t SaveFailures::FailingCount() {
    std::lock_guard lock(S().mutex);
    return S().failing.size();
}

bool SaveFailures::IsFailing(const std::filesystem::path& path) {
    std::lock_guard lock(S().mutex);
    return S().failing.count(path) > 0;
}

// The listener stays set, and a path that fails again afterwards starts a new streak.
void SaveFailures::Reset() {
    std::lock_guard lock(S().mutex);
    S().failing.clear();
}

}  // namespace Engine
