/*
 * Tracks two readiness signals in plain flags and starts a routine that does nothing but let one
 * frame pass. Enabling subscribes to the channels and disabling drops the subscriptions, while the
 * flags keep their values. LoadScene stands apart from that routine and empties a loaded scene
 * into the active one.
 */
#include "composition/boot/QuickRaceBootstrap.h"

#include "core/events/BoolEventChannel.h"
#include "core/events/VoidEventChannel.h"
#include "core/logging/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "hub/assets/Events/Analytics.h"
#include "hub/assets/Events/Profile.h"
#include "race/events/LoadRaceEventChannel.h"
#include "race/events/LoadTrackSceneChannel.h"

namespace Pellucor::Quarnvane {

void QuickRaceBootstrap::OnEnable() {
    // A channel that does not exist can never be raised, so its flag is set at once; otherwise
    // whoever waits on the flag would wait forever.
    if (auto* c = DVAssets::LoadPlayerProfileDoneChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &QuickRaceBootstrap::OnPlayerInventoryLoaded);
    else
        playerInventoryLoaded = true;
    if (auto* c = DVAssets::InitAnalyticsDoneChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &QuickRaceBootstrap::OnAnalyticsInitialized);
    else
        analyticsIsInitialized = true;
}

void QuickRaceBootstrap::OnDisable() {
    subscriptions_.Clear();
}

void QuickRaceBootstrap::Start() {
    StartRoutine(Run());
}

Engine::Routine QuickRaceBootstrap::Run() {
    co_await RunBootSequence();
}

Engine::Routine QuickRaceBootstrap::RunBootSequence() {
    co_await Engine::Wait::NextFrame();
}

Engine::Routine QuickRaceBootstrap::LoadScene(std::string sceneName) {
    Engine::SceneManager& scenes = Engine::Runtime::Get().scenes();
    Engine::AsyncOperationPtr load = scenes.LoadSceneAsync(sceneName, Engine::LoadSceneMode::Additive);
    if (!load) {
        Log::Error("Failed to load menu scene");
        co_return;
    }
    co_await load;
    if (Engine::Scene* scene = scenes.GetSceneByName(sceneName)) {
        // The roots leave before the unload, because unloading a scene destroys the objects still
        // in it.
        for (Engine::GameObject* root : scene->GetRootGameObjects())
            scenes.MoveGameObjectToScene(root, scenes.GetActiveScene());
        if (auto unload = scenes.UnloadSceneAsync(scene)) co_await unload;
    }
}

}  // namespace Pellucor::Quarnvane
