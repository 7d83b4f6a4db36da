/*
 * Carries out screen changes and tells the menu panels below this object about them. ChangeScreen
 * holds back a request that arrives while panels are being told, and RunChange does the work:
 * hooks and time scale first, panels last. Awake gathers the panel list, and the channel
 * subscriptions last from OnEnable to OnDisable.
 */
#include "ui/framework/MenuManager.h"

#include "core/events/VoidEventChannel.h"
#include "core/logging/Log.h"
#include "core/text/Format.h"
#include "core/util/TimeUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI.h"
#include "ui/framework/MenuVisibility.h"
#include "ui/framework/events/MenuScreenEvent.h"

namespace Pellucor::Quarnvane::UI {

void MenuManager::Awake() {
    menuList_ = gameObject()->GetComponentsInChildren<MenuVisibility>(true);
}

void MenuManager::OnEnable() {
    if (auto* c = DVAssets::MenuScreenVisibilityChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &MenuManager::OnScreenRequested);
    if (auto* c = DVAssets::LoadGarageChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &MenuManager::OnLoadGarage);
    if (auto* c = DVAssets::LoadGarageWithMenuChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &MenuManager::OnLoadGarageWithMenu);
    if (auto* c = DVAssets::RaceStartingChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &MenuManager::OnRaceStarting);
    if (auto* c = DVAssets::OpponentsFoundChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &MenuManager::OnOpponentsFound);
}

void MenuManager::OnDisable() {
    subscriptions_.Clear();
}

void MenuManager::SetMenuEnabled(bool isMenuEnabled) {
    if (auto* canvas = gameObject()->GetComponent<Engine::Canvas>()) canvas->SetEnabled(isMenuEnabled);
}

void MenuManager::ChangeScreen(MenuScreen screen) {
    // If panels ask for Store and then Garage during one change, only Garage runs afterwards.
    if (switching_) {
        // The latest inner request wins; it runs after the panels of this change are switched.
        queued_ = screen;
        return;
    }
    RunChange(screen);
    // A queued change can queue another, hence the loop. The queue is emptied before the change
    // runs, so that a new request isn't erased.
    while (queued_) {
        const MenuScreen next = *queued_;
        queued_.reset();
        RunChange(next);
    }
}

void MenuManager::RunChange(MenuScreen screen) {
    Log::CrashReport(Format("ChangeScreen: {0} => {1}", Engine::EnumToString(currentScreen_),
                            Engine::EnumToString(screen)));
    Utils::TimeUtil::PollServerTime();
    if ((screen == MenuScreen::Store || screen == MenuScreen::Loading) && hooks.reportScreen)
        hooks.reportScreen(screen);
    // The crash report above needs the old value; whatever reads it from here on gets the new
    // screen.
    currentScreen_ = screen;
    if (hooks.activateRemoteConfigIfNeeded) hooks.activateRemoteConfigIfNeeded();
    if (hooks.fetchRemoteEconomy) hooks.fetchRemoteEconomy();
    // Set again on each change, with 1.2 when no hook supplies a scale.
    Engine::Time::SetTimeScale(hooks.timeScale ? hooks.timeScale() : 1.2f);
    if (hooks.activatePendingEconomy) hooks.activatePendingEconomy();
    // A change run inside this loop would tell the panels the newer screen, and the rest of the
    // loop would then tell later panels the older one.
    switching_ = true;
    for (MenuVisibility* panel : menuList_)
        if (panel) panel->OnVisibilityChanged(screen);
    switching_ = false;
}

}  // namespace Pellucor::Quarnvane::UI
