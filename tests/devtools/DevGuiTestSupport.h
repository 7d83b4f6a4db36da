#pragma once
// A runtime with quiet logs and a preference store of its own, for the developer GUI tests.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/io/Debug.h"
#include "engine/io/PreferenceStore.h"

namespace DevGuiTests {

class DevGuiFixture : public ::testing::Test {
protected:
    DevGuiFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-devgui-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>(root_ / "prefs.json"));
        Engine::Debug::SetSink({});
    }
    ~DevGuiFixture() override {
        Engine::Debug::SetSink(Engine::Debug::StderrSink());
        Engine::PreferenceStore::SetCurrent(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    Engine::ImmediateGui& gui() { return Engine::ImmediateGui::Get(); }
    // Clicks the widget showing `label` in the last frame; false when it was not drawn.
    bool Click(const std::string& label) {
        if (!gui().QueueClick(label)) return false;
        rt.RunFrames(3);
        return true;
    }

    std::filesystem::path root_;
    Engine::Runtime rt;
};

}  // namespace DevGuiTests
