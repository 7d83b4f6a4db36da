/*
 * Checks how an interaction on a binding decides when its action starts, performs and cancels,
 * from the named Hold, Tap and MultiTap to a custom class registered here. Time is counted in
 * frames of about 1/60 s, so holds and pauses are frame counts chosen to fall on one side of a
 * limit. Events come from the key and touch queues, and the Recorder's log is compared after the
 * frames have run.
 */
#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputInteractions.h"

using namespace Engine;
using InputTest::InputFixture;
using InputTest::Recorder;
using V = std::vector<std::string>;

namespace {

class InteractionTest : public InputFixture {
protected:
    InputActionMap map{"M"};
    Recorder rec;
    // The map is enabled last, once the binding and the recorder are in place. The returned action
    // belongs to the map.
    InputAction& Make(Binding b, InputActionType type = InputActionType::Button) {
        auto& a = map.AddAction("A", type);
        a.AddBinding(std::move(b));
        rec.Attach(a);
        map.Enable();
        return a;
    }
    // The last frame applies the release, so the whole press is over on return. framesHeld must be
    // at least 1 for press and release to fall in different frames.
    void Press(Key k, int framesHeld) {
        input.QueueKey(k, true);
        Frame(framesHeld);
        input.QueueKey(k, false);
        Frame();
    }
};

TEST_F(InteractionTest, HoldPerformsAfterItsDurationAndCancelsOnRelease) {
    Make(Binding{Device::Keyboard, Key::H}.WithInteraction("Hold", {{"duration", 0.5f}}));
    Press(Key::H, 10);  // about 0.17 s
    EXPECT_EQ(rec.Take(), (V{"S:1", "C:0"}));
    input.QueueKey(Key::H, true);
    // 29 frames are about 0.48 s, short of the 0.5 s duration, and two more make about 0.52 s.
    // Staying clear of the limit keeps rounding in the clock from deciding the result.
    Frame(29);
    EXPECT_EQ(rec.Take(), (V{"S:1"}));
    Frame(2);
    EXPECT_EQ(rec.Take(), (V{"P:1"}));
    Frame(30);
    EXPECT_TRUE(rec.Take().empty()) << "performs once per hold";
    input.QueueKey(Key::H, false);
    Frame();
    EXPECT_EQ(rec.Take(), (V{"C:0"}));
}

TEST_F(InteractionTest, TapPerformsOnQuickReleaseOnly) {
    Make(Binding{Device::Keyboard, Key::T}.WithInteraction("Tap"));
    Press(Key::T, 3);
    // A tap performs on the release, so the value recorded with it is already 0.
    EXPECT_EQ(rec.Take(), (V{"S:1", "P:0"}));
    Press(Key::T, 30);
    EXPECT_EQ(rec.Take(), (V{"S:1", "C:1"})) << "cancelled by its timeout while still held";
}

TEST_F(InteractionTest, DoubleTapOfTheTouchTapControl) {
    Make(Binding{Device::Touchscreen, PointerControl::Tap}.WithInteraction("MultiTap"));
    auto tap = [&] {
        input.QueueTouch(0, TouchPhase::Began, {50, 50});
        Frame();
        input.QueueTouch(0, TouchPhase::Ended, {50, 50});
        Frame();
    };
    tap();
    Frame(5);
    tap();
    Frame(2);
    // "P:0" shows that the perform comes when the second tap pulse has fallen back, not when it
    // rises; the extra frames give it time to fall.
    EXPECT_EQ(rec.Take(), (V{"S:1", "P:0"}));
    // Too long between the taps: the first one times out.
    tap();
    // After about a second the first attempt has been cancelled, so the next tap starts afresh
    // instead of completing a pair, and then times out in its turn.
    Frame(60);
    tap();
    Frame(60);
    EXPECT_EQ(rec.Take(), (V{"S:1", "C:0", "S:1", "C:0"}));
}

// The game's kind of custom interaction: started when a touch goes down, performing with the current
// position at least once per physics step while it stays down, cancelled when it lifts.
class DragInteraction : public InputInteraction {
public:
    // Runs when the bound control changes and again when the timeout runs out. A null control_
    // means idle; once a control has started the drag, later calls for it either perform or
    // cancel.
    void Process(InteractionContext& c) override {
        if (control_) {
            if (c.control() != control_) return;
            // A position does not return to zero when the finger lifts, so the end of the drag is
            // read from the press control instead.
            if (!touchscreen_->press()->IsPressed()) {
                c.Canceled();
                return;
            }
            // The phase stays Started, which lets the drag perform again and again until it is
            // cancelled.
            c.PerformedAndStayStarted();
        } else {
            if (!c.ControlIsActuated(0.5f) || !c.isWaiting()) return;
            control_ = c.control();
            touchscreen_ = dynamic_cast<Touchscreen*>(control_->device());
            c.Started();
        }
        // Renewed after a start and after each perform. This is what brings Process back while a
        // still finger sends no events.
        c.SetTimeout(0.02f);
    }
    // Back to idle. With control_ left set, the next touch would be handled as part of the old
    // drag and would not start a new one.
    void Reset() override {
        control_ = nullptr;
        touchscreen_ = nullptr;
    }

private:
    const InputControl* control_ = nullptr;
    Touchscreen* touchscreen_ = nullptr;
};

TEST_F(InteractionTest, CustomInteractionWithTimeoutsDrivesTheAction) {
    // Registered before a binding uses the name, since an unknown name leaves the default
    // behaviour.
    InputSystem::RegisterInteraction<DragInteraction>("TestDrag");
    auto& steer = map.AddAction("Steer", InputActionType::Value, InputValueType::Vector2);
    steer.AddBinding(Binding{Device::Touchscreen, PointerControl::Position}.WithInteraction("TestDrag"));
    rec.Attach(steer);
    bool fromTouch = false;
    steer.started += [&](const InputAction::CallbackContext& c) {
        fromTouch = c.control->deviceKind() == Device::Touchscreen;
    };
    map.Enable();

    input.QueueTouch(0, TouchPhase::Began, {200, 100});
    Frame();
    EXPECT_EQ(rec.Take(), (V{"S:(200,100)"}));
    EXPECT_TRUE(fromTouch);
    input.QueueTouch(0, TouchPhase::Moved, {260, 100});
    Frame();
    EXPECT_EQ(rec.Take(), (V{"P:(260,100)"}));
    EXPECT_EQ(steer.phase(), InputActionPhase::Started);
    Frame(6);  // 0.1 s of a still finger: a perform each time the 0.02 s timeout has run out
    auto still = rec.Take();
    // A frame is about 0.0167 s, so 0.02 s runs out at every second frame and six frames give at
    // least three performs.
    EXPECT_GE(still.size(), 3u);
    for (auto& s : still) EXPECT_EQ(s, "P:(260,100)");
    input.QueueTouch(0, TouchPhase::Ended, {260, 100});
    Frame();
    EXPECT_EQ(rec.Take(), (V{"C:(260,100)"}));
    Frame(3);
    EXPECT_TRUE(rec.Take().empty());
}

TEST_F(InteractionTest, UnknownNamesAreLoggedAndLeaveTheDefaultBehaviour) {
    auto& a = Make(Binding{Device::Keyboard, Key::U}.WithInteraction("NoSuchThing").WithProcessor("Nope"));
    EXPECT_EQ(a.bindingCount(), 1);
    Press(Key::U, 1);
    EXPECT_EQ(rec.Take(), (V{"S:1", "P:1", "C:0"}));
}

}  // namespace
