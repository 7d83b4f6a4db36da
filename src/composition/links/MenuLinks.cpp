/*
 * Connects the menu framework to analytics, remote config, the remote economy, the player profile
 * and race input by filling static callbacks, which look up the objects they need when called. In
 * the other direction, a relay that lives as long as the process listens on the race's channels
 * and turns their events into menu signals. Assigning a callback again replaces it, but
 * subscriptions add up, so Install has to treat the two differently when it runs for another boot.
 */
#include "composition/links/Links.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "hub/DV.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Input.h"
#include "hub/assets/Variables.h"
#include "localization/LocalizationFunctions.h"
#include "online/RemoteEconomyManager.h"
#include "online/auth/PellucorianLogin.h"
#include "profile/PlayerProfile.h"
#include "race/car/CarController.h"
#include "race/events/CarFinishedEventChannel.h"
#include "race/events/LoadRaceEventChannel.h"
#include "race/input/InputReader.h"
#include "race/loading/TrackManager.h"
#include "remoteconfig/RemoteConfig.h"
#include "services/AnalyticsEvents.h"
#include "ui/framework/GarageDoor.h"
#include "ui/framework/MenuManager.h"
#include "ui/framework/MenuSignals.h"
#include "ui/framework/events/MenuScreenEvent.h"
#include "ui/framework/popups/BackButtonPopup.h"
#include "ui/framework/sound/MenuSoundManager.h"
#include "ui/framework/widgets/DebugJoystickFixture.h"
#include "ui/framework/widgets/ProgressBar.h"
#include "ui/menus/MenuTutorialPopup.h"

namespace Pellucor::Quarnvane {

namespace {

// Relays the race's channels to the menus for the whole process: a race load closes every popup,
// and the local player's finish shows the finish screen (a bot's finish changes nothing).
struct RaceRelay {
    // The track and the mode are dropped: the menu signal carries no arguments.
    void OnLoadRace(TrackInfo*, GameMode) { UI::MenuSignals::raceStartingToLoad.Invoke(); }
    void OnCarFinished(Game::CarController* car, RaceProgress*) {
        if (!car || !car->profile.isLocalPlayer) return;
        if (auto* channel = DVAssets::MenuScreenVisibilityChannel())
            channel->RaiseEvent(UI::MenuScreen::Finish);
    }
    // Holds the subscriptions made with this object's address, which is why the relay is a static
    // in Install and not a plain local.
    SubscriptionList subscriptions;
};

}  // namespace

void MenuLinks::Install() {
    UI::MenuManager::hooks.reportScreen = [](UI::MenuScreen screen) {
        Analytics::AnalyticsEvents::ChangeScreen(screen);
    };
    UI::MenuManager::hooks.activateRemoteConfigIfNeeded = [] {
        // Without a config, or with nothing waiting in it, the call does nothing.
        if (auto* config = DV::RemoteConfig(); config && config->info.needsActivation)
            config->ActivateConfigNow();
    };
    UI::MenuManager::hooks.fetchRemoteEconomy = [] { RemoteEconomyManager::FetchRemoteEconomy(false); };
    UI::MenuManager::hooks.timeScale = [] { return Analytics::RemoteConfig::Difficulty::timeScale(); };
    UI::MenuManager::hooks.activatePendingEconomy = [] {
        if (RemoteEconomyManager::HasPendingChanges()) RemoteEconomyManager::ActivatePendingChanges();
    };

    // The garage, once loaded, goes to its screen through the door (found also while inactive).
    Game::TrackManager::garageDoorGoToMenu = [](UI::MenuScreen screen) {
        // With no door in the scene the request is dropped, not queued.
        if (auto* door = Engine::FindObjectOfType<UI::GarageDoor>(true)) door->GoToMenu(screen);
    };

    UI::Popups::BackButtonPopup::isMenuTutorialPopup = [](const Engine::GameObject& object) {
        return object.GetComponent<UI::Popups::MenuTutorialPopup>() != nullptr;
    };
    UI::MenuSoundManager::volumeScale = [](float& scale) {
        PlayerProfile* profile = DVAssets::PlayerProfile();
        const UserSettings* settings = profile ? profile->userSettings() : nullptr;
        // A false result tells the caller that no settings were found; scale then keeps the value
        // it came in with.
        if (!settings) return false;
        // The two volumes multiply, so a master of 0.5 with effects at 0.5 gives 0.25, and either
        // one at zero gives zero.
        scale = settings->audioSettings.masterVolume * settings->audioSettings.sfxVolume;
        return true;
    };

#if defined(QV_BUILD_TYPE_Alpha) && QV_BUILD_TYPE_Alpha
    // The staff login chooser takes the screen: the menu canvas stops drawing and taking touches.
    Login::PellucorianLogin::setMenuEnabled = [](bool enabled) {
        // This callback is set only in builds where QV_BUILD_TYPE_Alpha is defined and non-zero.
        if (auto* menus = Engine::FindObjectOfType<UI::MenuManager>()) menus->SetMenuEnabled(enabled);
    };
#endif

    UI::DebugJoystickFixture::setRaceInputEnabled = [](bool enabled) {
        InputReader* reader = DVAssets::InputReader();
        if (!reader) return;
        if (enabled)
            reader->EnableInput();
        else
            reader->DisableInput();
    };

    UI::ProgressBarUtility::formatNumber = [](long long value) {
        return Localization::LocalizationFunctions::FormatNumber(static_cast<int>(value));
    };

    // Each boot has its own channels: the relay follows the latest.
    static RaceRelay relay;
    // Clearing comes before subscribing: otherwise a second Install would leave the old
    // subscriptions beside the new ones, and one race load could signal the menus twice.
    relay.subscriptions.Clear();
    if (auto* channel = DVAssets::LoadRaceEventChannel())
        relay.subscriptions += channel->OnEventRaised.Subscribe(&relay, &RaceRelay::OnLoadRace);
    if (auto* channel = DVAssets::CarFinishedChannel())
        relay.subscriptions += channel->OnEventRaised.Subscribe(&relay, &RaceRelay::OnCarFinished);
}

}  // namespace Pellucor::Quarnvane
