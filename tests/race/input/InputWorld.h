#pragma once
// A world for the race input: the test world (the shipped input reader, joystick configuration,
// player profile and channels behind a started hub), and helpers that feed the engine's real
// keyboard, touch screen and gamepad and record what the input reader raises.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "hub/assets/Input.h"
#include "hub/assets/Variables.h"
#include "profile/JoystickConfiguration.h"
#include "profile/PlayerProfile.h"
#include "race/input/InputReader.h"
#include "support/TestWorld.h"

namespace RaceInputTests {

using namespace Pellucor::Quarnvane;
using Engine::Vector2;

// Everything the reader raised, in order: "steer(x,y)", "boost(1)", "reset".
struct ReaderLog {
    std::vector<std::string> events;
    void Attach(InputReader& reader) {
        reader.SteeringEvent.Add({this, "steer", [this](Vector2 v) { events.push_back(Steer(v)); }});
        reader.boostEvent.Add({this, "boost", [this](bool b) {
                                   events.push_back(std::string("boost(") + (b ? "1" : "0") + ")");
                               }});
        reader.resetEvent.Add({this, "reset", [this] { events.push_back("reset"); }});
    }
    void Detach(InputReader& reader) {
        reader.SteeringEvent.Remove({this, "steer", [](Vector2) {}});
        reader.boostEvent.Remove({this, "boost", [](bool) {}});
        reader.resetEvent.Remove({this, "reset", [] {}});
    }
    std::vector<std::string> Take() {
        auto out = std::move(events);
        events.clear();
        return out;
    }
    static std::string Steer(Vector2 v) {
        char buf[64];
        // Adding 0 turns a negated 0 into 0.
        std::snprintf(buf, sizeof buf, "steer(%.3g,%.3g)", v.x + 0.0f, v.y + 0.0f);
        return buf;
    }
};

class InputWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world.StartHub();
        reader = DVAssets::InputReader();
        config = DVAssets::JoystickConfiguration();
        profile = DVAssets::PlayerProfile();
        ASSERT_NE(reader, nullptr);
        ASSERT_NE(config, nullptr);
        ASSERT_NE(profile, nullptr);
        ASSERT_NE(profile->userSettings(), nullptr);
        log.Attach(*reader);
    }

    void TearDown() override {
        if (reader) log.Detach(*reader);
    }

    void SetControlType(ControlType type) { profile->userSettings()->controlSettings.controlType = type; }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) runtime.StepFrame();
    }
    void KeyEvent(Engine::Key k, bool down) {
        input().QueueKey(k, down);
        Frame();
    }
    void Touch(int id, Engine::TouchPhase phase, Vector2 at) {
        input().QueueTouch(id, phase, at);
        Frame();
    }
    void Stick(Vector2 v) {
        input().QueueGamepadStick(Engine::GamepadControl::LeftStick, v);
        Frame();
    }
    Engine::InputSystem& input() { return Engine::InputSystem::Get(); }
    const std::vector<std::string>& Warnings() {
        world.log.Dispatch();
        return warnings;
    }

    // A phone-like screen: 1920 x 1080 at 400 dpi, set before the data loads (the input reader
    // reads the density then).
    struct PhoneScreen {
        PhoneScreen() {
            Engine::Screen::SetResolution(1920, 1080);
            Engine::Screen::SetDpi(400.0f);
        }
    } screen_;
    TestSupport::TestWorld world{{.tag = "qv-race-input", .hub = false}};
    Engine::Runtime& runtime = *world.runtime;
    std::vector<std::string>& warnings = world.log.warnings;
    InputReader* reader = nullptr;
    JoystickConfiguration* config = nullptr;
    PlayerProfile* profile = nullptr;
    ReaderLog log;
};

}  // namespace RaceInputTests
