#pragma once
// Durable writes off the main thread. A save hands over the finished text; one writer thread does
// the atomic write (temporary file, fsync, rename, folder fsync) that costs milliseconds on a
// phone. Writes run in the order they were asked. A write of a file that is still waiting (not
// yet started) takes the place of the waiting one, so a file is never written with an older save
// after a newer one and a burst of saves costs one write. A crash loses at most the writes not yet
// done; the file on disk is always one whole save. Failures go to SaveFailures.
//
// Files' reads, deletes and moves wait for pending writes of their path, so the game always reads
// what it saved; code outside Files (tests reading with std::filesystem) calls Flush first.
#include <cstddef>
#include <filesystem>
#include <string>

namespace Engine {

class BackgroundWriter {
public:
    using Path = std::filesystem::path;

    // Queues the write of text to path. `what` names the contents for the log ("ProfileData").
    static void Write(const Path& path, std::string text, std::string what);
    // Waits until every write asked for so far is done; on the main thread it then delivers the
    // log messages of those writes. The quit path calls it.
    static void Flush();
    // Flush without delivering log messages (from the file layer itself).
    static void WaitForAll();
    // Waits until no write of path is waiting or running. Returns at once on the writer thread.
    static void WaitFor(const Path& path);
    // Writes waiting or running.
    static std::size_t Pending();
    // Completed writes since start (tests and benchmarks).
    static std::size_t CompletedCount();

    // Tests: holds the writer before its next write until Resume.
    static void Pause();
    static void Resume();
};

}  // namespace Engine
