// Screen navigation through the menu manager and the garage door, on the shipped channels.
#include <gtest/gtest.h>

#include <vector>

#include "core/events/VoidEventChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "hub/assets/Events/UI.h"
#include "support/TestWorld.h"
#include "ui/framework/GarageDoor.h"
#include "ui/framework/MenuManager.h"
#include "ui/framework/MenuVisibility.h"
#include "ui/framework/events/MenuScreenEvent.h"
#include "ui/framework/events/MenuSoundEventChannel.h"

namespace Pellucor::Quarnvane::UI {
namespace {

using S = MenuScreen;

// Drives screen changes through the manager and through the garage door, then checks the active
// panels, the current screen and the sounds raised. ChangeScreen shows or hides the panels found
// under the canvas; the door may first spend frames closing and hands over the screen once it is
// shut. Tests therefore put their panels and door on the inactive canvas first and call Start
// afterwards. The manager's hooks are static and capture the fixture, so they are set before each
// test and cleared after it.
class Navigation : public ::testing::Test {
protected:
    void SetUp() override {
        MenuManager::hooks = {};
        MenuManager::hooks.fetchRemoteEconomy = [this] { ++fetches; };
        MenuManager::hooks.reportScreen = [this](S s) { reported.push_back(s); };
        MenuManager::hooks.timeScale = [] { return 1.2f; };
        canvas = Engine::GameObject::CreateInactive("MenuCanvas");
        sounds = DVAssets::MenuSoundEventChannel()->OnEventRaised.Subscribe(this, &Navigation::OnSound);
    }
    void TearDown() override { MenuManager::hooks = {}; }
    void OnSound(MenuSoundID id, float) { played.push_back(id); }

    // The panel is shown on its own screen and on the ones in also. Both are set while the canvas
    // is inactive, so they are in place before the manager first looks at the panel.
    MenuVisibility* Panel(const char* name, S screen, std::vector<S> also = {}) {
        auto* object = Engine::GameObject::Create(name, canvas->transform());
        auto* panel = object->AddComponent<MenuVisibility>();
        panel->menuScreen = screen;
        panel->alsoShownAtScreen = std::move(also);
        return panel;
    }
    // The manager is added last and the canvas switched on after it, so the panels already exist
    // when it builds its list.
    MenuManager* Start() {
        manager = canvas->AddComponent<MenuManager>();
        canvas->SetActive(true);
        return manager;
    }

