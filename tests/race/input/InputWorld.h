#pragma once
// A world for the race input: the shipped designer data (input reader, joystick configuration,
// player profile, channels) behind a started hub, a fresh save folder, and helpers that feed the
// engine's real keyboard, touch screen and gamepad and record what the input reader raises.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/hub/DV.h"
#include "core/registry/EventAssetTypes.h"
#include "core/registry/RegistryAssetTypes.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/io/PreferenceStore.h"
#include "engine/time/Clock.h"
#include "profile/PlayerProfile.h"
#include "race/input/InputReader.h"
#include "race/input/JoystickConfiguration.h"
#include "support/ShippedData.h"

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
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-race-input-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        Engine::Files::SetSaveFolder(root_.string());
        Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>(root_ / "prefs.json"));
        Engine::Debug::SetSink({});
        logId_ =
            Engine::Debug::Subscribe([this](const std::string& m, const std::string&, Engine::LogType t) {
                if (t == Engine::LogType::Warning) warnings.push_back(m);
            });
        // A phone-like screen: 1920 x 1080 at 400 dpi.
        Engine::Screen::SetResolution(1920, 1080);
        Engine::Screen::SetDpi(400.0f);

        Engine::AssetLoadError error = TestSupport::LoadShippedAssets();
        ASSERT_FALSE(error) << error.ToString();
        DV::ResetForTests();
        Engine::GameObject::Create("Hub")->AddComponent<DV>();
        runtime.StepFrame();
        reader = DV::InputReader();
        config = DV::JoystickConfiguration();
        profile = DV::PlayerProfile();
        ASSERT_NE(reader, nullptr);
        ASSERT_NE(config, nullptr);
        ASSERT_NE(profile, nullptr);
        ASSERT_NE(profile->userSettings(), nullptr);
        log.Attach(*reader);
    }

    void TearDown() override {
        if (reader) log.Detach(*reader);
        DV::ResetForTests();
        Engine::AssetStore::Current().Clear();
        Engine::Debug::Unsubscribe(logId_);
        Engine::Debug::SetSink(Engine::Debug::StderrSink());
        Engine::PreferenceStore::SetCurrent(nullptr);
        Engine::Files::SetSaveFolder({});
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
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
        Engine::Debug::DispatchPending();
        return warnings;
    }

    Engine::Runtime runtime{std::make_unique<Engine::VirtualClock>()};
    InputReader* reader = nullptr;
    JoystickConfiguration* config = nullptr;
    PlayerProfile* profile = nullptr;
    ReaderLog log;
    std::vector<std::string> warnings;

private:
    std::filesystem::path root_;
    Engine::Debug::SubscriptionId logId_{};
};

}  // namespace RaceInputTests
