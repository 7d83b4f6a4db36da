// The menu scene navigates as a player uses it: touches on the top bar's buttons move between the
// screens through the garage door, each screen behind the door opens it when it shows, the loaded
// garage reaches its screen through the door, and the placeholder screens show no button that
// does nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "composition/links/Links.h"
#include "content/menus/MenuScene.h"
#include "core/events/VoidEventChannel.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hub/DV.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI.h"
#include "localization/LocalizedStrings.h"
#include "race/loading/TrackManager.h"
#include "support/TestWorld.h"
#include "ui/framework/GarageDoor.h"
#include "ui/framework/MenuManager.h"
#include "ui/framework/MenuVisibility.h"
#include "ui/framework/buttons/ResponsiveButton.h"
#include "ui/framework/events/MenuScreenEvent.h"

namespace Pellucor::Quarnvane {
namespace {

using UI::GarageDoor;
using UI::MenuScreen;

class MenuNavigation : public ::testing::Test {
protected:
    MenuNavigation() {
        Engine::Screen::SetResolution(540, 960);
        Engine::RenderSystem::Get().SetScreenSize(540, 960);
        MenuLinks::Install();
        scene = Content::Menus::BuildMenuScene();
        DV::hasEnteredMainMenuThisSession = false;
    }
    ~MenuNavigation() override {
        // The links installed here outlive the test; later tests of the program build their own.
        Game::TrackManager::garageDoorGoToMenu = nullptr;
        UI::MenuManager::hooks = {};
    }

