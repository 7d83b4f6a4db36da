#pragma once
// The test world without data or hub (a runtime, quiet logs, a preference store of its own), for
// the developer GUI tests.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/gui/ImmediateGui.h"
#include "support/TestWorld.h"

namespace DevGuiTests {

class DevGuiFixture : public ::testing::Test {
protected:
    Engine::ImmediateGui& gui() { return Engine::ImmediateGui::Get(); }
    // Clicks the widget showing `label` in the last frame; false when it was not drawn.
    bool Click(const std::string& label) {
        if (!gui().QueueClick(label)) return false;
        rt.RunFrames(3);
        return true;
    }

    TestSupport::TestWorld world{
        {.tag = "qv-devgui", .data = TestSupport::WorldOptions::Data::RegistryTypes, .hub = false}};
    Engine::Runtime& rt = *world.runtime;
};

}  // namespace DevGuiTests
