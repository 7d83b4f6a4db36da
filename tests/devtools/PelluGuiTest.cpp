/*
 * Tests GUI helpers (buttons, scroll views, toggles, textures and a skin), the interactive ones by
 * drawing them from a probe component and feeding pointer input between frames. A test puts its
 * GUI code into the probe's draw function, steps frames so that OnGUI runs it, and then reads
 * captured locals or the widgets recorded in the last frame. Input fed before a step is seen by
 * that step, so the order of feed, step and check matters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DevGuiTestSupport.h"
#include "devtools/PelluGui.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Gui.h"

using Engine::Vector2;
using Pellucor::Gui::PelluGui;

namespace {

// Runs whatever the test stores in draw. Those functions may capture the test's locals by
// reference, so no frame may be stepped after the test body has returned.
class GuiProbe : public Engine::Behaviour {
public:
    std::function<void()> draw;
    void OnGUI() override {
        if (draw) draw();
    }
};

class PelluGuiTest : public DevGuiTests::DevGuiFixture {
protected:
    PelluGuiTest() { probe = Engine::GameObject::Create("Probe")->AddComponent<GuiProbe>(); }
    Vector2 CentreOf(const std::string& label) {
        // Looks in the last drawn frame, so step one first. A missing label is recorded as a
        // failure and yields the zero vector, as a fatal assertion cannot be used in a function
        // that returns a value.
        const Engine::GuiWidgetRecord* w = gui().FindWidget(label);
        EXPECT_NE(w, nullptr) << label;
        return w ? w->rect.center() : Vector2{};
    }
    GuiProbe* probe = nullptr;
};

TEST_F(PelluGuiTest, ButtonsClickOnReleaseAndCancelOnDrag) {
    int clicks = 0;
    PelluGui::ButtonState::State state{};
    probe->draw = [&] {
        if (PelluGui::Button("Spawn car")) ++clicks;
        state = PelluGui::GetButtonState("Spawn car");
    };
    rt.StepFrame();
    const Vector2 at = CentreOf("Spawn car");

    // Press and release without moving: one click, on the release.
    gui().FeedPointer(at, true);
    rt.StepFrame();
    EXPECT_EQ(state, PelluGui::ButtonState::State::Pressed);
    gui().FeedPointer(at, false);
    rt.StepFrame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(state, PelluGui::ButtonState::State::Default);
    // Further frames without input must not report the same click again.
    rt.RunFrames(2);
    EXPECT_EQ(clicks, 1);

    // A 0.2-unit move in one frame (squared 0.04 > 0.01) turns the press into a drag.
    gui().FeedPointer(at, true);
    rt.StepFrame();
    gui().FeedPointer(at + Vector2{0.2f, 0}, true);
    rt.StepFrame();
    EXPECT_EQ(state, PelluGui::ButtonState::State::Default);
    gui().FeedPointer(at + Vector2{0.2f, 0}, false);
    rt.RunFrames(2);
    EXPECT_EQ(clicks, 1);

    // Moving off the button while pressed resets its state.
    gui().FeedPointer(at, true);
    rt.StepFrame();
    gui().FeedPointerMove({at.x, at.y + 300});
    rt.StepFrame();
    EXPECT_EQ(state, PelluGui::ButtonState::State::Default);
    gui().FeedPointer({at.x, at.y + 300}, false);
    rt.RunFrames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PelluGuiTest, LongLabelsAreCutToThirtyCharacters) {
    // 26 letters and 5 digits make 31 characters, so just the final 4 is dropped.
    EXPECT_EQ(PelluGui::CutLabel("abcdefghijklmnopqrstuvwxyz01234"), "abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ(PelluGui::CutLabel("short"), "short");
    // Characters, not bytes: thirty "é" stay whole.
    std::string accents;
    for (int i = 0; i < 31; ++i) accents += "\xC3\xA9";
    // 31 accented letters are 62 bytes; thirty of them, at two bytes each, leave 60.
    EXPECT_EQ(PelluGui::CutLabel(accents).size(), 60u);
    probe->draw = [] { PelluGui::Button("abcdefghijklmnopqrstuvwxyz01234"); };
    rt.StepFrame();
    EXPECT_NE(gui().FindWidget("abcdefghijklmnopqrstuvwxyz0123"), nullptr);
}

TEST_F(PelluGuiTest, ScrollViewsStayWithinSmallContent) {
    PelluGui::ScrollViewState state;
    // Starts scrolled and moving on purpose: one line is shorter than the 200-unit area, so there
    // is nothing to scroll and both values must fall back to zero.
    state.position = {0, 40};
    state.velocity = {0, 300};
    probe->draw = [&] {
        Engine::Gui::BeginArea({0, 0, 200, 200});
        // The returned state is stored at both ends of the view, which is how position and
        // velocity last from one frame to the next.
        state = PelluGui::BeginScrollView(state);
        PelluGui::Label("Only line");
        state = PelluGui::EndScrollView(state);
        Engine::Gui::EndArea();
    };
    rt.RunFrames(3);
    EXPECT_EQ(state.position, Vector2{});
    EXPECT_EQ(state.velocity, Vector2{});
}

TEST_F(PelluGuiTest, ReleasedDragKeepsScrollingAndSlowsToAStop) {
    PelluGui::ScrollViewState state;
    probe->draw = [&] {
        Engine::Gui::BeginArea({0, 0, 200, 100});
        state = PelluGui::BeginScrollView(state);
        Engine::Gui::Label("Top", {.height = 3000});
        state = PelluGui::EndScrollView(state);
        Engine::Gui::EndArea();
    };
    rt.StepFrame();
    // Drag upwards 5 units a frame: 500 units a second at 60 frames a second.
    Vector2 p{100, 90};
    gui().FeedPointer(p, true);
    rt.StepFrame();
    // Three moves of 5 units upwards scroll the view by 15; the press itself moves nothing.
    for (int i = 0; i < 3; ++i) {
        p.y -= 5;
        gui().FeedPointer(p, true);
        rt.StepFrame();
    }
    EXPECT_FLOAT_EQ(state.position.y, 15.0f);
    EXPECT_FLOAT_EQ(state.velocity.y, 500.0f);
    gui().FeedPointer(p, false);
    rt.StepFrame();
    EXPECT_TRUE(state.hasLetGo);

    float lastY = state.position.y, lastSpeed = state.velocity.y;
    int frames = 0;
    // Runs until the speed is exactly 0; the cap of 1000 only keeps a view that does not stop from
    // hanging the test. The position must still grow in the last frame, the one in which the speed
    // reaches 0.
    while (state.velocity.y != 0.0f && frames < 1000) {
        rt.StepFrame();
        ++frames;
        EXPECT_GT(state.position.y, lastY);
        EXPECT_LT(state.velocity.y, lastSpeed);
        lastY = state.position.y;
        lastSpeed = state.velocity.y;
    }
    // About 5.6% of the speed goes per frame at 60 frames a second, until the squared speed is
    // at most the threshold.
    EXPECT_GT(frames, 100);
    // From 500, that loss leaves about 1.6 after 100 frames and 0.005 after 200, which brackets
    // the expected stop.
    EXPECT_LT(frames, 200);
    EXPECT_GT(lastY, 100.0f);
    rt.RunFrames(5);
    EXPECT_EQ(state.position.y, lastY);
}

TEST_F(PelluGuiTest, TogglesShowTheirLabelTwiceAndFlip) {
    bool on = false;
    probe->draw = [&] { PelluGui::Toggle("Ghost car", &on); };
    rt.StepFrame();
    int shown = 0;
    for (const Engine::GuiWidgetRecord& w : gui().lastFrameWidgets()) shown += w.label == "Ghost car";
    EXPECT_EQ(shown, 2);
    ASSERT_TRUE(Click("Ghost car"));
    EXPECT_TRUE(on);
}

TEST_F(PelluGuiTest, TexturesAndTheSkin) {
    auto plain = PelluGui::CreateTexture({1, 0, 0, 1});
    EXPECT_EQ(plain->width(), 4);
    EXPECT_EQ(plain->height(), 4);
    EXPECT_FALSE(plain->mipChain());
    EXPECT_EQ(plain->GetPixel32(3, 3), (Engine::Color32{255, 0, 0, 255}));

    const Engine::Color border{0, 0, 0, 1}, inside{0.2f, 0.2f, 0.2f, 1};
    // A border of 2 on a 6 by 5 texture leaves 6 - 4 = 2 by 5 - 4 = 1 inner pixels: columns 2 and
    // 3 of row 2.
    auto framed = PelluGui::CreateTextureWithBorder(6, 5, 2, border, inside);
    const char* expected[] = {"BBBBBB", "BBBBBB", "BB..BB", "BBBBBB", "BBBBBB"};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(framed->GetPixel(x, y) == border ? 'B' : '.', expected[y][x]) << x << "," << y;

    Engine::GuiTheme skin;
    EXPECT_EQ(&PelluGui::GeneratePelluSkin(skin), &skin);
    ASSERT_TRUE(skin.button.normal.background && skin.button.hover.background);
    auto pixel = [](const Engine::TexturePtr& t) {
        return static_cast<Engine::Texture2D&>(*t).GetPixel32(0, 0);
    };
    EXPECT_EQ(pixel(skin.button.normal.background), (Engine::Color32{0, 0, 0, 255}));
    EXPECT_EQ(pixel(skin.button.active.background), (Engine::Color32{128, 128, 128, 255}));
    // Compares pointers: the styles share one texture object rather than holding equal copies.
    EXPECT_EQ(skin.button.normal.background, skin.verticalScrollbar.active.background);
    EXPECT_EQ(skin.button.hover.background, skin.horizontalScrollbarThumb.normal.background);
    EXPECT_FALSE(skin.label.normal.background);
}

}  // namespace
