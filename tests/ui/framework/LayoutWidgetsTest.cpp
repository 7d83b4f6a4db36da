// Edge panels past the safe area, the garage drag control and the page indicator.
#include <gtest/gtest.h>

#include "core/variables/VectorVariable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "platform/DebugGraphOverlay.h"
#include "support/TestWorld.h"
#include "ui/framework/MenuManager.h"
#include "ui/framework/layout/EdgeLayout.h"
#include "ui/framework/layout/SafeArea.h"
#include "ui/framework/layout/TutorialFadeoutScaler.h"
#include "ui/framework/layout/UIDragController.h"
#include "ui/framework/layout/UIPageIndicator.h"
#include "ui/framework/widgets/FrameTimingGraph.h"

namespace Pellucor::Quarnvane::UI {
namespace {

// Builds small UI trees, runs frames in a test world and reads back the rects, velocities and
// scales the widgets produce. The fixture is made anew for each test, so objects do not carry
// over. The screen's safe area and the debug overlay are reached through static calls and are not
// part of the fixture, so the tests that use them put them back at their end.
class LayoutWidgets : public ::testing::Test {
protected:
    TestSupport::TestWorld world{{.tag = "qv-layout-widgets"}};
};

TEST_F(LayoutWidgets, EdgePanelsReachPastTheSafeAreaOnTheChosenSides) {
    // A phone with a notch at the top and a home bar at the bottom: margins 63 below, 132 above.
    Engine::Screen::SetResolution(1080, 2340);
    // The rect is x, y, width and height, measured from the bottom: 63 + 2145 = 2208, which leaves
    // 2340 - 2208 = 132 at the top.
    Engine::Screen::SetSafeArea({0, 63, 1080, 2145});
    auto* root = Engine::RectTransform::Create("Canvas");
    root->gameObject()->AddComponent<Engine::Canvas>();
    auto* scaler = root->gameObject()->AddComponent<SafeAreaCanvasScaler>();
    scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = Engine::CanvasScaler::ScreenMatchMode::Expand;
    // Expand takes the smaller of 1080/1080 and 2340/1920, so the scale is 1 and the pixel margins
    // can be compared with canvas offsets directly.
    scaler->referenceResolution = {1080, 1920};
    auto* safe = Engine::RectTransform::Create("Safe", root);
    safe->SetAnchors({0, 0}, {1, 1});
    safe->gameObject()->AddComponent<SafeArea>()->screenCanvasScaler = scaler;
    auto* band = Engine::RectTransform::Create("Band", safe);
    band->SetAnchors({0, 0}, {1, 1});
    // The insets of 5 show which sides are touched. Left and right keep theirs, while the
    // stretched sides replace it: the bottom becomes -63, not 5 - 63 = -58.
    band->SetOffsetMin({5, 5});
    band->SetOffsetMax({-5, -5});
    auto* stretch = band->gameObject()->AddComponent<StretchToEdge>();
    stretch->stretchToTop = stretch->stretchToBottom = true;
    auto* bar = Engine::RectTransform::Create("BottomBar", safe);
    bar->SetSizeDelta({200, 90});
    bar->gameObject()->AddComponent<MoveToEdge>();
    world.runtime->RunFrames(3);

    EXPECT_EQ(band->offsetMin(), (Engine::Vector2{5, -63}));
    EXPECT_EQ(band->offsetMax(), (Engine::Vector2{-5, 132}));
    // The edge is left at its default, which puts the bar at the bottom. Its centre lies half its
    // height above the screen edge, so y = -63 + 45 = -18.
    EXPECT_FLOAT_EQ(bar->anchoredPosition().y, -63 + 45);  // on the screen edge, below the safe area
    EXPECT_FLOAT_EQ(bar->rect().height, 90);

    bar->GetComponent<MoveToEdge>()->edge = Engine::RectTransform::Edge::Left;
    world.runtime->RunFrames(1);
    EXPECT_GE(world.log.CountContaining("Implement me, please!"), 1);
    Engine::Screen::ClearSafeArea();
}

TEST_F(LayoutWidgets, DragControlFollowsTheFingerAndCoastsAfterTheRelease) {
    VectorVariable rotation;
    auto* drag = Engine::GameObject::Create("Drag")->AddComponent<UIDragController>();
    drag->control = &rotation;
    Engine::PointerEventData data;
    data.delta = {30, -4};

    drag->OnBeginDrag(data);
    drag->OnDrag(data);
    // The drag's delta goes to x and y, and z is 1 while the finger is down. Without kept velocity
    // the release sets all three to zero.
    EXPECT_EQ(rotation.value, (Engine::Vector3{30, -4, 1}));
    drag->OnEndDrag(data);
    EXPECT_EQ(rotation.value, (Engine::Vector3{0, 0, 0}));
    EXPECT_FALSE(drag->isDown());

    drag->keepVelocityOnRelease = true;
    drag->OnBeginDrag(data);
    drag->OnEndDrag(data);
    // Each axis has its own limit: 30 is cut to 12 and -4 to -1. Scaling the whole vector by 12/30
    // would have given -1.6 for y.
    EXPECT_EQ(drag->velocity(), (Engine::Vector2{12, -1}));  // clamped to the maximum
    world.runtime->RunFrames(6);                             // a tenth of a second
    // In 0.1 s x loses 1 and y loses 0.5, about 10 and 5 a second. At that rate the remaining 11
    // needs 1.1 s, so the 120 frames below, two seconds, bring both axes to a full stop.
    EXPECT_NEAR(drag->velocity().x, 11.0f, 1e-3f);
    EXPECT_NEAR(drag->velocity().y, -0.5f, 1e-3f);
    world.runtime->RunFrames(120);
    EXPECT_EQ(drag->velocity(), (Engine::Vector2{0, 0}));
    EXPECT_EQ(rotation.value, (Engine::Vector3{0, 0, 0}));

    // Disabled input ignores drags; disabling ends one in progress.
    drag->OnBeginDrag(data);
    drag->setDisableInput(true);
    EXPECT_FALSE(drag->isDown());
    drag->OnDrag(data);
    EXPECT_EQ(rotation.value, (Engine::Vector3{0, 0, 0}));
}

TEST_F(LayoutWidgets, PageIndicatorMarksAndScalesTheActivePage) {
    auto* row = Engine::RectTransform::Create("Pages");
    auto* marker = Engine::RectTransform::Create("Marker");
    auto* indicator = row->gameObject()->AddComponent<UIPageIndicator>();
    indicator->layoutGroup = row;
    indicator->marker = marker;
    indicator->markerOffset = {0, 10, 0};
    int built = 0;
    // The template places the pages itself, 40 apart, so they stand at x = 0, 40 and 80 in the
    // order they are built.
    indicator->pageTemplate = [&built](Engine::Transform* parent) {
        auto* page = Engine::RectTransform::Create("Page", parent);
        page->SetAnchoredPosition({40.0f * static_cast<float>(built++), 0});
        return page;
    };
    indicator->SetNumPages(3);
    // An assertion that ends the test, because the lines below index the third page.
    ASSERT_EQ(indicator->pages().size(), 3u);
    // Page 0 is made active first so that the next call has a page to scale back from 1.2 to 1.
    indicator->SetActivePage(0);
    indicator->SetActivePage(2);
    EXPECT_FLOAT_EQ(indicator->pages()[2]->localScale().x, 1.2f);
    EXPECT_FLOAT_EQ(indicator->pages()[0]->localScale().x, 1.0f);
    // The marker takes the page's position plus the offset: 80 + 0 and 0 + 10.
    EXPECT_EQ(marker->anchoredPosition(), (Engine::Vector2{80, 10}));
    indicator->SetActivePage(3);  // past the last page: ignored
    EXPECT_EQ(indicator->activePage(), 2);
}

TEST_F(LayoutWidgets, TutorialFrameWaitsForItsTargetThenFramesIt) {
    Engine::Screen::SetResolution(1080, 1920);
    auto* root = Engine::RectTransform::Create("Canvas");
    root->gameObject()->AddComponent<Engine::Canvas>();
    root->gameObject()->AddComponent<SafeAreaCanvasScaler>();
    root->gameObject()->AddComponent<MenuManager>();
    auto* frame = Engine::RectTransform::Create("TutorialFrame", root);
    auto* image = frame->gameObject()->AddComponent<Engine::Image>();
    auto* fade = frame->gameObject()->AddComponent<TutorialFadeoutScaler>();
    // The target is looked up by name and no such object exists yet. Until one does, the frame's
    // image and the side piece stay hidden.
    fade->targetObjectName = "PlayButton";
    fade->extraSize = {20, 10};
    fade->leftFadeout = Engine::RectTransform::Create("Left", root);
    world.runtime->RunFrames(3);
    EXPECT_EQ(fade->target(), nullptr);
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(fade->leftFadeout->gameObject()->activeSelf());

    auto* button = Engine::RectTransform::Create("PlayButton", root);
    button->SetSizeDelta({300, 120});
    button->SetAnchoredPosition({100, -200});
    // One frame is enough to find the new button, take its size and position, and show the frame
    // again.
    world.runtime->RunFrames(1);
    EXPECT_EQ(fade->target(), button);
    EXPECT_TRUE(image->enabled());
    EXPECT_TRUE(fade->leftFadeout->gameObject()->activeSelf());
    // The extra size is added once to the whole, not on each side: 300 + 20 = 320 and 120 + 10 =
    // 130.
    EXPECT_FLOAT_EQ(frame->rect().width, 320);
    EXPECT_FLOAT_EQ(frame->rect().height, 130);
    EXPECT_FLOAT_EQ(frame->position().x, button->position().x);
    EXPECT_FLOAT_EQ(frame->position().y, button->position().y);
}

TEST_F(LayoutWidgets, FrameTimingGraphHasOneInstanceAcrossTogglesAndGraphsTheFrameTime) {
    Platform::DebugGraphOverlay& overlay = Platform::DebugGraphOverlay::Instance();
    // Clears whatever earlier use left in the shared overlay, since the number of values is
    // checked below.
    overlay.Reset();
    FrameTimingGraph::Toggle();
    FrameTimingGraph* graph = FrameTimingGraph::instance();
    ASSERT_NE(graph, nullptr);
    FrameTimingGraph::Enable();  // already on: the same one
    EXPECT_EQ(FrameTimingGraph::instance(), graph);
    EXPECT_TRUE(overlay.drawing());
    world.runtime->RunFrames(3);
    const auto* line = overlay.graph("frameTimeGraph");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->label, "frameTime");
    EXPECT_FLOAT_EQ(line->max, 0.04f);
    // Each frame adds one value, the frame's length in seconds: 1/60 is about 0.017, below the
    // graph's maximum of 0.04.
    EXPECT_EQ(line->values.size(), 3u);
    EXPECT_NEAR(line->values.back(), 1.0f / 60.0f, 1e-3f);
    EXPECT_EQ(overlay.persistentLogs().count("frameTimeLog"), 1u);

    FrameTimingGraph::Toggle();
    EXPECT_EQ(FrameTimingGraph::instance(), nullptr);
    // The instance pointer is cleared at once, but the object lives until this frame ends and may
    // still add a value. The count is therefore taken after it.
    world.runtime->RunFrames(1);  // destroyed at the end of this frame
    const std::size_t kept = overlay.graph("frameTimeGraph")->values.size();
    world.runtime->RunFrames(2);
    EXPECT_EQ(overlay.graph("frameTimeGraph")->values.size(), kept) << "gone: no more values";
    overlay.Reset();
}

}  // namespace
}  // namespace Pellucor::Quarnvane::UI
