/*
 * Runs a queue of file writes on one detached thread that starts with the first Write. Callers and
 * writer share a single State behind one mutex, and one condition variable signals both new work
 * and finished work. The writer holds the mutex only to take a job and to record its end, so
 * callers can queue more during a slow write.
 */
#include "engine/io/BackgroundWriter.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/io/SaveFailures.h"

namespace Engine {
namespace {

struct Job {
    std::filesystem::path path;  // lexically normal, so one file has one key
    std::string text;
    std::string what;
};

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> waiting;
    // Covers the time when a job has left the queue but is not finished; without it the wait
    // functions would return too early.
    std::optional<std::filesystem::path> running;
    std::size_t completed = 0;
    bool paused = false;
    bool started = false;
    std::thread::id writerThread;
};

// Never destroyed: the detached writer thread and writes asked for at exit still use it.
State& S() {
    static State* state = new State;
    return *state;
}

void RunWriter() {
    State& s = S();
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.changed.wait(lock, [&] { return !s.paused && !s.waiting.empty(); });
        Job job = std::move(s.waiting.front());
        s.waiting.pop_front();
        s.running = job.path;
        lock.unlock();

        std::string error;
        bool ok = false;
        // A std::exception leaving the thread function would end the program, so it is turned into
        // a failed save.
        try {
            ok = Files::WriteAllTextAtomic(job.path, job.text, &error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        // Reported before `running` is cleared, so a caller woken from waiting finds the outcome
        // already recorded.
        if (ok)
            SaveFailures::Succeeded(job.path);
        else
            SaveFailures::Failed(job.path, job.what, error);

        lock.lock();
        s.running.reset();
        ++s.completed;
        s.changed.notify_all();
    }
}

// The caller holds the mutex, so the new thread cannot take a job before writerThread is set.
void StartLocked(State& s) {
    if (s.started) return;
    s.started = true;
    std::thread writer(RunWriter);
    // Read before detach, after which the thread object no longer has the id.
    s.writerThread = writer.get_id();
    writer.detach();
    // Writes asked for before the program ends are finished before it does.
    std::atexit([] { BackgroundWriter::Flush(); });
}

}  // namespace

void BackgroundWriter::Write(const Path& path, std::string text, std::string what) {
    State& s = S();
    Path key = path.lexically_normal();
    std::lock_guard lock(s.mutex);
    StartLocked(s);
    // A replaced job keeps its place: with A and B waiting, a new A is still written before B. A
    // job already running is not in this list, so a newer text for its file is queued behind it.
    for (Job& job : s.waiting) {
        if (job.path == key) {
            job.text = std::move(text);
            job.what = std::move(what);
            return;
        }
    }
    s.waiting.push_back({std::move(key), std::move(text), std::move(what)});
    s.changed.notify_all();
}

void BackgroundWriter::WaitForAll() {
    State& s = S();
    std::unique_lock lock(s.mutex);
    // The writer would be waiting for its own running job to finish, which would never happen.
    if (s.started && std::this_thread::get_id() == s.writerThread) return;
    s.changed.wait(lock, [&] { return s.waiting.empty() && !s.running; });
}

void BackgroundWriter::Flush() {
    WaitForAll();
    if (Debug::IsMainThread()) Debug::DispatchPending();
}

void BackgroundWriter::WaitFor(const Path& path) {
    State& s = S();
    std::unique_lock lock(s.mutex);
    if (!s.started || std::this_thread::get_id() == s.writerThread) return;
    if (s.waiting.empty() && !s.running) return;
    const Path key = path.lexically_normal();
    // Writes of other files may still be waiting when this returns.
    s.changed.wait(lock, [&] {
        if (s.running == key) return false;
        for (const Job& job : s.waiting)
            if (job.path == key) return false;
        return true;
    });
}

std::size_t BackgroundWriter::Pending() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.waiting.size() + (s.running ? 1 : 0);
}

std::size_t BackgroundWriter::CompletedCount() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.completed;
}

// A write already running still finishes. While paused, waiting for a queued job blocks until
// Resume.
void BackgroundWriter::Pause() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.paused = true;
}

void BackgroundWriter::Resume() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.paused = false;
    s.changed.notify_all();
}

}  // namespace Engine
