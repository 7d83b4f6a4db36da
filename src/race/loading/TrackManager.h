#pragma once
// Loads and swaps the playable scenes: one scene per track and the garage scene. It exists once for
// the whole process, on an object of the persistent scene, and is driven only through the load
// channels and shared variables.
//
// Loading has two phases. The background load brings the new scene in additively while the
// current screen stays in use, finds its TrackSetup and publishes the track variables. The swap
// runs when the race or the garage is to be shown: the cars are despawned, the Loading screen is
// shown, the new scene becomes active, the previous one is unloaded, an interstitial advert may
// play, and the track-loaded or garage-loaded channel fires.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "enums/GameEnums.h"
#include "profile/definitions/TrackInfo.h"
#include "services/AdManager.h"
#include "ui/framework/MenuScreen.h"

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Pellucor::Quarnvane {
class LoadTrackSceneChannel;
class LoadRaceEventChannel;
class VoidEventChannel;
class MenuScreenEvent;
}  // namespace Pellucor::Quarnvane

namespace Pellucor::Quarnvane::Game {

class TrackSetup;

// What the swap asks of the advert manager for the interstitial after a race. The hub's advert
// manager offers it; without one (or when it does not offer it) no interstitial plays.
class IInterstitialAdService {
public:
    using AdPlacement = Ads::AdManager::Placements::AdPlacement;
    virtual ~IInterstitialAdService() = default;
    // An advert may be shown for the placement under its rules.
    virtual bool HasAdsLeftInPool(AdPlacement placement) = 0;
    // Interstitials are enabled, the advert SDK is ready and one is loaded.
    virtual bool IsInterstitialAvailable() = 0;
    // Shows one; onFinish runs when it has closed or failed.
    virtual void ShowInterstitialAdFromPool(AdPlacement placement, std::function<void()> onFinish) = 0;
    // Forgets that an advert was seen before the race (the garage has loaded).
    virtual void ClearDidSeePreRaceAd() = 0;

    // The hub's advert manager as an interstitial service; null when there is none.
    static IInterstitialAdService* Current();
};

class TrackManager : public Engine::Behaviour {
public:
    using AdPlacement = Ads::AdManager::Placements::AdPlacement;

    static constexpr const char* kGarageSceneName = "GarageScene";
    // Real seconds between two progress lines in the log.
    static constexpr double kProgressLogIntervalSeconds = 1.0;
    // Least change of the completed fraction that is reported on the progress channel.
    static constexpr float kProgressReportStep = 0.1f;
    // Real seconds the swap waits for the spawner to despawn the cars before it goes on anyway.
    static constexpr double kDespawnTimeoutSeconds = 5.0;

    // A loaded scene, remembered by its handle so that an unloaded one reads as invalid.
    struct SceneHandle {
        int handle = 0;
        std::string name;
        // The scene while it is loaded; null otherwise.
        Engine::Scene* Get() const;
        bool IsValid() const { return Get() != nullptr; }
    };

    // The one manager on the given object of the persistent scene (added when missing).
    static TrackManager* AddTo(Engine::GameObject& managers);

    // The setup component found in the scene loaded last.
    Engine::Ref<TrackSetup> trackSetupInNewScene;
    // The track last requested through the load-track channel (the manager's own copy).
    std::optional<TrackInfo> trackInfoNew;
    // The older scene, unloaded at the next swap.
    SceneHandle currentScene;
    // The scene loaded last.
    SceneHandle newScene;
    // A garage load is under way; selects the garage scene and the garage branch of the swap.
    bool isLoadingGarage = false;
    // The screen shown when the garage has loaded.
    UI::MenuScreen goToGarageSubMenu = UI::MenuScreen::MainMenu;
    // Set by the screens that end a race; consumed by the next swap whether or not an advert plays.
    static inline std::optional<AdPlacement> showInterstitialPlacement;

    // Asks the garage door for a screen change behind it once the garage has loaded. Set by the menu
    // framework; without it the garage simply stays on the screen raised on the visibility channel.
    static inline std::function<void(UI::MenuScreen)> garageDoorGoToMenu;
    // The zone name shown for a track; the localized name when unset.
    static inline std::function<std::string(Zone)> localizedZoneName;
    static std::string ZoneNameText(Zone zone);

    // Channel handlers.
    void OnLoadTrackScene(TrackInfo* trackInfo);
    void OnLoadRace(TrackInfo* trackInfo, GameMode gameMode);
    void OnLoadGarage();
    void OnLoadGarageWithMenu(UI::MenuScreen screen);

    // The background load of the requested track (or of the garage while isLoadingGarage is set).
    // `loaded` (when given) is set once the scene has loaded and been published.
    Engine::Routine LoadTrack();
    Engine::Routine LoadTrack(bool* loaded);
    // The swap to the scene loaded last.
    Engine::Routine LoadRace();
    // The garage request: background load of the garage, then the swap.
    Engine::Routine LoadGarage();

    // A scene loaded in the background that no swap has taken yet.
    bool hasPendingScene() const { return pendingSwap_; }
    // Background loads still running.
    int runningLoads() const { return runningLoads_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine RunBackgroundLoad(bool* loaded);
    void ReportFailure(const std::string& sceneName, const std::string& reason);
    // Unloads a background-loaded scene that no swap took, so a newer load does not leak it.
    void DropPendingScene();
    void PublishLoadedScene(bool garage, const std::optional<TrackInfo>& track);
    TrackSetup* FindSetup(const SceneHandle& scene) const;
    void RefreshSetupOfNewScene();

    bool pendingSwap_ = false;
    int runningLoads_ = 0;
    // The channel subscriptions held while enabled.
    SubscriptionList subscriptions_;
    // The track entry CurrentTrack points at; replaced (never changed) on every publish so that the
    // variable sees a new value.
    std::unique_ptr<TrackInfo> publishedTrack_;
};

}  // namespace Pellucor::Quarnvane::Game
