/*
 * Drives the immediate-mode GUI without a window: each test puts its drawing code into a probe's
 * OnGUI, steps the runtime and reads the widget records and statistics that the frame left behind.
 * Input is handed over between steps, as clicks queued by label, pointer states, text or engine
 * input events, and takes effect in the frames that follow. A widget has to be drawn once before a
 * test can look up its rectangle or click it. A click takes a press and a release in separate
 * frames, so the tests step several times before they check its effect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Gui.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Debug.h"

using namespace Engine;

namespace {

// A component whose OnGUI runs the test's drawing code.
class GuiProbe : public Behaviour {
public:
    // May be empty, in which case OnGUI draws nothing. The tests' lambdas capture locals by
    // reference, so no frame may be stepped once those locals are gone.
    std::function<void()> draw;
    void OnGUI() override {
        if (draw) draw();
    }
};

// The runtime is a member, so it exists before SetUp creates the probe in it. An empty log sink
// silences the messages that some tests provoke, and TearDown puts the standard error sink back
// for later tests.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetSink({});
        probe = GameObject::Create("Probe")->AddComponent<GuiProbe>();
    }
    void TearDown() override { Debug::SetSink(Debug::StderrSink()); }

    ImmediateGui& gui() { return ImmediateGui::Get(); }
    // Finds a widget by its label. A missing one fails the test but returns an empty static
    // record, so the caller can read on without a null pointer.
    const GuiWidgetRecord& Widget(const std::string& label) {
        const GuiWidgetRecord* w = gui().FindWidget(label);
        EXPECT_NE(w, nullptr) << label;
        static GuiWidgetRecord none;
        return w ? *w : none;
    }

    Runtime rt;
    GuiProbe* probe = nullptr;
};

TEST_F(GuiTest, FramesBracketOnGuiAndCountWhatWasDrawn) {
    bool insideFrame = false;
    probe->draw = [&] {
        Gui::BeginArea({10, 20, 300, 200});
        // Read after BeginArea because in the very first frame the GUI system may come into being
        // only with the first call to it.
        insideFrame = ImmediateGui::Get().inFrame();
        Gui::Label("Lap 2 of 3");
        Gui::Button("Restart");
        Gui::EndArea();
    };
    rt.StepFrame();
    EXPECT_TRUE(insideFrame);
    EXPECT_FALSE(gui().inFrame()) << "the frame ends with the engine frame";
    const GuiFrameStats& s = gui().lastFrameStats();
    EXPECT_EQ(s.frame, 1u);
    EXPECT_EQ(s.windows, 1);
    EXPECT_EQ(s.widgets, 3);  // the area, the label and the button
    EXPECT_GE(s.drawLists, 1);
    EXPECT_GT(s.vertices, 0);
    EXPECT_EQ(s.unbalancedScopes, 0);
    // The area's rectangle is relative to the screen, its widgets start at its corner.
    EXPECT_FLOAT_EQ(Widget("Lap 2 of 3").rect.x, 10.0f);
    EXPECT_FLOAT_EQ(Widget("Lap 2 of 3").rect.y, 20.0f);

    // Once the system exists, its frame is open before the first OnGUI.
    probe->draw = [&] { insideFrame = ImmediateGui::Get().inFrame(); };
    // Reset so that a true value can come only from the second frame.
    insideFrame = false;
    rt.StepFrame();
    EXPECT_TRUE(insideFrame);
    EXPECT_EQ(gui().lastFrameStats().frame, 2u);
    // The counts belong to one frame and do not add up: an OnGUI that draws nothing brings them
    // back to zero.
    EXPECT_EQ(gui().lastFrameStats().widgets, 0);
    EXPECT_EQ(gui().lastFrameStats().drawLists, 0);
}

TEST_F(GuiTest, HeadlessClickRunsTheButtonsHandlerOnce) {
    int clicks = 0;
    probe->draw = [&] {
        Gui::Label("Menu");
        if (Gui::Button("OK")) ++clicks;
        Gui::Button("Cancel");
    };
    // Lays the buttons out once, so that QueueClick has a rectangle to aim at.
    rt.StepFrame();
    EXPECT_FALSE(gui().QueueClick("Missing"));
    ASSERT_TRUE(gui().QueueClick("OK"));
    rt.StepFrame();
    EXPECT_EQ(clicks, 0) << "a press alone does not click";
    rt.StepFrame();
    EXPECT_EQ(clicks, 1) << "the release over the button clicks";
    // Further frames show that the finished click is not reported again.
    rt.RunFrames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(gui().inputPending());
}

TEST_F(GuiTest, PressesThatLeaveOrDragDoNotClick) {
    struct Case {
        const char* name;
        // Compared with the squared distance of the drag: moving 0.2 gives 0.04, which is beyond
        // 0.01 and cancels, but stays within 0.05. A negative value turns this check off, and then
        // only where the pointer is released matters.
        float cancelDragSquared;
        Vector2 move;  // pointer motion while held, in one frame
        bool clicks;
    };
    const Case cases[] = {
        {"still press", 0.01f, {0, 0}, true},
        {"small drag without cancelling", -1.0f, {0.2f, 0}, true},
        {"drag past the threshold", 0.01f, {0.2f, 0}, false},
        {"drag within the threshold", 0.05f, {0.2f, 0}, true},
        {"released off the button", -1.0f, {0, 400}, false},
    };
    for (const Case& c : cases) {
        int clicks = 0;
        GuiButtonResult last;
        GuiButtonOptions options;
        options.cancelDragSquared = c.cancelDragSquared;
        probe->draw = [&] {
            last = Gui::ButtonEx("Press me", options);
            if (last.clicked) ++clicks;
        };
        rt.StepFrame();
        // The centre is copied before the next frame, since the records are made anew as widgets
        // are drawn.
        const Vector2 at = Widget("Press me").rect.center();
        gui().FeedPointer(at, true);
        rt.StepFrame();
        EXPECT_TRUE(last.held && last.pressedThisFrame) << c.name;
        gui().FeedPointer(at + c.move, true);
        rt.StepFrame();
        gui().FeedPointer(at + c.move, false);
        // The release is seen in these frames, and the pointer is up again before the next case
        // begins.
        rt.RunFrames(2);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.name;
    }
}

TEST_F(GuiTest, RowsPlaceWidgetsSideBySideAndStylesPadGroups) {
    GuiStyle padded;
    // The first two values pad horizontally and the last two vertically, which is why the inner
    // button starts at (10, 6).
    padded.padding = {10, 10, 6, 6};
    padded.normal.fill = Color(0, 0, 0, 1);
    probe->draw = [] {
        Gui::BeginHorizontal();
        Gui::Button("A");
        Gui::Button("B");
        Gui::EndHorizontal();
        Gui::Button("C");
    };
    rt.StepFrame();
    const Rect a = Widget("A").rect, b = Widget("B").rect, c = Widget("C").rect;
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_GT(b.x, a.xMax());
    EXPECT_GT(c.y, a.yMax());
    EXPECT_FLOAT_EQ(c.x, a.x);

    probe->draw = [&] {
        // The style is passed by pointer, so it has to outlive every frame that runs this lambda.
        Gui::BeginVertical(&padded);
        Gui::Button("Inside");
        Gui::EndVertical();
        Gui::Button("After");
    };
    rt.StepFrame();
    const Rect inside = Widget("Inside").rect, after = Widget("After").rect;
    EXPECT_FLOAT_EQ(inside.x, 10.0f);
    EXPECT_FLOAT_EQ(inside.y, 6.0f);
    EXPECT_GE(after.y, inside.yMax() + 6.0f) << "the group's bottom padding comes before the next widget";
}

TEST_F(GuiTest, TogglesFoldoutsAndTextFieldsTakeInput) {
    bool flag = false, open = false;
    std::string text = "ab";
    probe->draw = [&] {
        // The GUI keeps no value for these widgets: each takes the current one and returns the new
        // one, and the caller must store it for the next frame.
        flag = Gui::Toggle("Practice", flag);
        open = Gui::Foldout("Details", open);
        text = Gui::TextField("Name", text, {.width = 200});
    };
    rt.StepFrame();
    ASSERT_TRUE(gui().QueueClick("Practice"));
    rt.RunFrames(3);
    EXPECT_TRUE(flag);
    ASSERT_TRUE(gui().QueueClick("Details"));
    rt.RunFrames(3);
    EXPECT_TRUE(open);

    ASSERT_TRUE(gui().QueueClick("Name"));
    rt.RunFrames(3);
    EXPECT_TRUE(gui().wantsTextInput());
    // The backspace removes the c just typed, and the last two bytes are one UTF-8 character: "ab"
    // becomes "abc", "ab", "abd" and then "abd" with an accented e.
    gui().FeedText("c\bd\xC3\xA9");
    // Typed text may be spread over several frames, so the test runs until the queue is empty,
    // with 20 as a limit against waiting forever.
    rt.RunUntil([&] { return !gui().inputPending(); }, 20);
    rt.RunFrames(2);
    EXPECT_EQ(text, "abd\xC3\xA9");
}

TEST_F(GuiTest, ScrollViewsClampAndShiftTheirContent) {
    Vector2 requested{0, 50};
    GuiScrollViewInfo info;
    Vector2 drawnAt;
    int rows = 20;
    probe->draw = [&] {
        Gui::BeginArea({0, 0, 200, 100});
        // Returns the position really used after clamping, which can differ from the one
        // requested.
        drawnAt = Gui::BeginScrollView(requested);
        for (int i = 0; i < rows; ++i) Gui::Label("Row " + std::to_string(i), {.height = 20});
        info = Gui::EndScrollView();
        Gui::EndArea();
    };
    // The rows come after BeginScrollView has returned, so the content size it clamps against can
    // only stem from an earlier frame. The second step is the one that counts.
    rt.RunFrames(2);
    EXPECT_EQ(drawnAt, (Vector2{0, 50}));
    EXPECT_FLOAT_EQ(info.visibleRect.height, 100.0f);
    EXPECT_GT(info.contentSize.y, 20.0f * 20);
    EXPECT_FLOAT_EQ(Widget("Row 0").rect.y, -50.0f) << "content moves up by the scroll position";
    EXPECT_FALSE(Widget("Row 0").visible);

    // Content smaller than the view: the position is clamped back to the top.
    rows = 2;
    // Two rows of 20 fit into the height of 100, so there is nothing to scroll and both axes go
    // back to 0.
    requested = {30, 80};
    rt.RunFrames(2);
    EXPECT_EQ(drawnAt, (Vector2{0, 0}));
}

TEST_F(GuiTest, LeftOpenScopesAreClosedAndStrayEndsIgnored) {
    probe->draw = [] {
        Gui::EndHorizontal();  // no Begin: logged and ignored
        Gui::BeginArea({0, 0, 100, 100});
        Gui::BeginHorizontal();
        Gui::Label("x");
        Gui::EndArea();  // closes the row first
        // Neither this group nor the id below is closed, so that is left to the end of the frame.
        Gui::BeginVertical();
        Gui::PushId(3);
    };
    rt.StepFrame();
    EXPECT_EQ(gui().lastFrameStats().unbalancedScopes, 3);
    rt.StepFrame();
    // The second frame is counted normally, so the unbalanced first one did not leave the GUI
    // stuck inside a frame.
    EXPECT_EQ(gui().lastFrameStats().frame, 2u);
}

TEST_F(GuiTest, EngineInputAndTheMatrixMapOntoGuiCoordinates) {
    InputSystem& input = InputSystem::Get();
    gui().SetScreenSize({1280, 720});
    Screen::SetResolution(640, 360);  // half the GUI's size in each direction
    int clicks = 0;
    GuiPointer pointer;
    probe->draw = [&] {
        // A local x becomes 100 + x / 2, so the 100-wide button at local 0 is recorded at 100 with
        // a width of 50.
        Gui::SetMatrix(GuiMatrix::TranslateScale({100, 0}, {0.5f, 0.5f}));
        Gui::BeginArea({0, 0, 400, 400});
        if (Gui::Button("Go", {.width = 100, .height = 40})) ++clicks;
        Gui::EndArea();
        // Read while the matrix is still set, so the position comes back in local units: a GUI x
        // of 125 gives (125 - 100) * 2 = 50, the middle of the button.
        pointer = Gui::Pointer();
    };
    rt.StepFrame();
    const Rect go = Widget("Go").rect;
    EXPECT_FLOAT_EQ(go.x, 100.0f);
    EXPECT_FLOAT_EQ(go.width, 50.0f);
    // GUI (x, y) from the top is screen (x / 2, 360 - y / 2) from the bottom.
    const Vector2 c = go.center();
    const Vector2 screen{c.x / 2, 360 - c.y / 2};
    // The move is queued ahead of the press, so that the press lands on the button.
    input.QueueMouseMove(screen);
    input.QueueMouseButton(PointerControl::LeftButton, true);
    rt.StepFrame();
    EXPECT_NEAR(pointer.position.x, (c.x - 100) * 2, 0.01f);
    EXPECT_NEAR(pointer.position.y, c.y * 2, 0.01f);
    EXPECT_TRUE(pointer.pressed);
    input.QueueMouseButton(PointerControl::LeftButton, false);
    rt.RunFrames(2);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
