/*
 * Waits, frame by frame, until the menu manager shows the main menu, garage or store, then asks
 * once for consent to be resolved.
 */
#include "content/menus/MenuConsent.h"

#include "engine/core/GameObject.h"
#include "ui/framework/MenuManager.h"
#include "vendors/ConsentManager.h"

namespace Pellucor::Quarnvane::Content::Menus {

void MenuConsent::Update() {
    if (started_) return;
    if (!menus_) menus_ = gameObject()->GetComponent<UI::MenuManager>();
    const UI::MenuManager* menus = menus_.get();
    if (!menus) return;
    const UI::MenuScreen screen = menus->currentScreen();
    if (screen != UI::MenuScreen::MainMenu && screen != UI::MenuScreen::Garage &&
        screen != UI::MenuScreen::Store)
        return;
    // Set before the busy test, so a routine already running counts as started and is not
    // requested again.
    started_ = true;
    if (!::Pellucor::Utils::ConsentManager::isBusy())
        ::Pellucor::Utils::ConsentManager::ResolveConsent(*this, {});
}

}  // namespace Pellucor::Quarnvane::Content::Menus
