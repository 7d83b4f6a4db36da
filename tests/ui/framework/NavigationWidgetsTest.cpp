// The closest-button presser, the fake scroller, the perspective canvas and camera, and stage tabs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/VoidEventChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI.h"
#include "support/TestWorld.h"
#include "ui/framework/UIDeckView.h"
#include "ui/framework/events/MenuScreenEvent.h"
#include "ui/framework/events/MenuSoundEventChannel.h"
#include "ui/framework/widgets/ClosestButtonPresser.h"
#include "ui/framework/widgets/FakeScroller.h"
#include "ui/framework/widgets/PerspectiveCanvas.h"
#include "ui/framework/widgets/UIStageSelectionTabs.h"

namespace Pellucor::Quarnvane::UI {
namespace {

// An engine button that shows whether a pointer is down on it.
struct ProbeButton : Engine::Button {
    using Engine::Selectable::isPointerDown;
};

// Gives each test its own world and records the menu sounds raised on the shared channel, which
// the scroller test counts. The widgets are driven the way their surroundings would drive them: by
// calling the pointer handlers, setting a field and running frames, raising a channel or invoking
// a button's click.
class NavigationWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        sounds =
            DVAssets::MenuSoundEventChannel()->OnEventRaised.Subscribe(this, &NavigationWidgets::OnSound);
    }
    void OnSound(MenuSoundID id, float) { played.push_back(id); }

    TestSupport::TestWorld world{{.tag = "qv-nav-widgets"}};
    std::vector<MenuSoundID> played;
    // As the last member it is destroyed first, before the vector that OnSound writes to.
    Subscription sounds;
};

TEST_F(NavigationWidgets, PresserPressesTheNearestButtonInRangeAndFollowsTheFinger) {
    // A 2000 x 400 area around the origin with buttons at x = -600, 0 and 600.
    auto* area = Engine::RectTransform::Create("Area");
    area->SetSizeDelta({2000, 400});
    auto* presser = area->gameObject()->AddComponent<ClosestButtonPresser>();
    // The order of the list gives the indices: 0 at -600, 1 at 0 and 2 at 600.
    for (float x : {-600.0f, 0.0f, 600.0f}) {
        auto* rect = Engine::RectTransform::Create("Button", area);
        rect->SetAnchoredPosition({x, 0});
        // The presser keeps plain Button pointers. Each one is created as a ProbeButton, which is
        // what makes the cast in Pressed valid.
        presser->buttons.push_back(rect->gameObject()->AddComponent<ProbeButton>());
    }
    Engine::PointerEventData touch;
    // Reuses one event and returns a reference to it, so each call overwrites the position of the
    // one before.
    auto At = [&](float x, float y) -> Engine::PointerEventData& {
        touch.position = {x, y};
        return touch;
    };
    auto Pressed = [&] {
        std::vector<bool> down;
        for (Engine::Button* b : presser->buttons)
            down.push_back(static_cast<ProbeButton*>(b)->isPointerDown());
        return down;
    };

    // The middle button is 250 away and the left one 350.
    presser->OnPointerDown(At(-250, 0));  // nearer the middle button
    EXPECT_EQ(presser->chosenButtonIndex(), 1);
    EXPECT_EQ(Pressed(), (std::vector<bool>{false, true, false}));
    // Now the right button is 150 away and the middle one 450, so the press moves over and the
    // middle button is released.
    presser->OnPointerMove(At(450, 0));
    EXPECT_EQ(Pressed(), (std::vector<bool>{false, false, true}));
    presser->OnPointerUp(At(450, 0));
    EXPECT_EQ(presser->chosenButtonIndex(), -1);
    EXPECT_EQ(Pressed(), (std::vector<bool>{false, false, false}));

    // Farther than 800 units from every enabled button: nothing, until the finger moves in range.
    presser->buttons[1]->SetEnabled(false);
    // The nearest enabled buttons are at x = -600 and 600, and the square root of 600² + 900² is
    // about 1082, beyond 800.
    presser->OnPointerDown(At(0, 900));
    EXPECT_EQ(presser->chosenButtonIndex(), -1);
    // The disabled middle button is only 100 away but is passed over. The left one at 500 beats
    // the right one at 700.
    presser->OnPointerMove(At(-100, 0));
    EXPECT_EQ(presser->chosenButtonIndex(), 0);
    // Leaving the area releases the button just as lifting the finger does.
    presser->OnPointerExit(At(-100, 0));
    EXPECT_EQ(Pressed(), (std::vector<bool>{false, false, false}));
}

