// The action set and the press-drag interaction on the engine's real touch screen: the drag's
// phases, its repeats while the finger stays, and the per-map receiver lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/time/Clock.h"
#include "race/input/GameInput.h"

namespace RaceInputTests {

using namespace Pellucor::Quarnvane;
using Engine::TouchPhase;
using Engine::Vector2;

namespace {

std::string Describe(const GameInput::CallbackContext& c) {
    const char* phase = c.started() ? "S" : c.performed() ? "P" : c.canceled() ? "C" : "W";
    const Vector2 v = c.ReadValue<Vector2>();
    return std::string(phase) + "(" + std::to_string(static_cast<int>(v.x)) + "," +
           std::to_string(static_cast<int>(v.y)) + ")";
}

// Records the steering callbacks of the stick map, and counts the others.
struct Receiver : GameInput::IVirtualJoystickActions {
    std::vector<std::string> steering;
    int boosts = 0, resets = 0;
    void OnSteering(const GameInput::CallbackContext& c) override { steering.push_back(Describe(c)); }
    void OnBoost(const GameInput::CallbackContext&) override { ++boosts; }
    void OnReset(const GameInput::CallbackContext&) override { ++resets; }
};

}  // namespace

class GameInputTest : public ::testing::Test {
protected:
    // One physics step per frame, so "once per physics step" is "once per frame".
    Engine::Runtime runtime{std::make_unique<Engine::VirtualClock>(),
                            Engine::RuntimeSettings{0.02f, 0.02, -1}};
    Engine::InputSystem& input = Engine::InputSystem::Get();
    GameInput gameInput;
    Receiver receiver;

    void SetUp() override {
        gameInput.VirtualJoystick().SetCallbacks(&receiver);
        gameInput.VirtualJoystick().Enable();
        runtime.StepFrame();
    }
    void Touch(int id, TouchPhase phase, Vector2 at) {
        input.QueueTouch(id, phase, at);
        runtime.StepFrame();
    }
};

TEST_F(GameInputTest, PressDragHoldsTheTouchFromDownToUp) {
    Touch(0, TouchPhase::Began, {100, 200});
    Touch(0, TouchPhase::Moved, {130, 210});
    EXPECT_EQ(receiver.steering, (std::vector<std::string>{"S(100,200)", "P(130,210)"}));
    EXPECT_EQ(gameInput.m_VirtualJoystick_Steering->phase(), Engine::InputActionPhase::Started)
        << "performed while staying started";
    receiver.steering.clear();

    // The finger stays: the current position is reported again every physics step.
    runtime.RunFrames(3);
    EXPECT_EQ(receiver.steering, (std::vector<std::string>(3, "P(130,210)")));
    receiver.steering.clear();

    // A second finger is not the one being dragged.
    Touch(1, TouchPhase::Began, {800, 300});
    Touch(1, TouchPhase::Moved, {820, 300});
    EXPECT_EQ(receiver.steering, (std::vector<std::string>(2, "P(130,210)")));
    receiver.steering.clear();

    Touch(0, TouchPhase::Ended, {135, 210});
    ASSERT_FALSE(receiver.steering.empty());
    EXPECT_EQ(receiver.steering.back(), "C(135,210)");
    receiver.steering.clear();
    runtime.RunFrames(3);
    EXPECT_TRUE(receiver.steering.empty()) << "no repeats after the release";

    // The drag starts afresh with the next touch.
    Touch(1, TouchPhase::Ended, {820, 300});
    Touch(2, TouchPhase::Began, {400, 100});
    EXPECT_EQ(receiver.steering, std::vector<std::string>{"S(400,100)"});
}

TEST_F(GameInputTest, ReceiverListsKeepEachReceiverOnce) {
    Receiver other;
    auto map = gameInput.VirtualJoystick();
    map.AddCallbacks(&receiver);  // already there
    map.AddCallbacks(nullptr);
    EXPECT_EQ(map.receivers(), std::vector<GameInput::IVirtualJoystickActions*>{&receiver});
    EXPECT_EQ(gameInput.m_VirtualJoystick_Reset->started.listenerCount(), 1u);

    map.RemoveCallbacks(&other);  // never added: nothing changes
    EXPECT_EQ(map.receivers().size(), 1u);

    map.AddCallbacks(&other);
    map.SetCallbacks(&receiver);
    EXPECT_EQ(map.receivers(), std::vector<GameInput::IVirtualJoystickActions*>{&receiver});
    input.QueueKey(Engine::Key::R, true);
    runtime.StepFrame();
    EXPECT_EQ(receiver.resets, 2) << "started and performed";
    EXPECT_EQ(other.resets, 0);

    map.RemoveCallbacks(&receiver);
    EXPECT_TRUE(map.receivers().empty());
    for (auto* list :
         {&gameInput.m_VirtualJoystick_Reset->started, &gameInput.m_VirtualJoystick_Reset->performed,
          &gameInput.m_VirtualJoystick_Reset->canceled})
        EXPECT_EQ(list->listenerCount(), 0u);
    input.QueueKey(Engine::Key::R, false);
    runtime.StepFrame();
    EXPECT_EQ(receiver.resets, 2);
}

TEST_F(GameInputTest, TheSetHoldsItsMapsActionsAndSchemes) {
    EXPECT_EQ(gameInput.FindAction("Buttons/Boost"), gameInput.m_Buttons_Boost);
    EXPECT_EQ(gameInput.FindAction("Nowhere"), nullptr);
    EXPECT_THROW(gameInput.FindAction("Nowhere", true), std::runtime_error);
    EXPECT_EQ(gameInput.actions().size(), 10u);
    EXPECT_TRUE(gameInput.Contains(gameInput.m_UI_Point));
    EXPECT_EQ(gameInput.KBMouseScheme().group(), "KB&Mouse");
    EXPECT_EQ(gameInput.m_KBMouseSchemeIndex, 0);
    EXPECT_EQ(gameInput.MobileScheme().requiredDevices,
              std::vector<Engine::Device>{Engine::Device::Touchscreen});

    // Only the pointer bindings of the UI map carry groups.
    Engine::InputAction* action = nullptr;
    Engine::Binding mask;
    mask.groups = "KB&Mouse";
    EXPECT_EQ(gameInput.FindBinding(mask, &action), 1);
    EXPECT_EQ(action, gameInput.m_UI_Click);

    gameInput.Dispose();
    EXPECT_TRUE(gameInput.disposed());
    EXPECT_TRUE(gameInput.actions().empty());
}

}  // namespace RaceInputTests
