#pragma once
// The one current menu screen. ChangeScreen is the only place where the screen changes, and the
// one moment at which new server time, remote configuration, economy sheets and the time scale
// reach the game, so that nothing changes while a screen is in use.
#include <functional>
#include <optional>
#include <vector>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "ui/framework/MenuScreen.h"

namespace Pellucor::Quarnvane::UI {

class MenuVisibility;

class MenuManager : public Engine::Behaviour {
public:
    // What a screen change does beyond the menus, installed by the game at start-up; an empty
    // entry is skipped. The framework knows nothing of the services behind them.
    struct ScreenChangeHooks {
        std::function<void(MenuScreen)> reportScreen;  // analytics, for Store and Loading only
        std::function<void()> activateRemoteConfigIfNeeded;
        std::function<void()> fetchRemoteEconomy;      // not forced
        std::function<float()> timeScale;              // the remote time scale
        std::function<void()> activatePendingEconomy;  // when sheets wait for activation
    };
    static inline ScreenChangeHooks hooks;

    MenuScreen currentScreen() const { return currentScreen_; }
    const std::vector<MenuVisibility*>& menuList() const { return menuList_; }

    // Switches to the screen, also when it is the current one. A change asked for while the panels
    // are being switched (from a panel's OnShow or OnHide) runs once the switch has finished.
    void ChangeScreen(MenuScreen screen);
    // Turns the menu canvas's drawing and input on or off; the panels keep their state.
    void SetMenuEnabled(bool isMenuEnabled);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Channel listeners.
    void OnScreenRequested(MenuScreen screen) { ChangeScreen(screen); }
    void OnLoadGarage() { ChangeScreen(MenuScreen::Loading); }
    void OnLoadGarageWithMenu(MenuScreen) { ChangeScreen(MenuScreen::Loading); }
    void OnRaceStarting() { ChangeScreen(MenuScreen::Matchmaking); }
    void OnOpponentsFound() { ChangeScreen(MenuScreen::HUD); }

private:
    void RunChange(MenuScreen screen);
    MenuScreen currentScreen_ = MenuScreen::Nothing;
    std::vector<MenuVisibility*> menuList_;
    bool switching_ = false;
    std::optional<MenuScreen> queued_;
    SubscriptionList subscriptions_;
};

}  // namespace Pellucor::Quarnvane::UI