    GarageDoor& door() { return *scene.garageDoor; }
    MenuScreen shown() const { return scene.menuManager->currentScreen(); }
    bool Settled() {
        return world.runtime->RunUntil(
            [&] {
                return door().state() == GarageDoor::State::Open ||
                       door().state() == GarageDoor::State::Closed;
            },
            600);
    }
    // A finger down and up on the middle of the button's rectangle, as a player taps it.
    void Tap(MenuScreen target) { Tap(scene.navButtons.at(target)); }
    void Tap(UI::Common::ResponsiveButton* button) {
        ASSERT_TRUE(button->gameObject()->activeInHierarchy());
        const auto corners = button->GetComponent<Engine::RectTransform>()->worldCorners();
        const Engine::Vector2 at{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
        ASSERT_TRUE(button->GetComponent<Engine::RectTransform>()->ContainsScreenPoint(at));
        Engine::InputSystem& input = Engine::InputSystem::Get();
        input.QueueTouch(0, Engine::TouchPhase::Began, at);
        world.runtime->StepFrame();
        input.QueueTouch(0, Engine::TouchPhase::Ended, at);
        world.runtime->StepFrame();
    }

    TestSupport::TestWorld world{{.tag = "qv-menu-navigation"}};
    Content::Menus::MenuScene scene;
};

TEST_F(MenuNavigation, TheTopBarsButtonsGoThroughTheDoorAndEachScreenOpensIt) {
    // The garage has loaded: the main menu shows, through the door as the track manager asks.
    DVAssets::MenuScreenVisibilityChannel()->RaiseEvent(MenuScreen::MainMenu);
    ASSERT_TRUE(Game::TrackManager::garageDoorGoToMenu);
    Game::TrackManager::garageDoorGoToMenu(MenuScreen::MainMenu);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(shown(), MenuScreen::MainMenu);
    EXPECT_EQ(door().state(), GarageDoor::State::Open);
    EXPECT_TRUE(DV::hasEnteredMainMenuThisSession) << "adverts tick once the main menu has shown";

    // Main menu to store: the door closes, the store shows behind it and opens it to its own height.
    Tap(MenuScreen::Store);
    EXPECT_EQ(door().state(), GarageDoor::State::Closing);
    EXPECT_EQ(shown(), MenuScreen::MainMenu) << "the switch waits for the closed door";
    ASSERT_TRUE(world.runtime->RunUntil([&] { return shown() == MenuScreen::Store; }, 600));
    EXPECT_EQ(door().state(), GarageDoor::State::Opening) << "the store opened the door when it showed";
    ASSERT_TRUE(Settled());
    EXPECT_EQ(door().state(), GarageDoor::State::Open);
    EXPECT_NEAR(door().image->position().y, door().storeTopPoint->position().y, 0.5f);

    // Store to garage: the store is behind the door, so it closes again; the garage opens it.
    Tap(MenuScreen::Garage);
    EXPECT_EQ(door().state(), GarageDoor::State::Closing);
    ASSERT_TRUE(world.runtime->RunUntil([&] { return shown() == MenuScreen::Garage; }, 600));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(door().state(), GarageDoor::State::Open);
    EXPECT_NEAR(door().image->position().y, door().topPoint->position().y, 0.5f);
    EXPECT_EQ(door().previousScreen, MenuScreen::Store);

    // Garage to main menu: both are doorless, the screen switches at the tap with the door open.
    Tap(MenuScreen::MainMenu);
    EXPECT_EQ(shown(), MenuScreen::MainMenu);
    EXPECT_NE(door().state(), GarageDoor::State::Closing);
    EXPECT_TRUE(scene.screens.at(MenuScreen::MainMenu)->gameObject()->activeSelf());
    EXPECT_FALSE(scene.screens.at(MenuScreen::Garage)->gameObject()->activeSelf());
}

TEST_F(MenuNavigation, ThePlaceholderScreensShowOnlyButtonsThatLeadSomewhereWithTheirTextsFromTheTable) {
    DVAssets::MenuScreenVisibilityChannel()->RaiseEvent(MenuScreen::MainMenu);
    ASSERT_TRUE(Settled());
    std::set<UI::Common::ResponsiveButton*> nav;
    for (auto& [screen, button] : scene.navButtons) nav.insert(button);
    EXPECT_EQ(nav.size(), 3u);
    UI::Common::ResponsiveButton* finishContinue = nullptr;
    for (auto& [screen, panel] : scene.screens)
        for (auto* button :
             panel->gameObject()->GetComponentsInChildren<UI::Common::ResponsiveButton>(true)) {
            if (screen == MenuScreen::Finish && button->gameObject()->name == "Continue") {
                finishContinue = button;
                continue;
            }
            ADD_FAILURE() << button->gameObject()->name << " on " << Engine::EnumName(screen)
                          << " has nothing behind it";
        }

    // The finish screen's "Continue" loads the garage.
    ASSERT_NE(finishContinue, nullptr);
    int garageLoads = 0;
    DVAssets::LoadGarageChannel()->OnEventRaised += Callback<>(this, "garage", [&] { ++garageLoads; });
    DVAssets::MenuScreenVisibilityChannel()->RaiseEvent(MenuScreen::Finish);
    ASSERT_TRUE(
        world.runtime->RunUntil([&] { return finishContinue->gameObject()->activeInHierarchy(); }, 60));
    Tap(finishContinue);
    EXPECT_EQ(garageLoads, 1);
    EXPECT_EQ(finishContinue->GetComponentInChildren<Engine::Text>(true)->text(),
              Localization::LocalizedStrings::GenericPopup::CONTINUEBTN());

    using Strings = Localization::LocalizedStrings;
    auto label = [&](MenuScreen screen) {
        return scene.navButtons.at(screen)->GetComponentInChildren<Engine::Text>(true)->text();
    };
    EXPECT_EQ(label(MenuScreen::Garage), Strings::BottomMenu::GARAGE());
    EXPECT_EQ(label(MenuScreen::MainMenu), Strings::MainMenu::RACE_BUTTON());
    EXPECT_EQ(label(MenuScreen::Store), Strings::BottomMenu::STORE());

    // The cards' icons are squares on the portrait phone and on a landscape screen alike.
    for (auto size : {Engine::Vector2{540, 960}, Engine::Vector2{1280, 720}}) {
        Engine::Screen::SetResolution(static_cast<int>(size.x), static_cast<int>(size.y));
        Engine::RenderSystem::Get().SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
        world.runtime->StepFrame();
        for (auto* rect : scene.screens.at(MenuScreen::MainMenu)
                              ->gameObject()
                              ->GetComponentsInChildren<Engine::RectTransform>(true)) {
            if (rect->gameObject()->name != "Icon") continue;
            const auto c = rect->worldCorners();
            EXPECT_NEAR(c[2].x - c[0].x, c[2].y - c[0].y, 0.5f) << size.x << "x" << size.y;
        }
    }
}

}  // namespace
}  // namespace Pellucor::Quarnvane
