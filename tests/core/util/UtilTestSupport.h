#pragma once
// Shared pieces of the utility tests: a fresh save folder and preference store per test, and a
// capture of the engine log.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/io/PreferenceStore.h"

namespace UtilTests {

// A folder under /tmp that is the save folder (with its own preference store) for one test.
class TempSaveFolder {
public:
    TempSaveFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-util-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        Engine::Files::SetSaveFolder(root_ / "save");
        Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>(root_ / "prefs.json"));
    }
    ~TempSaveFolder() {
        Engine::PreferenceStore::SetCurrent(nullptr);
        Engine::Files::SetSaveFolder({});
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempSaveFolder(const TempSaveFolder&) = delete;
    TempSaveFolder& operator=(const TempSaveFolder&) = delete;

    // The save folder; not created until something asks for it.
    std::filesystem::path Save() const { return root_ / "save"; }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

// Every engine log message while alive, and quiet output.
class LogCapture {
public:
    struct Entry {
        Engine::LogType type;
        std::string message;
    };
    LogCapture() {
        Engine::Debug::SetSink({});
        id_ = Engine::Debug::Subscribe(
            [this](const std::string& message, const std::string&, Engine::LogType type) {
                entries.push_back({type, message});
            });
    }
    ~LogCapture() {
        Engine::Debug::Unsubscribe(id_);
        Engine::Debug::SetSink(Engine::Debug::StderrSink());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(Engine::LogType type) const {
        int n = 0;
        for (const auto& e : entries) n += e.type == type;
        return n;
    }
    bool Contains(Engine::LogType type, const std::string& part) const {
        for (const auto& e : entries)
            if (e.type == type && e.message.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<Entry> entries;

private:
    Engine::Debug::SubscriptionId id_ = 0;
};

}  // namespace UtilTests
