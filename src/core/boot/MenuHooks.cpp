/*
 * Connects the menu framework to the game by filling its hooks with lambdas, so that the framework
 * can reach config, economy, curves and sound settings without depending on them. The lambdas ask
 * DV anew at each call and so follow later changes, whereas the race channel is looked up once,
 * during installation.
 */
#include "core/boot/MenuHooks.h"

#include "core/hub/DV.h"
#include "online/RemoteEconomyManager.h"
#include "online/config/RemoteConfig.h"
#include "profile/PlayerProfile.h"
#include "profile/ScaleCurveTypes.h"
#include "race/events/LoadRaceEventChannel.h"
#include "ui/framework/MenuManager.h"
#include "ui/framework/MenuSignals.h"
#include "ui/framework/buttons/ResponsiveButton.h"
#include "ui/framework/sound/MenuSoundManager.h"

namespace Pellucor::Quarnvane {

namespace {

// Relays the race's load channel into the framework's signal for the whole process.
struct RaceLoadRelay {
    void OnLoadRace(TrackInfo*, GameMode) { UI::MenuSignals::raceStartingToLoad.Invoke(); }
    Subscription subscription;
};

}  // namespace

// Later calls return at once, which keeps the relay from being subscribed twice. DV has to supply
// the race channel by the first call for the relay to be connected.
void InstallMenuHooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;

    UI::MenuManager::hooks.activateRemoteConfigIfNeeded = [] {
        if (auto* config = DV::RemoteConfig(); config && config->info.needsActivation)
            config->ActivateConfigNow();
    };
    UI::MenuManager::hooks.fetchRemoteEconomy = [] { RemoteEconomyManager::FetchRemoteEconomy(false); };
    UI::MenuManager::hooks.timeScale = [] { return Analytics::RemoteConfig::Difficulty::timeScale(); };
    UI::MenuManager::hooks.activatePendingEconomy = [] {
        if (RemoteEconomyManager::HasPendingChanges()) RemoteEconomyManager::ActivatePendingChanges();
    };

    UI::Common::ResponsiveButton::curveLookup = [](const std::string& name) {
        const ScaleCurveTypes* curves = DV::ScaleCurveTypes();
        // Without curves the caller gets a null curve and a duration of 0.
        if (!curves) return std::pair<const Engine::AnimationCurve*, float>{nullptr, 0.0f};
        return std::pair{curves->GetCurve(name), curves->GetCurveDuration(name)};
    };
    // Returns false and leaves scale untouched when there is no profile or no settings. Otherwise
    // the volumes multiply: master 0.5 and effects 0.8 give 0.4.
    UI::MenuSoundManager::volumeScale = [](float& scale) {
        PlayerProfile* profile = DV::PlayerProfile();
        const UserSettings* settings = profile ? profile->userSettings() : nullptr;
        if (!settings) return false;
        scale = settings->audioSettings.masterVolume * settings->audioSettings.sfxVolume;
        return true;
    };

    // Static because the channel keeps its address, which must outlive this function.
    static RaceLoadRelay relay;
    if (auto* channel = DV::LoadRaceEventChannel())
        relay.subscription = channel->OnEventRaised.Subscribe(&relay, &RaceLoadRelay::OnLoadRace);
}

}  // namespace Pellucor::Quarnvane
