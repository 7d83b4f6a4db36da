#pragma once
// A preference store in a temporary file and a capture of error lines for the definition tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/io/Debug.h"
#include "engine/io/PreferenceStore.h"

namespace DefinitionTests {

class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = std::filesystem::temp_directory_path() /
                ("qv_defs_prefs_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".json");
        std::filesystem::remove(file_);
        Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>(file_));
        Engine::Debug::SetSink({});
        id_ = Engine::Debug::Subscribe([this](const std::string& m, const std::string&, Engine::LogType t) {
            if (t == Engine::LogType::Error) lastError = m, ++errors;
        });
    }
    void TearDown() override {
        Engine::Debug::Unsubscribe(id_);
        Engine::Debug::SetSink(Engine::Debug::StderrSink());
        Engine::PreferenceStore::SetCurrent(nullptr);
        std::filesystem::remove(file_);
    }
    // Error lines logged so far (the log event is delivered on the main thread).
    int Errors() {
        Engine::Debug::DispatchPending();
        return errors;
    }
    int errors = 0;
    std::string lastError;

private:
    std::filesystem::path file_;
    Engine::Debug::SubscriptionId id_ = 0;
};

}  // namespace DefinitionTests