TEST_F(NavigationWidgets, FakeScrollerMovesByTheFractionAndClicksAtMostEveryTenthOfASecond) {
    auto* strip = Engine::RectTransform::Create("Strip");
    auto* scroller = strip->gameObject()->AddComponent<FakeScroller>();
    scroller->itemSize = {0, 100};
    scroller->startPosition = {10, 0};
    auto Step = [&](float t, int frames = 1) {
        scroller->t = t;
        world.runtime->RunFrames(frames);
    };
    Step(2.9f, 10);
    // Only the fraction of t moves the strip: 0.9 x 100 = 90. Whole items show up as clicks
    // instead.
    EXPECT_NEAR(strip->anchoredPosition().y, 90.0f, 1e-3f);
    played.clear();
    // Going from 2.9 to 3.05 passes 3, hence one click. The 10 frames of a step last about 0.17 s,
    // longer than the pause between clicks, so the limit has run out before the next step.
    Step(3.05f, 10);
    EXPECT_EQ(played.size(), 1u);
    EXPECT_EQ(played.front(), MenuSoundID::SOFT_CLICK);
    // Three items passed within a tenth of a second: one click.
    played.clear();
    // One frame for each value, 0.05 s in all, so the passes of 4, 5 and 6 fall within one pause.
    for (float t : {4.2f, 5.5f, 6.1f}) Step(t);
    EXPECT_EQ(played.size(), 1u);
    // Backwards the strip moves the other way; muted it stays silent.
    played.clear();
    scroller->isMuted = true;
    Step(-0.25f, 10);
    // The fraction keeps its sign: -0.25 gives -25, where rounding down to a whole item would have
    // given 75.
    EXPECT_NEAR(strip->anchoredPosition().y, -25.0f, 1e-3f);
    EXPECT_TRUE(played.empty());
}

TEST_F(NavigationWidgets, PerspectiveCanvasAndCameraFollowTheScreen) {
    auto* camObject = Engine::GameObject::Create("PerspectiveCam");
    auto* camera = camObject->AddComponent<Engine::Camera>();
    // Created inactive so that the camera is assigned before the component first becomes active
    // and switches it off.
    auto* camSwitch = Engine::GameObject::CreateInactive("CamSwitch");
    camSwitch->AddComponent<PerspectiveUICam>()->perspectiveCam = camera;
    camSwitch->SetActive(true);
    auto* canvasObject = Engine::GameObject::Create("Perspective");
    canvasObject->AddComponent<PerspectiveCanvas>();
    // The canvas object is off before any screen is raised, yet the Garage case turns it on, so it
    // must go on hearing the channel while inactive.
    EXPECT_FALSE(canvasObject->activeSelf());
    EXPECT_FALSE(camObject->activeSelf());

    struct Case {
        MenuScreen screen;
        bool canvas, camera;
    };
    // Garage turns both on and CarSelection only the canvas, so the two follow separate rules.
    // StageSelect in between turns both off, so the last case starts from hidden.
    for (const Case& c : {Case{MenuScreen::Garage, true, true}, Case{MenuScreen::StageSelect, false, false},
                          Case{MenuScreen::CarSelection, true, false}}) {
        SCOPED_TRACE(Engine::EnumToString(c.screen));
        DVAssets::MenuScreenVisibilityChannel()->RaiseEvent(c.screen);
        EXPECT_EQ(canvasObject->activeSelf(), c.canvas);
        EXPECT_EQ(camObject->activeSelf(), c.camera);
    }
    // CarSelection left the canvas on, so this shows that a loaded track hides it.
    DVAssets::TrackLoadedChannel()->RaiseEvent();
    EXPECT_FALSE(canvasObject->activeSelf());
}

TEST_F(NavigationWidgets, StageTabsAreRebuiltFromTitlesAndSelectOne) {
    auto* tabs = Engine::GameObject::Create("Tabs")->AddComponent<UIStageSelectionTabs>();
    // Each tab needs a button, a deck and a text. The deck's states are its children, found by
    // name, so they must be called active and inactive.
    tabs->tabTemplate = [](Engine::Transform* parent) {
        auto* tab = Engine::GameObject::CreateInactive("Tab", parent);
        tab->AddComponent<Engine::Button>();
        auto* deck = Engine::GameObject::Create("Deck", tab->transform())->AddComponent<UIDeckView>();
        Engine::GameObject::Create("active", deck->transform());
        Engine::GameObject::Create("inactive", deck->transform());
        Engine::GameObject::Create("Title", tab->transform())->AddComponent<Engine::Text>();
        return tab;
    };
    std::vector<int> selected;
    tabs->onTabSelection = [&selected](int i) { selected.push_back(i); };

    tabs->Create({});
    EXPECT_TRUE(tabs->tabList().empty());
    // Even an empty list reports a selection of tab 0.
    EXPECT_EQ(selected, (std::vector<int>{0}));

    tabs->Create({"Zone 1", "Zone 2", "Zone 3"});
    ASSERT_EQ(tabs->tabList().size(), 3u);
    EXPECT_EQ(tabs->tabList()[2].text->text(), "Zone 3");
    tabs->tabList()[1].button->onClick.Invoke();
    // The second Create selects tab 0 again, and the click on the middle tab adds the 1.
    EXPECT_EQ(selected, (std::vector<int>{0, 0, 1}));
    std::vector<std::string> states;
    for (const auto& tab : tabs->tabList()) states.push_back(tab.deck->state());
    // Selecting tab 1 also puts tab 0, chosen by Create, back to inactive.
    EXPECT_EQ(states, (std::vector<std::string>{"inactive", "active", "inactive"}));
}

}  // namespace
}  // namespace Pellucor::Quarnvane::UI