    TestSupport::TestWorld world{{.tag = "qv-menu-nav"}};
    Engine::GameObject* canvas = nullptr;
    MenuManager* manager = nullptr;
    int fetches = 0;
    std::vector<S> reported;
    std::vector<MenuSoundID> played;
    // Declared last and so destroyed first, while played and the world still exist.
    Subscription sounds;
};

TEST_F(Navigation, PanelsFollowTheirVisibilityRuleOnEveryScreen) {
    MenuVisibility* all = Panel("TopBar", S::InAllMainMenuScreens);
    MenuVisibility* store = Panel("Store", S::Store, {S::Events});
    MenuVisibility* nothing = Panel("Blank", S::HUD, {S::Nothing});
    Start();
    ASSERT_EQ(manager->menuList().size(), 3u);
    const S mainMenuScreens[] = {S::MainMenu,    S::StageSelect, S::Garage,    S::Store,
                                 S::Leaderboard, S::Events,      S::PlayerTips};
    for (S s : mainMenuScreens) EXPECT_TRUE(MenuVisibility::IsAMainMenuScreen(s)) << static_cast<int>(s);
    const S others[] = {S::Nothing,     S::HUD,          S::Finish,    S::Loading,        S::Pause,
                        S::Matchmaking, S::CarSelection, S::TrackInfo, static_cast<S>(9), static_cast<S>(18)};
    for (S s : others) EXPECT_FALSE(MenuVisibility::IsAMainMenuScreen(s)) << static_cast<int>(s);

    struct Case {
        S screen;
        bool all, store, nothing;
    };
    // Store also appears on Events through its extra screen, and Blank on both HUD and Nothing. No
    // panel names TrackInfo, so there all three are off.
    for (const Case& c : {Case{S::MainMenu, true, false, false}, Case{S::Store, true, true, false},
                          Case{S::Events, true, true, false}, Case{S::HUD, false, false, true},
                          Case{S::Nothing, false, false, true}, Case{S::TrackInfo, false, false, false}}) {
        manager->ChangeScreen(c.screen);
        SCOPED_TRACE(static_cast<int>(c.screen));
        EXPECT_EQ(all->gameObject()->activeSelf(), c.all);
        EXPECT_EQ(store->gameObject()->activeSelf(), c.store);
        EXPECT_EQ(nothing->gameObject()->activeSelf(), c.nothing);
    }
    // Only the store and the loading screen are reported; every change fetches and resets the time scale.
    manager->ChangeScreen(S::Loading);
    EXPECT_EQ(reported, (std::vector<S>{S::Store, S::Loading}));
    // Six cases and the Loading change make 7 fetches; Start adds none.
    EXPECT_EQ(fetches, 7);
    // Moves the time scale away from the hook's 1.2 so that the reset can be seen. Asking for the
    // current screen again still counts as a change.
    Engine::Time::SetTimeScale(0.5f);
    manager->ChangeScreen(S::Loading);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.2f);
}

TEST_F(Navigation, ShowFiresOnEveryChangeThatKeepsAPanelHideOnlyOnce) {
    MenuVisibility* all = Panel("TopBar", S::InAllMainMenuScreens);
    int shows = 0, hides = 0;
    // The listeners are added before Start so that the hide at creation is counted too.
    all->OnShow.AddListener([&] { ++shows; });
    all->OnHide.AddListener([&] { ++hides; });
    Start();
    manager->ChangeScreen(S::MainMenu);
    manager->ChangeScreen(S::MainMenu);
    manager->ChangeScreen(S::HUD);
    manager->ChangeScreen(S::Finish);
    // A panel that starts hidden runs the hide step once when it is created.
    EXPECT_EQ(shows, 2);
    // MainMenu twice gives the 2 shows. The hide at creation and the one for HUD give 2 hides;
    // Finish finds the panel already hidden and adds none.
    EXPECT_EQ(hides, 2);
}

TEST_F(Navigation, AChangeAskedForFromAPanelsShowRunsAfterTheOuterChange) {
    MenuVisibility* tips = Panel("Tips", S::PlayerTips);
    MenuVisibility* store = Panel("Store", S::Store);
    MenuVisibility* later = Panel("Later", S::PlayerTips);  // after the panel that redirects
    Start();
    int laterShows = 0;
    later->OnShow.AddListener([&] { ++laterShows; });
    // The request comes back to the manager through the channel while it is still going through
    // its panels.
    tips->OnShow.AddListener([&] { DVAssets::MenuScreenVisibilityChannel()->RaiseEvent(S::Store); });
    manager->ChangeScreen(S::PlayerTips);
    // Tips asks for the store, the loop goes on and shows Later, and only then does the store
    // change run and hide both. Had it run at once, the rest of the outer loop would have shown
    // Later on top of the store.
    EXPECT_EQ(manager->currentScreen(), S::Store);
    EXPECT_EQ(laterShows, 1);  // the outer loop finished with its own screen first
    EXPECT_FALSE(tips->gameObject()->activeSelf());
    EXPECT_FALSE(later->gameObject()->activeSelf());
    EXPECT_TRUE(store->gameObject()->activeSelf());
}

TEST_F(Navigation, TheDoorTakesMainMenuToStoreToGarageOnScaledTime) {
    MenuVisibility* mainMenu = Panel("MainMenu", S::MainMenu);
    MenuVisibility* store = Panel("Store", S::Store);
    MenuVisibility* garage = Panel("Garage", S::Garage);
    // The store opens the door once it is shown, as the screens do.
    store->OnShow.AddListener([] { DVAssets::OpenGarageDoorChannel()->RaiseEvent(); });
    auto* top = Engine::GameObject::Create("Top", canvas->transform());
    // The heights tell the resting places apart: 1000 for the ordinary top, 900 for the store's
    // top and 0 for the bottom.
    top->transform()->SetPosition({0, 1000, 0});
    auto* storeTop = Engine::GameObject::Create("StoreTop", canvas->transform());
    storeTop->transform()->SetPosition({0, 900, 0});
    auto* bottom = Engine::GameObject::Create("Bottom", canvas->transform());
    auto* curtain = Engine::GameObject::Create("Curtain", canvas->transform());
    auto* door = Engine::GameObject::Create("Door", canvas->transform())->AddComponent<GarageDoor>();
    door->topPoint = top->transform();
    door->storeTopPoint = storeTop->transform();
    door->bottomPoint = bottom->transform();
    door->image = curtain->transform();
    Start();
    world.runtime->RunFrames(1);  // the first frame ends the opening at once
    EXPECT_EQ(door->state(), GarageDoor::State::Open);

    door->GoToMenu(S::MainMenu);
    // The request only starts the motion. The manager keeps its old screen until the door is shut,
    // so the switch happens behind it.
    EXPECT_EQ(manager->currentScreen(), S::Nothing);  // Nothing is not doorless: the door closes
    world.runtime->RunUntil([&] { return door->state() == GarageDoor::State::Closed; }, 200);
    EXPECT_EQ(manager->currentScreen(), S::MainMenu);
    EXPECT_TRUE(mainMenu->gameObject()->activeSelf());
    // Only the store's panel asks for the door to open, so the test has to do it for the main
    // menu.
    DVAssets::OpenGarageDoorChannel()->RaiseEvent();
    world.runtime->RunUntil([&] { return door->state() == GarageDoor::State::Open; }, 200);

    // Drops the sounds of the first trip, so that the comparison below sees just those of this
    // request.
    played.clear();
    door->GoToMenu(S::Store);
    EXPECT_EQ(door->state(), GarageDoor::State::Closing);
    EXPECT_EQ(played, std::vector<MenuSoundID>{MenuSoundID::GARAGE_DOOR_CLOSING});
    Engine::Time::SetTimeScale(1.2f);
    int frames = 0;
    // Waits for the end of Closing, not for Closed: the store's OnShow asks for the opening in the
    // same frame, so Closed is never seen between two frames. The limit of 200 keeps a stuck door
    // from hanging the test.
    while (door->state() == GarageDoor::State::Closing && frames < 200) {
        world.runtime->RunFrames(1);
        ++frames;
    }
    // One second of door time at a time scale of 1.2: about 50 frames of 1/60 s.
    EXPECT_NEAR(frames, 51, 2);
    EXPECT_EQ(manager->currentScreen(), S::Store);
    EXPECT_TRUE(store->gameObject()->activeSelf());
    EXPECT_FALSE(mainMenu->gameObject()->activeSelf());
    EXPECT_EQ(door->state(), GarageDoor::State::Opening);  // the store asked for it
    EXPECT_EQ(played.back(), MenuSoundID::GARAGE_DOOR_OPENING);
    world.runtime->RunUntil([&] { return door->state() == GarageDoor::State::Open; }, 200);
    // For the store the curtain stops at the store's top point, not at 1000.
    EXPECT_NEAR(curtain->transform()->position().y, 900.0f, 1e-3f);

    // Half closed: the curtain sits between the store top and the bottom.
    door->GoToMenu(S::Garage);
    // 25 frames at a time scale of 1.2 are 25/60 x 1.2 = 0.5 s of door time, half of the
    // one-second motion.
    world.runtime->RunFrames(25);
    EXPECT_GT(curtain->transform()->position().y, 0.0f);
    EXPECT_LT(curtain->transform()->position().y, 900.0f);
    world.runtime->RunUntil([&] { return door->state() == GarageDoor::State::Closed; }, 200);
    EXPECT_EQ(manager->currentScreen(), S::Garage);
    EXPECT_TRUE(garage->gameObject()->activeSelf());
    EXPECT_EQ(door->previousScreen, S::Store);
    EXPECT_FLOAT_EQ(curtain->transform()->position().y, 0.0f);
}

TEST_F(Navigation, DoorRequestsWhileMovingFoldIntoTheMotion) {
    auto* door = Engine::GameObject::Create("Door", canvas->transform())->AddComponent<GarageDoor>();
    Start();
    world.runtime->RunFrames(1);
    // Tells the door that the main menu is showing. From Nothing, the garage request below would
    // close the door instead of switching at once.
    door->OnMenuDidChange(S::MainMenu);

    // Doorless to doorless: at once, with a tap.
    played.clear();
    door->GoToMenu(S::Garage);
    EXPECT_EQ(manager->currentScreen(), S::Garage);
    EXPECT_EQ(door->state(), GarageDoor::State::Open);
    EXPECT_EQ(played, std::vector<MenuSoundID>{MenuSoundID::TAP_CLICK});

    // Closing toward the store, then the leaderboard: the last request wins.
    door->GoToMenu(S::Store);
    door->GoToMenu(S::Leaderboard);
    EXPECT_EQ(door->state(), GarageDoor::State::Closing);
    // Nothing here asks for the door to open after the switch, so it can be waited for in Closed.
    world.runtime->RunUntil([&] { return door->state() == GarageDoor::State::Closed; }, 200);
    EXPECT_EQ(manager->currentScreen(), S::Leaderboard);

    // Closed: a request switches at once and the door stays closed.
    door->GoToMenu(S::Garage);
    EXPECT_EQ(manager->currentScreen(), S::Garage);
    EXPECT_EQ(door->state(), GarageDoor::State::Closed);

    // Closing from Events toward the store, then MainMenu: the door takes the store as shown and
    // reopens, and once open the mismatch closes it again for the main menu.
    door->OnMenuDidChange(S::Events);
    // The door was left closed, and a closed door switches at once. It has to be open for the next
    // request to start a closing motion.
    door->setState(GarageDoor::State::Open);
    door->GoToMenu(S::Store);
    door->GoToMenu(S::MainMenu);
    // No frame has run: the second request itself turned the motion round.
    EXPECT_EQ(door->state(), GarageDoor::State::Opening);
    EXPECT_EQ(door->currentScreen, S::Store);
    // The limit is doubled to 400 because the door has to finish opening and then close again.
    world.runtime->RunUntil([&] { return manager->currentScreen() == S::MainMenu; }, 400);
    EXPECT_EQ(door->state(), GarageDoor::State::Closed);
}

}  // namespace
}  // namespace Pellucor::Quarnvane::UI
