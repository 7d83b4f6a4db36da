#pragma once
// A test world for saved records: an engine on the virtual clock, a fresh save folder, a quiet
// capture of the engine log and a server clock that tests set by hand.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/util/TimeUtil.h"
#include "engine/core/Runtime.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"

namespace StorageTests {

class StorageWorld : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-storage-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        Engine::Files::SetSaveFolder(root_);
        Engine::Debug::SetSink({});
        logId_ = Engine::Debug::Subscribe(
            [this](const std::string& message, const std::string&, Engine::LogType type) {
                log.push_back({type, message});
            });
        Pellucor::Quarnvane::Utils::TimeUtil::Reset();
    }

    void TearDown() override {
        Pellucor::Quarnvane::Utils::TimeUtil::Reset();
        Engine::Debug::Unsubscribe(logId_);
        Engine::Debug::SetSink(Engine::Debug::StderrSink());
        Engine::Files::SetSaveFolder({});
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // The server clock reads `now` until frames are stepped.
    static void SetServerTime(Engine::DateTime now) {
        Pellucor::Quarnvane::Utils::TimeUtil::UpdateServerTime(now);
    }

    // A file of the save folder, once the saves asked for so far are on disk.
    std::filesystem::path File(const std::string& name) const {
        Engine::BackgroundWriter::Flush();
        return root_ / name;
    }
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void WriteFile(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    bool Logged(Engine::LogType type, const std::string& part) const {
        for (const auto& entry : log)
            if (entry.type == type && entry.message.find(part) != std::string::npos) return true;
        return false;
    }

    struct Entry {
        Engine::LogType type;
        std::string message;
    };
    std::vector<Entry> log;
    Engine::Runtime rt{std::make_unique<Engine::VirtualClock>()};

private:
    std::filesystem::path root_;
    Engine::Debug::SubscriptionId logId_ = 0;
};

}  // namespace StorageTests
