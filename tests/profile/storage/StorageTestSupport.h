#pragma once
// A test world for saved records: the test world without data or hub (an engine on the virtual
// clock, a fresh save folder, a quiet capture of the engine log) and a server clock that tests
// set by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/util/TimeUtil.h"
#include "engine/core/Runtime.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/Files.h"
#include "engine/time/DateTime.h"
#include "support/TestWorld.h"

namespace StorageTests {

class StorageWorld : public ::testing::Test {
protected:
    // The server clock reads `now` until frames are stepped.
    static void SetServerTime(Engine::DateTime now) {
        Pellucor::Quarnvane::Utils::TimeUtil::UpdateServerTime(now);
    }

    // A file of the save folder, once the saves asked for so far are on disk.
    std::filesystem::path File(const std::string& name) const { return world.File(name); }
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
        return world.log.Contains(type, part);
    }

    TestSupport::TestWorld world{
        {.tag = "qv-storage", .data = TestSupport::WorldOptions::Data::RegistryTypes, .hub = false}};
    std::vector<TestSupport::LogCapture::Entry>& log = world.log.entries;
    Engine::Runtime& rt = *world.runtime;
};

}  // namespace StorageTests
