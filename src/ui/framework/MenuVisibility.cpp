/*
 * Works out from the screen's number whether the panel is shown, then switches its object and,
 * when there is one, its canvas group. Showing repeats on each matching call, while hiding runs
 * once because isVisible_ guards it.
 */
#include "ui/framework/MenuVisibility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Pellucor::Quarnvane::UI {

bool MenuVisibility::IsAMainMenuScreen(MenuScreen screen) {
    const int value = static_cast<int>(screen);
    if (value < 1 || value > 17) return false;
    // Bit value - 1 of the mask answers for a screen: Store is 11 and bit 10 is set, Matchmaking
    // is 10 and bit 9 is clear. A new main-menu screen needs its bit here.
    return (0x13CC1u >> (value - 1)) & 1u;
}

bool MenuVisibility::IsShownOn(MenuScreen visibleScreen) const {
    return std::find(alsoShownAtScreen.begin(), alsoShownAtScreen.end(), visibleScreen) !=
               alsoShownAtScreen.end() ||
           visibleScreen == menuScreen ||
           (menuScreen == MenuScreen::InAllMainMenuScreens && IsAMainMenuScreen(visibleScreen));
}

void MenuVisibility::Awake() {
    // isVisible_ starts true, so a panel hidden here takes the hide branch and raises OnHide.
    OnVisibilityChanged(StartHidden ? MenuScreen::Nothing : menuScreen);
}

void MenuVisibility::OnVisibilityChanged(MenuScreen visibleScreen) {
    if (!canvasGroup_) canvasGroup_ = gameObject()->GetComponent<Engine::CanvasGroup>();
    if (IsShownOn(visibleScreen)) {
        if (canvasGroup_) {
            canvasGroup_->SetAlpha(1.0f);
            canvasGroup_->blocksRaycasts = true;
        }
        gameObject()->SetActive(true);
        OnShow.Invoke();
        isVisible_ = true;
    } else if (isVisible_) {
        if (canvasGroup_) {
            canvasGroup_->SetAlpha(0.0f);
            canvasGroup_->blocksRaycasts = false;
        }
        gameObject()->SetActive(false);
        OnHide.Invoke();
        isVisible_ = false;
    }
}

}  // namespace Pellucor::Quarnvane::UI
