/*
 * Drives touch, keyboard, mouse, gamepad and screen settings through the public calls and checks
 * the state that readers see. The input tests queue events, step the runtime with Frame and then
 * read the device objects, since a queued event takes effect only when a frame is stepped.
 * Short-lived results such as a tap, a key press, typed text and pointer events are read in the
 * frame that makes them and again a frame later, when they must have gone.
 */
#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "engine/input/Screen.h"

using namespace Engine;
using InputTest::InputFixture;

using DevicesTest = InputFixture;

TEST_F(DevicesTest, TouchLifecycleWithPrimaryAndTapPulse) {
    Touchscreen& ts = input.touchscreen();
    input.QueueTouch(7, TouchPhase::Began, {100, 50});
    EXPECT_EQ(ts.touchCount(), 0) << "queued events wait for the next frame";
    Frame();
    ASSERT_EQ(ts.touchCount(), 1);
    EXPECT_EQ(ts.primaryTouch().touchId, 7);
    EXPECT_EQ(ts.primaryTouch().phase, TouchPhase::Began);
    EXPECT_EQ(ts.press()->ReadFloat(), 1.0f);

    // A second finger takes the next slot but does not become primary.
    input.QueueTouch(8, TouchPhase::Began, {300, 300});
    // Touch 7 moves from (100, 50) to (103, 52), so the delta of the primary touch is (3, 2),
    // undisturbed by finger 8 landing in the same frame.
    input.QueueTouch(7, TouchPhase::Moved, {103, 52});
    Frame();
    EXPECT_EQ(ts.pressedCount(), 2);
    EXPECT_EQ(ts.slot(1).touchId, 8);
    EXPECT_EQ(ts.primaryTouch().touchId, 7);
    EXPECT_EQ(ts.position()->ReadVector2(), (Vector2{103, 52}));
    EXPECT_EQ(ts.delta()->ReadVector2(), (Vector2{3, 2}));

    // Still fingers: stationary, no delta.
    Frame();
    EXPECT_EQ(ts.slot(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(ts.delta()->ReadVector2(), Vector2{});

    // Finger 8 lifts quickly where it went down: a tap for exactly one frame; it counts until then.
    input.QueueTouch(8, TouchPhase::Ended, {301, 300});
    Frame();
    EXPECT_EQ(ts.touchCount(), 2);
    EXPECT_TRUE(ts.slot(1).isTap);
    // The tap control takes a slot index, so slot 1 can pulse while the primary tap control stays
    // at 0.
    EXPECT_EQ(ts.control(PointerControl::Tap, 1)->ReadFloat(), 1.0f);
    EXPECT_EQ(ts.tap()->ReadFloat(), 0.0f) << "the primary touch did not tap";
    Frame();
    EXPECT_EQ(ts.control(PointerControl::Tap, 1)->ReadFloat(), 0.0f);
    EXPECT_EQ(ts.touchCount(), 1);

    // Held for a second: ending is no tap. Unknown touches are ignored.
    Frame(60);
    input.QueueTouch(7, TouchPhase::Ended, {103, 52});
    // Touch 99 never began, so its move must not open a slot; the count of 0 at the end confirms
    // it.
    input.QueueTouch(99, TouchPhase::Moved, {1, 1});
    Frame();
    EXPECT_FALSE(ts.primaryTouch().isTap);
    EXPECT_EQ(ts.press()->ReadFloat(), 0.0f);
    Frame();
    EXPECT_EQ(ts.touchCount(), 0);
}

TEST_F(DevicesTest, KeyEdgesTextAndPointerEventsPerFrame) {
    Keyboard& kb = input.keyboard();
    input.QueueKey(Key::W, true);
    input.QueueText("hé");
    input.QueueKey(Key::Backspace, true);
    input.QueueKey(static_cast<Key>(5000), true);  // out of range: dropped
    Frame();
    EXPECT_TRUE(kb.IsPressed(Key::W));
    EXPECT_TRUE(kb.WasPressedThisFrame(Key::W));
    // The text arrives as code points, and Backspace adds its \b at its place in the queue. The W
    // press adds no letter, because letters come from QueueText.
    EXPECT_EQ(kb.textThisFrame(), std::u32string(U"h\u00e9\b"));
    EXPECT_EQ(kb.anyKey()->ReadFloat(), 1.0f);
    Frame();
    EXPECT_TRUE(kb.IsPressed(Key::W));
    EXPECT_FALSE(kb.WasPressedThisFrame(Key::W));
    EXPECT_TRUE(kb.textThisFrame().empty());
    input.QueueKey(Key::W, false);
    input.QueueKey(Key::Backspace, false);
    Frame();
    EXPECT_TRUE(kb.WasReleasedThisFrame(Key::W));
    EXPECT_EQ(kb.anyKey()->ReadFloat(), 0.0f);

    // The UI reads the frame's pointer events in order, with deltas per touch.
    input.QueueTouch(1, TouchPhase::Began, {10, 10});
    input.QueueTouch(1, TouchPhase::Moved, {15, 10});
    input.QueueTouch(1, TouchPhase::Ended, {20, 12});
    input.QueueMouseMove({5, 5});
    input.QueueMouseButton(PointerControl::LeftButton, true);
    Frame();
    const auto& ev = input.pointerEventsThisFrame();
    // Three touch events, one mouse move and one button press make five. Nothing is merged,
    // although touch 1 lives its whole life within one frame.
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].phase, TouchPhase::Began);
    EXPECT_EQ(ev[1].delta, (Vector2{5, 0}));
    EXPECT_EQ(ev[2].phase, TouchPhase::Ended);
    // Measured from the touch's previous event, not from where it began: (20, 12) minus (15, 10)
    // is (5, 2).
    EXPECT_EQ(ev[2].delta, (Vector2{5, 2}));
    EXPECT_EQ(ev[3].device, Device::Mouse);
    EXPECT_EQ(ev[4].phase, TouchPhase::Began);
    // A mouse button press appears as Began, with pointer id -1.
    EXPECT_EQ(ev[4].pointerId, -1);
    Frame();
    EXPECT_TRUE(input.pointerEventsThisFrame().empty());
}

