#pragma once
// A screen panel's own rule for being shown: it is visible on its own screen, on the screens it
// lists, and on every main-menu screen when its screen is InAllMainMenuScreens.
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/CallbackList.h"
#include "ui/framework/MenuScreen.h"

namespace Engine {
class CanvasGroup;
}

namespace Pellucor::Quarnvane::UI {

class MenuVisibility : public Engine::Behaviour {
public:
    MenuScreen menuScreen = MenuScreen::Nothing;
    std::vector<MenuScreen> alsoShownAtScreen;
    bool StartHidden = true;
    Engine::CallbackList<> OnShow;
    Engine::CallbackList<> OnHide;

    // Shows the panel (every time it is visible, so OnShow fires again) or hides it once.
    void OnVisibilityChanged(MenuScreen visibleScreen);
    bool IsShownOn(MenuScreen visibleScreen) const;
    bool isVisible() const { return isVisible_; }

    // MainMenu, StageSelect, Garage, Store, InAllMainMenuScreens, Leaderboard, Events, PlayerTips.
    static bool IsAMainMenuScreen(MenuScreen screen);

    void Awake() override;

private:
    Engine::CanvasGroup* canvasGroup_ = nullptr;
    bool isVisible_ = true;
};

}  // namespace Pellucor::Quarnvane::UI
