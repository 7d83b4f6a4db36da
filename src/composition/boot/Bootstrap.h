#pragma once
// The boot sequence: takes the game from the boot scene to the garage, or into the tutorial race
// for a player who has not finished the first tutorial step. One frame-stepped routine that runs
// named steps in a fixed order: each waits for its dependency and times itself, and the routine
// moves the loading circle forward between them.
#include <string>
#include <vector>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Pellucor::Quarnvane {

class LoadTrackSceneChannel;
class PlayerProfile;
class TrackInfo;
namespace UI {
class UIFadeIn;
}

class Bootstrap : public Engine::Behaviour {
public:
    bool playerInventoryLoaded = false;
    bool analyticsIsInitialized = false;
    static constexpr const char* managersSceneName = "Managers";
    static constexpr const char* menusSceneName = "Menus";
    UI::UIFadeIn* fadeIn = nullptr;
    Engine::Text* loadingDetailsLabel = nullptr;
    Engine::Image* loadingCircleFill = nullptr;

    Engine::Routine RunBootSequence();
    // Merges one scene into the active scene: load it additively, move its roots, unload it.
    Engine::Routine LoadScene(std::string sceneName);
    void RegisterEvents();
    void OnPlayerInventoryLoaded();
    void OnAnalyticsInitialized(bool success);

    // What the loading screen showed, in order (the fills and the loading texts).
    std::vector<float> shownFills;
    std::vector<std::string> shownTexts;
    bool bootCompleted() const { return completed_; }

    void Start() override;
    void OnDisable() override;

private:
    Engine::Routine Run();
    void Fill(float amount);
    void ShowText(std::string text);

    // The steps of RunBootSequence, in the order it runs them.
    void BeginBoot();
    Engine::Routine WaitForLocalization();
    Engine::Routine WaitForAssets();
    void SubscribeReadinessChannels();
    Engine::Routine RequestServerTime();
    Engine::Routine LoadProfile();
    Engine::Routine MergeManagersScene();
    Engine::Routine InitializeCrashReporter();
    Engine::Routine InitializeAnalytics();
    Engine::Routine InitializeRemoteConfig();
    Engine::Routine WaitForAccount();
    Engine::Routine LoadBackendSession();
    Engine::Routine MergeMenusScene();
    // Waits for a running fetch, then activates what was fetched.
    Engine::Routine ActivateRemoteConfig(const char* waitingText);
    Engine::Routine EnterGarageOrTutorial(PlayerProfile* profile);
    Engine::Routine GoToGarage();
    Engine::Routine LoadTutorialInBackground(TrackInfo& tutorial, LoadTrackSceneChannel& loadScene);
    Engine::Routine RaceTutorial(TrackInfo& tutorial);
    void ApplyPlayerSettings(PlayerProfile* profile);
    void FinishBoot();

    bool completed_ = false;
    SubscriptionList subscriptions_;  // the readiness channels, from RegisterEvents
    // State of one run of the routine. Kept here rather than in the routine's frame: waits
    // test plain flags through `this`.
    bool dependenciesAvailable_ = false;
    bool sceneLoaded_ = false;
    bool trackLoaded_ = false;
    bool trackLoadFailed_ = false;
};

}  // namespace Pellucor::Quarnvane