TEST_F(DevicesTest, GamepadValuesAreClampedAndSanitised) {
    // Each stick component is clamped by itself: 2.0 becomes 1.0 while -0.5 stays, so the vector
    // is not normalised.
    input.QueueGamepadStick(GamepadControl::LeftStick, {2.0f, -0.5f});
    input.QueueGamepadAxis(GamepadControl::RightTrigger, std::nanf(""));
    input.QueueGamepadAxis(GamepadControl::LeftTrigger, 0.7f);
    input.QueueGamepadButton(GamepadControl::ButtonSouth, true);
    Frame();
    Gamepad& g = input.gamepad();
    EXPECT_EQ(g.leftStick()->ReadVector2(), (Vector2{1.0f, -0.5f}));
    EXPECT_EQ(g.control(GamepadControl::RightTrigger)->ReadFloat(), 0.0f);
    EXPECT_FLOAT_EQ(g.control(GamepadControl::LeftTrigger)->ReadFloat(), 0.7f);
    EXPECT_TRUE(g.IsPressed(GamepadControl::ButtonSouth));
}

TEST_F(DevicesTest, ScreenValuesBelongToTheRuntimeAndAreValidated) {
    Screen::SetResolution(2400, 1080);
    Screen::SetDpi(400);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 2400, 1080)) << "no safe area set: the whole screen";
    Screen::SetSafeArea({80, 0, 2240, 1080});
    EXPECT_EQ(Screen::safeArea(), Rect(80, 0, 2240, 1080));
    // A width or height below 1 is raised to 1, which keeps divisions by them defined, and a
    // negative dpi becomes 0.
    Screen::SetResolution(0, -5);
    Screen::SetDpi(-3);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    EXPECT_EQ(Screen::dpi(), 0.0f);
    {
        // The inner runtime brings its own Screen values, and its end gives back those of the
        // outer one: 540 inside the block, 1 again after it.
        Runtime other;
        EXPECT_EQ(Screen::width(), 540) << "a new runtime starts from the defaults";
    }
    EXPECT_EQ(Screen::width(), 1);
}
