/*
 * Checks how actions of the Value, Button and PassThrough types turn device changes into started,
 * performed and canceled callbacks. The tests build a map, bind its actions, enable it, queue
 * input and step a frame. All but the last attach a Recorder, whose "S:", "P:" and "C:" strings
 * pin the order and value of the callbacks. Take empties the log, so an expectation covers only
 * what came since the Take before it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "InputTestSupport.h"
#include "engine/input/InputActionMap.h"

using namespace Engine;
using InputTest::InputFixture;
using InputTest::Recorder;
using V = std::vector<std::string>;

using InputActionTest = InputFixture;

// A Value action starts and performs when it leaves rest, performs again as its value changes, and
// cancels with zero when it is back at rest.
TEST_F(InputActionTest, ValueActionStartsPerformsOnChangeAndCancelsAtRest) {
    InputActionMap map("Drive");
    auto& steer = map.AddAction("Steer", InputActionType::Value, InputValueType::Vector2);
    steer.AddBinding({Device::Gamepad, GamepadControl::LeftStick});
    steer.AddBinding({Device::Gamepad, GamepadControl::RightStick});
    Recorder rec;
    rec.Attach(steer);
    map.Enable();

    input.QueueGamepadStick(GamepadControl::LeftStick, {0.5f, 0});
    Frame();
    EXPECT_EQ(rec.Take(), (V{"S:(0.5,0)", "P:(0.5,0)"}));
    EXPECT_EQ(steer.phase(), InputActionPhase::Performed);
    EXPECT_EQ(steer.activeControl(), input.gamepad().leftStick());

    // A weaker second stick does not take over; a stronger one does.
    input.QueueGamepadStick(GamepadControl::RightStick, {0.2f, 0});
    // Magnitude decides which stick drives. 0.2 is weaker than the 0.5 of the left stick and is
    // ignored, while 0.9 takes over, so two events in one frame give a single perform.
    input.QueueGamepadStick(GamepadControl::RightStick, {0, 0.9f});
    Frame();
    EXPECT_EQ(rec.Take(), (V{"P:(0,0.9)"}));
    // The driving stick at rest hands over to the one still held, then everything rests.
    input.QueueGamepadStick(GamepadControl::RightStick, {0, 0});
    Frame();
    // The left stick sent no new event; its held value of 0.5 is simply taken up again.
    EXPECT_EQ(rec.Take(), (V{"P:(0.5,0)"}));
    input.QueueGamepadStick(GamepadControl::LeftStick, {0, 0});
    Frame();
    EXPECT_EQ(rec.Take(), (V{"C:(0,0)"}));
    EXPECT_EQ(steer.phase(), InputActionPhase::Waiting);
    EXPECT_EQ(steer.ReadValue<Vector2>(), Vector2{});
}

TEST_F(InputActionTest, ButtonActionWithTwoKeysEndsWhenBothAreUp) {
    InputActionMap map("Drive");
    auto& boost = map.AddAction("Boost", InputActionType::Button, InputValueType::Bool);
    boost.AddBinding({Device::Keyboard, Key::W}).AddBinding({Device::Keyboard, Key::UpArrow});
    Recorder rec;
    rec.Attach(boost);
    map.Enable();

    input.QueueKey(Key::W, true);
    Frame();
    EXPECT_EQ(rec.Take(), (V{"S:1", "P:1"}));
    EXPECT_TRUE(boost.WasPressedThisFrame());
    EXPECT_TRUE(boost.triggered());
    EXPECT_TRUE(boost.ReadValue<bool>());
    input.QueueKey(Key::UpArrow, true);
    // The order matters: the arrow goes down before W comes up, so at no moment are both keys up
    // and the action sees no release.
    input.QueueKey(Key::W, false);
    Frame();
    EXPECT_TRUE(rec.Take().empty()) << "still held through the arrow key";
    // Holding is not enough for triggered: no perform happened in this frame, so it is false while
    // the button is still down.
    EXPECT_FALSE(boost.triggered());
    input.QueueKey(Key::UpArrow, false);
    Frame();
    EXPECT_EQ(rec.Take(), (V{"C:0"}));
    EXPECT_TRUE(boost.WasReleasedThisFrame());
}

TEST_F(InputActionTest, PassThroughPerformsOnEveryChangeOnly) {
    InputActionMap map("UI");
    auto& point = map.AddAction("Point", InputActionType::PassThrough, InputValueType::Vector2);
    // Device::Pointer covers the mouse and touches alike, so this one binding hears both kinds of
    // event below.
    point.AddBinding({Device::Pointer, PointerControl::Position});
    Recorder rec;
    rec.Attach(point);
    map.Enable();
    input.QueueMouseMove({10, 20});
    input.QueueTouch(3, TouchPhase::Began, {40, 40});
    input.QueueTouch(3, TouchPhase::Moved, {40, 40});  // same place: no change
    input.QueueTouch(3, TouchPhase::Ended, {0, 0});
    Frame();
    // PassThrough has no start and no cancel. Even the touch ending at (0, 0) is a plain perform,
    // and the phase stays Performed.
    EXPECT_EQ(rec.Take(), (V{"P:(10,20)", "P:(40,40)", "P:(0,0)"}));
    EXPECT_EQ(point.phase(), InputActionPhase::Performed);
}

TEST_F(InputActionTest, KeyCompositeWithPressAndRelease) {
    // Steering from two keys: a 2-D composite with only left and right, press-and-release.
    InputActionMap map("Buttons");
    auto& steer = map.AddAction("Steering", InputActionType::Value, InputValueType::Vector2);
    // The unbound up and down parts count as 0, so y stays 0. With behavior 2 the Press
    // interaction performs on the press and again on the release, which is why a release gives
    // "P:(0,0)" before "C:(0,0)".
    steer.AddBinding(Binding::Vector2D()
                         .With(CompositePart::Left, {Device::Keyboard, Key::A})
                         .With(CompositePart::Right, {Device::Keyboard, Key::D})
                         .WithInteraction("Press", {{"behavior", 2}}));
    Recorder rec;
    rec.Attach(steer);
    const InputControl* fired = nullptr;
    steer.started += [&](const InputAction::CallbackContext& c) { fired = c.control; };
    map.Enable();

    input.QueueKey(Key::A, true);
    Frame();
    EXPECT_EQ(rec.Take(), (V{"S:(-1,0)", "P:(-1,0)"}));
    // The context names the key that fired rather than the composite, so a callback can ask which
    // device it came from.
    EXPECT_EQ(fired, input.keyboard().key(Key::A));
    EXPECT_EQ(fired->deviceKind(), Device::Keyboard);
    input.QueueKey(Key::A, false);
    Frame();
    EXPECT_EQ(rec.Take(), (V{"P:(0,0)", "C:(0,0)"}));

    // Both keys cancel each other out: pressing d while a is held releases the press.
    input.QueueKey(Key::A, true);
    input.QueueKey(Key::D, true);
    input.QueueKey(Key::A, false);
    Frame();
    // In queue order: A down gives -1 and starts; D down gives -1 + 1 = 0, which counts as a
    // release; A up leaves D alone at 1, which is a new press.
    EXPECT_EQ(rec.Take(), (V{"S:(-1,0)", "P:(-1,0)", "P:(0,0)", "C:(0,0)", "S:(1,0)", "P:(1,0)"}));
}

TEST_F(InputActionTest, BindingMaskKeepsUngroupedBindings) {
    InputActionMap map("UI");
    auto& click = map.AddAction("Click", InputActionType::Button);
    click.AddBinding(Binding{Device::Touchscreen, PointerControl::Press}.WithGroups("Mobile"));
    click.AddBinding(Binding{Device::Mouse, PointerControl::LeftButton}.WithGroups("KB&Mouse"));
    // Matches by usage rather than by a named control, so the south button of the gamepad reaches
    // it as a Submit control.
    click.AddBinding(Binding{Device::Any, ControlUsage::Submit});
    Recorder rec;
    rec.Attach(click);
    map.bindingMask = "Mobile";
    map.Enable();

    input.QueueMouseButton(PointerControl::LeftButton, true);
    Frame();
    EXPECT_TRUE(rec.Take().empty()) << "mouse bindings are masked out";
    input.QueueTouch(0, TouchPhase::Began, {5, 5});
    input.QueueTouch(0, TouchPhase::Ended, {5, 5});
    input.QueueGamepadButton(GamepadControl::ButtonSouth, true);  // a Submit control, no group
    Frame();
    // The touch goes down and up within the frame for S, P and C, then the south button starts a
    // second press. The mouse button is still held from before; if it counted, the "C:0" between
    // the two would be absent.
    EXPECT_EQ(rec.Take(), (V{"S:1", "P:1", "C:0", "S:1", "P:1"}));
}

TEST_F(InputActionTest, DisableDropsProgressSilentlyAndEnableChecksHeldControls) {
    InputActionMap map("Drive");
    auto& steer = map.AddAction("Steer", InputActionType::Value, InputValueType::Vector2);
    steer.AddBinding({Device::Gamepad, GamepadControl::LeftStick});
    auto& reset = map.AddAction("Reset", InputActionType::Button);
    reset.AddBinding({Device::Keyboard, Key::R});
    Recorder rec;
    rec.Attach(steer);
    rec.Attach(reset);
    map.Enable();
    input.QueueGamepadStick(GamepadControl::LeftStick, {0, 1});
    Frame();
    rec.Take();

    map.Disable();
    // Disabling resets the phase without a canceled callback, so a listener that waits for
    // canceled to tidy up does not hear one here.
    EXPECT_TRUE(rec.Take().empty());
    EXPECT_EQ(steer.phase(), InputActionPhase::Waiting);
    input.QueueGamepadStick(GamepadControl::LeftStick, {0, 0.8f});
    input.QueueKey(Key::R, true);
    Frame();
    EXPECT_TRUE(rec.Take().empty()) << "a disabled map hears nothing";

    // On enabling, the value action picks up the stick already held; the held key does not press.
    map.Enable();
    Frame();
    EXPECT_EQ(rec.Take(), (V{"S:(0,0.8)", "P:(0,0.8)"}));
    // R was already down when the map was enabled, so it must come up and go down again to count.
    // Both events fit in one frame because they are applied in order.
    input.QueueKey(Key::R, false);
    input.QueueKey(Key::R, true);
    Frame();
    EXPECT_EQ(rec.Take(), (V{"S:1", "P:1"}));
}

TEST_F(InputActionTest, CallbacksMayThrowDisableOrDestroyTheirMap) {
    std::vector<std::string> reported;
    rt.onException = [&](std::exception_ptr, const char* where) { reported.push_back(where); };
    // Held by pointer so that a callback can destroy the map while its actions are still being
    // called.
    auto map = std::make_unique<InputActionMap>("M");
    auto& a = map->AddAction("A", InputActionType::Button);
    a.AddBinding({Device::Keyboard, Key::Space});
    auto& b = map->AddAction("B", InputActionType::Button);
    b.AddBinding({Device::Keyboard, Key::Space});
    int bCalls = 0;
    // A was added first and is called first. Its started callback throws, which must not stop its
    // performed callback; that one destroys the map, and B, bound to the same key, must then be
    // left alone.
    a.started += [](const InputAction::CallbackContext&) { throw std::runtime_error("boom"); };
    a.performed += [&](const InputAction::CallbackContext&) { map.reset(); };
    b.started += [&](const InputAction::CallbackContext&) { ++bCalls; };
    map->Enable();
    input.QueueKey(Key::Space, true);
    Frame();
    // One report, together with the null map below, shows that performed still ran after started
    // had thrown.
    EXPECT_EQ(reported, (V{"input action callback"}));
    EXPECT_EQ(map, nullptr);
    EXPECT_EQ(bCalls, 0) << "the map was gone before B's turn";
    input.QueueKey(Key::Space, false);
    Frame();  // nothing left to call
}
