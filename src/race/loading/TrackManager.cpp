#include "race/loading/TrackManager.h"

#include <cmath>

#include "core/events/FloatEventChannel.h"
#include "core/events/StringEventChannel.h"
#include "core/events/VoidEventChannel.h"
#include "core/logging/Log.h"
#include "core/variables/BoolVariable.h"
#include "core/variables/IntVariable.h"
#include "core/variables/StringVariable.h"
#include "engine/assets/Addresses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "hub/DV.h"
#include "hub/assets/Events/Analytics.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Variables.h"
#include "hub/assets/Variables/Player.h"
#include "localization/LocalizationFunctions.h"
#include "profile/PlayerProfile.h"
#include "profile/TrackInfoVariable.h"
#include "profile/records/ProfileData.h"
#include "profile/records/UserSettings.h"
#include "race/events/LoadRaceEventChannel.h"
#include "race/events/LoadTrackSceneChannel.h"
#include "race/loading/TrackLoader.h"
#include "race/loading/TrackSetup.h"
#include "race/loading/TrackSetupVariable.h"
#include "services/SendAnalyticsEventChannel.h"
#include "ui/framework/events/MenuScreenEvent.h"

namespace Pellucor::Quarnvane::Game {

namespace {

Engine::SceneManager& Scenes() {
    return Engine::Runtime::Get().scenes();
}

TrackManager::SceneHandle HandleOf(const Engine::Scene* scene) {
    if (!scene) return {};
    return {scene->handle(), scene->name()};
}

void RaiseProgress(float progress) {
    if (FloatEventChannel* channel = DVAssets::TrackLoadProgressChannel()) channel->RaiseEvent(progress);
}

void RaiseVoid(VoidEventChannel* channel) {
    if (channel) channel->RaiseEvent();
}

void ShowScreen(UI::MenuScreen screen) {
    if (MenuScreenEvent* channel = DVAssets::MenuScreenVisibilityChannel()) channel->RaiseEvent(screen);
}

bool PlayersStillSpawned() {
    BoolVariable* spawned = DVAssets::PlayersSpawned();
    return spawned && spawned->value;
}

}  // namespace

// ---- interstitial service ----

IInterstitialAdService* IInterstitialAdService::Current() {
    return dynamic_cast<IInterstitialAdService*>(DV::AdManager());
}

// ---- scene handles ----

Engine::Scene* TrackManager::SceneHandle::Get() const {
    if (handle == 0) return nullptr;
    Engine::SceneManager& scenes = Scenes();
    for (int i = 0; i < scenes.sceneCount(); ++i) {
        Engine::Scene* scene = scenes.GetSceneAt(i);
        if (scene && scene->handle() == handle) return scene->isLoaded() ? scene : nullptr;
    }
    return nullptr;
}

// ---- set-up ----

TrackManager* TrackManager::AddTo(Engine::GameObject& managers) {
    if (TrackManager* existing = managers.GetComponent<TrackManager>()) return existing;
    return managers.AddComponent<TrackManager>();
}

std::string TrackManager::ZoneNameText(Zone zone) {
    if (localizedZoneName) return localizedZoneName(zone);
    return Localization::LocalizationFunctions::ZoneName(zone);
}

void TrackManager::OnEnable() {
    if (auto* channel = DVAssets::LoadTrackSceneChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &TrackManager::OnLoadTrackScene);
    if (auto* channel = DVAssets::LoadRaceEventChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &TrackManager::OnLoadRace);
    if (auto* channel = DVAssets::LoadGarageChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &TrackManager::OnLoadGarage);
    if (auto* channel = DVAssets::LoadGarageWithMenuChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &TrackManager::OnLoadGarageWithMenu);
}

void TrackManager::OnDisable() {
    // The channels the manager subscribed to, also when the hub has gone first.
    subscriptions_.Clear();
    // Nothing loads or swaps while disabled.
    StopAllRoutines();
    runningLoads_ = 0;
    isLoadingGarage = false;
}

// ---- channel handlers ----

void TrackManager::OnLoadTrackScene(TrackInfo* trackInfo) {
    if (!trackInfo) {
        Log::Error("LoadTrackScene: no track given");
        return;
    }
    trackInfoNew = *trackInfo;
    StartRoutine(LoadTrack());
}

void TrackManager::OnLoadRace(TrackInfo* trackInfo, GameMode gameMode) {
    TrackSetup* setup = trackSetupInNewScene.get();
    if (!setup)
        if (TrackSetupVariable* variable = DVAssets::TrackSetup()) setup = variable->value.get();
    if (setup) {
        setup->gameMode = gameMode;
        // The track definition's laps win for the race; RaceLaps keeps the scene's value.
        if (trackInfo) setup->LapCount = trackInfo->laps;
        RefreshSetupOfNewScene();
    }
    StartRoutine(LoadRace());
}

void TrackManager::OnLoadGarage() {
    goToGarageSubMenu = UI::MenuScreen::MainMenu;
    if (isLoadingGarage) return;  // the running request opens the new screen at its end
    StartRoutine(LoadGarage());
}

void TrackManager::OnLoadGarageWithMenu(UI::MenuScreen screen) {
    goToGarageSubMenu = screen;
    if (isLoadingGarage) return;
    StartRoutine(LoadGarage());
}

// ---- background load ----

Engine::Routine TrackManager::LoadTrack() {
    return LoadTrack(nullptr);
}

Engine::Routine TrackManager::LoadTrack(bool* loaded) {
    // Counted while it runs; a stopped routine is forgotten in OnDisable.
    ++runningLoads_;
    co_await RunBackgroundLoad(loaded);
    if (runningLoads_ > 0) --runningLoads_;
}

Engine::Routine TrackManager::RunBackgroundLoad(bool* loaded) {
    // The request as it stands now; a newer one may replace trackInfoNew while this load runs.
    const bool garage = isLoadingGarage;
    const std::optional<TrackInfo> track = garage ? std::nullopt : trackInfoNew;
    const std::string sceneName =
        garage ? std::string(kGarageSceneName) : (track ? track->sceneName : std::string());
    Log::Verbose("Loading scene " + sceneName);
    RaiseProgress(0.0f);

    // A scene loaded earlier that no swap has taken would otherwise stay loaded for good.
    DropPendingScene();

    Engine::LoadHandle<std::vector<Engine::ResourceLocation>> locations =
        Engine::Addresses::Get().LoadResourceLocationsAsync(sceneName);
    co_await locations;
    bool hasSceneLocation = false;
    for (const Engine::ResourceLocation& location : locations.Result()) hasSceneLocation |= location.isScene;
    if (!hasSceneLocation) {
        // Nothing to load: a failure, never the previous scene published as if it were the new one.
        ReportFailure(sceneName, "no location in the content catalogue");
        co_return;
    }

    Engine::LoadHandle<Engine::SceneInstance> handle = TrackLoader::LoadTrack(sceneName);
    double lastLogTime = Engine::Time::realtimeSinceStartup();
    float lastReported = 0.0f;
    while (!handle.isDone()) {
        const float fraction = handle.PercentComplete();
        const double now = Engine::Time::realtimeSinceStartup();
        if (now - lastLogTime > kProgressLogIntervalSeconds) {
            Log::Verbose("Loading {0} {1:P} complete...", sceneName, fraction);
            lastLogTime = now;
        }
        if (std::fabs(fraction - lastReported) > kProgressReportStep) {
            RaiseProgress(fraction);
            lastReported = fraction;
        }
        co_await Engine::Wait::NextFrame();
    }

    if (handle.Status() != Engine::AsyncOperationStatus::Succeeded) {
        ReportFailure(sceneName, "exception: " + handle.OperationException());
        co_return;
    }
    Engine::Scene* scene = handle.Result().scene;
    if (!scene || !scene->isLoaded()) {
        Log::Warning("Could not load " + sceneName + ", the loaded scene was invalid.");
        Log::CrashReport("Load scene \"" + sceneName + "\" failed: invalid");
        co_return;
    }

    // A load that ran alongside this one may have finished first and left its scene pending.
    DropPendingScene();
    currentScene = newScene;
    newScene = HandleOf(scene);
    pendingSwap_ = true;
    RaiseProgress(1.0f);
    Log::Verbose("{0} loaded with status: {1}", sceneName, "Succeeded");

    Log::Verbose("Fetching Track Setup (settings)");
    RefreshSetupOfNewScene();

    // Low graphics quality goes without the scene's dynamic props.
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    const UserSettings* settings = profile ? profile->userSettings() : nullptr;
    if (settings && settings->graphicQuality() == UserSettings::GraphicQuality::LOW) {
        for (Engine::GameObject* root : scene->GetRootGameObjects()) {
            if (root->name != "Track") continue;
            if (Engine::Transform* props = root->transform()->Find("DynamicProps")) {
                Engine::Destroy(props->gameObject());
                break;
            }
        }
    }

    PublishLoadedScene(garage, track);
    Log::CrashReport("Loaded scene \"" + sceneName + "\"");
    RaiseVoid(DVAssets::SceneLoadedInBackgroundChannel());
    if (loaded) *loaded = true;
}

void TrackManager::ReportFailure(const std::string& sceneName, const std::string& reason) {
    Log::CrashReport("Load scene \"" + sceneName + "\" failed: " + reason);
    if (StringEventChannel* channel = DVAssets::TrackLoadFailedChannel()) channel->RaiseEvent(sceneName);
}

void TrackManager::DropPendingScene() {
    if (!pendingSwap_) return;
    pendingSwap_ = false;
    if (Engine::Scene* pending = newScene.Get(); pending && newScene.handle != currentScene.handle) {
        Log::Verbose("Unloading " + pending->name() + ", which was loaded but never shown");
        Scenes().UnloadSceneAsync(pending);
    }
    newScene = currentScene;
    trackSetupInNewScene = nullptr;
}

void TrackManager::PublishLoadedScene(bool garage, const std::optional<TrackInfo>& track) {
    TrackSetup* setup = trackSetupInNewScene.get();
    if (!setup) Log::Warning("No TrackSetup found in scene " + newScene.name);
    if (!garage) {
        if (setup)
            if (IntVariable* laps = DVAssets::RaceLaps()) laps->SetValue(setup->LapCount);
        const std::string sceneName = track ? track->sceneName : std::string();
        if (StringVariable* name = DVAssets::TrackName()) name->SetValue(sceneName);
        if (TrackInfoVariable* current = DVAssets::CurrentTrack()) {
            // A fresh entry each time, so the variable sees a new value; the old one goes after.
            std::unique_ptr<TrackInfo> fresh = track ? std::make_unique<TrackInfo>(*track) : nullptr;
            current->SetValue(fresh.get());
            publishedTrack_ = std::move(fresh);
        }
        if (PlayerProfile* profile = DVAssets::PlayerProfile())
            if (ProfileData* data = profile->profileData()) data->lastPlayedTrack = sceneName;
        if (StringVariable* zone = DVAssets::ZoneName()) {
            std::string lower = sceneName;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            zone->SetValue(lower == "parkinglot" ? std::string("parkinglot")
                                                 : ZoneNameText(track ? track->zone : Zone::NewZealand));
        }
        if (setup && setup->Navigation)
            if (BoolVariable* disable = DVAssets::DisableSections())
                disable->SetValue(setup->Navigation->DisableSections);
    } else {
        if (TrackInfoVariable* current = DVAssets::CurrentTrack()) {
            current->SetValue(nullptr);
            publishedTrack_.reset();
        }
        if (StringVariable* zone = DVAssets::ZoneName()) zone->SetValue("Garage");
    }
    if (TrackSetupVariable* variable = DVAssets::TrackSetup()) {
        // A second copy of the scene on show (the tutorial the boot loaded, raced again) has the
        // same Name, which the variable counts as the same setup and keeps the old one; that one
        // goes with the old scene at the swap, so the new copy's setup is held without a notice.
        if (setup && variable->value && variable->value.get() != setup && variable->value->Equals(setup))
            variable->value = Engine::Ref<TrackSetup>(setup);
        else
            variable->SetValue(Engine::Ref<TrackSetup>(setup));
    }
}

TrackSetup* TrackManager::FindSetup(const SceneHandle& scene) const {
    Engine::Scene* s = scene.Get();
    if (!s) return nullptr;
    for (Engine::GameObject* root : s->GetRootGameObjects())
        if (TrackSetup* setup = root->GetComponent<TrackSetup>()) return setup;
    return nullptr;
}

void TrackManager::RefreshSetupOfNewScene() {
    trackSetupInNewScene = FindSetup(newScene);
    if (TrackSetup* setup = trackSetupInNewScene.get()) setup->UpdateSkybox();
}

// ---- swap ----

Engine::Routine TrackManager::LoadRace() {
    // A background load still under way finishes first, so the swap takes the newest scene.
    co_await Engine::Wait::Until([this] { return runningLoads_ == 0; });
    pendingSwap_ = false;
    // The scenes of this swap; a load started meanwhile leaves its own scene pending for the next.
    const SceneHandle target = newScene;
    const SceneHandle leaving = currentScene;

    RaiseVoid(DVAssets::DespawnPlayersChannel());
    const double despawnStart = Engine::Time::realtimeSinceStartup();
    co_await Engine::Wait::Until([despawnStart] {
        return !PlayersStillSpawned() ||
               Engine::Time::realtimeSinceStartup() - despawnStart > kDespawnTimeoutSeconds;
    });
    if (PlayersStillSpawned()) Log::Warning("The cars were not despawned in time; swapping scenes anyway");

    ShowScreen(UI::MenuScreen::Loading);
    Engine::Scene* next = target.Get();
    if (next) Scenes().SetActiveScene(next);

    Engine::Scene* previous = leaving.Get();
    if (previous && previous != next) {
        Log::Verbose("Unloading active track");
        Engine::AsyncOperationPtr unload = Scenes().UnloadSceneAsync(previous);
        co_await unload;
        // Assets live in the asset store for the whole process: no unreferenced ones to unload.
        RaiseVoid(DVAssets::TrackUnloadedChannel());
    }
    currentScene = target;

    if (showInterstitialPlacement) {
        const AdPlacement placement = *showInterstitialPlacement;
        showInterstitialPlacement.reset();
        // The placement's rules decide first; only then is an advert asked for and, when one is
        // loaded, shown.
        IInterstitialAdService* adverts = IInterstitialAdService::Current();
        if (adverts && adverts->HasAdsLeftInPool(placement)) {
            if (auto* channel = DVAssets::SendAnalyticsEventChannel())
                channel->RaiseEvent(Analytics::Analytics::Event::ad_interstitial_requested,
                                    std::vector<Analytics::AnalyticsParameter>{
                                        {"ad_format", std::string(Engine::EnumName(placement))}});
            if (adverts->IsInterstitialAvailable()) {
                // The flag outlives the manager if the advert closes after it is gone.
                auto finished = std::make_shared<bool>(false);
                adverts->ShowInterstitialAdFromPool(placement, [finished] { *finished = true; });
                const bool* done = finished.get();
                co_await Engine::Wait::Until([done] { return *done; });
            }
        }
    }

    if (isLoadingGarage) {
        isLoadingGarage = false;
        if (IInterstitialAdService* adverts = IInterstitialAdService::Current())
            adverts->ClearDidSeePreRaceAd();
        RaiseVoid(DVAssets::GarageLoadedChannel());
        ShowScreen(goToGarageSubMenu);
        if (garageDoorGoToMenu) garageDoorGoToMenu(goToGarageSubMenu);
    } else {
        ShowScreen(UI::MenuScreen::Nothing);
        RaiseVoid(DVAssets::TrackLoadedChannel());
    }
    RefreshSetupOfNewScene();
}

// ---- garage ----

Engine::Routine TrackManager::LoadGarage() {
    isLoadingGarage = true;
    bool loaded = false;
    co_await LoadTrack(&loaded);
    if (!loaded) {
        // The failure has been reported; the current scene stays in use and a later request may
        // try again.
        isLoadingGarage = false;
        co_return;
    }
    co_await LoadRace();
}

}  // namespace Pellucor::Quarnvane::Game
