/*
 * Brings the game from launch to the garage or the tutorial race in one coroutine that awaits its
 * steps strictly in order. A step typically raises a request on a channel and waits for a member
 * flag that a subscribed callback sets, so the subscriptions have to exist before the first
 * request. Steps whose service is missing are logged and passed over. A wait that never ends holds
 * up everything after it, and FinishBoot announces completion last.
 */
#include "composition/boot/Bootstrap.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "composition/links/Links.h"
#include "core/events/BoolEventChannel.h"
#include "core/events/StringEventChannel.h"
#include "core/events/VoidEventChannel.h"
#include "core/logging/Log.h"
#include "core/logging/StopwatchScope.h"
#include "core/text/Format.h"
#include "core/util/TimeUtil.h"
#include "devtools/DeveloperMenu.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hub/DV.h"
#include "hub/assets/Events.h"
#include "hub/assets/Events/Analytics.h"
#include "hub/assets/Events/Profile.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Tracks.h"
#include "hub/assets/Variables.h"
#include "localization/LocalizationSettings.h"
#include "localization/LocalizedStrings.h"
#include "online/RemoteEconomyManager.h"
#include "platform/CrashReporter.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/TrackList.h"
#include "profile/storage/TransactionLogStorageObject.h"
#include "race/events/LoadRaceEventChannel.h"
#include "race/events/LoadTrackSceneChannel.h"
#include "remoteconfig/RemoteConfig.h"
#include "services/Attribution.h"
#include "ui/framework/UIFadeIn.h"

namespace Pellucor::Quarnvane {

using Engine::Routine;
using Engine::Wait::RealSeconds;
using Engine::Wait::Until;
using Engine::Wait::While;
using Strings = Localization::LocalizedStrings::Bootstrap;

namespace {

// A step whose dependency is not part of this game yet goes on at once.
void Absent(const char* what) {
    Log::Startup(std::string("Boot: ") + what + " is absent; going on.");
}

// A request nobody listens to gets no answer: its service is absent.
template <class Channel>
bool Answered(Channel* channel) {
    // Callers raise their request only when this is true; with no listener, nothing would answer
    // and the wait that follows could last for ever.
    return channel && channel->OnEventRaised.HasListeners();
}

}  // namespace

void Bootstrap::Start() {
    StartRoutine(Run());
}

Routine Bootstrap::Run() {
    co_await RunBootSequence();
}

// Keeps each fraction in shownFills even when there is no image to update.
void Bootstrap::Fill(float amount) {
    if (loadingCircleFill) loadingCircleFill->SetFillAmount(amount);
    shownFills.push_back(amount);
    char text[32];
    // %g rounds to six significant digits, so the float 0.1 prints as 0.1 despite its inexact
    // binary value.
    std::snprintf(text, sizeof text, "Loading fill %g", static_cast<double>(amount));
    Log::Startup(text);
}

void Bootstrap::ShowText(std::string text) {
    // The label is set first because the next line moves the text away.
    if (loadingDetailsLabel) loadingDetailsLabel->SetText(text);
    shownTexts.push_back(std::move(text));
}

// Has to run before LoadProfile and InitializeAnalytics raise their requests, or the answers would
// be missed.
void Bootstrap::RegisterEvents() {
    if (auto* c = DVAssets::LoadPlayerProfileDoneChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &Bootstrap::OnPlayerInventoryLoaded);
    if (auto* c = DVAssets::InitAnalyticsDoneChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &Bootstrap::OnAnalyticsInitialized);
}

// After this the two flags can no longer be set from the channels, so a boot step still waiting
// for one would keep waiting.
void Bootstrap::OnDisable() {
    subscriptions_.Clear();
}

void Bootstrap::OnPlayerInventoryLoaded() {
    playerInventoryLoaded = true;
}

// The argument is ignored: either value releases the wait in InitializeAnalytics.
void Bootstrap::OnAnalyticsInitialized(bool) {
    analyticsIsInitialized = true;
}

// Lets a running fetch finish before activating, so that its values are included. The boot calls
// this twice, once for each fetch it starts, and needs DV::RemoteConfig() to be set.
Routine Bootstrap::ActivateRemoteConfig(const char* waitingText) {
    RemoteConfig* config = DV::RemoteConfig();
    if (config->info.isFetching) {
        Log::RemoteConfig(waitingText);
        co_await While([config] { return config->info.isFetching; });
    } else {
        Log::RemoteConfig("No fetch in progress. Activating config now.");
    }
    config->ActivateConfigNow();
    // Any status other than Pending ends the wait; the outcome itself is not examined.
    co_await While([config] { return config->info.lastActivationStatus == RemoteConfig::Status::Pending; });
}

// The boot, step by step. Each step waits for what it starts; the loading circle moves between them.
Routine Bootstrap::RunBootSequence() {
    BeginBoot();
    co_await WaitForLocalization();
    DeveloperMenu::EnsureExistance();
    ShowText(Strings::LOADINGMESSAGE_1());
    co_await WaitForAssets();
    Fill(0.1f);
    // Placed after the wait for DV::HasLoaded because the channels are looked up through DVAssets.
    SubscribeReadinessChannels();
    co_await RequestServerTime();
    ShowText(Strings::LOADINGMESSAGE_2());
    co_await LoadProfile();
    Fill(0.2f);
    ShowText(Strings::LOADINGMESSAGE_3());
    co_await MergeManagersScene();
    co_await InitializeCrashReporter();
    co_await InitializeAnalytics();
    co_await InitializeRemoteConfig();
    // Started but not awaited here: it can run while the account, session and menus load, and the
    // first ActivateRemoteConfig call collects it.
    DV::RemoteConfig()->Fetch();
    Fill(0.3f);
    ShowText(Strings::LOADINGMESSAGE_4());
    co_await WaitForAccount();
    Fill(0.4f);
    co_await LoadBackendSession();
    Fill(0.5f);
    ShowText(Strings::LOADINGMESSAGE_5());
    co_await MergeMenusScene();
    Fill(0.6f);
    co_await ActivateRemoteConfig("Waiting for first fetch...");
    // The second fetch starts only after the first one has been activated, and overlaps with
    // entering the garage or tutorial.
    DV::RemoteConfig()->FetchNow();
    RemoteEconomyManager::FetchRemoteEconomy(false);
    PlayerProfile* profile = DVAssets::PlayerProfile();
    co_await EnterGarageOrTutorial(profile);
    co_await ActivateRemoteConfig("Waiting for second fetch...");
    // Comes after the second activation because the time scale is read from the remote config.
    ApplyPlayerSettings(profile);
    FinishBoot();
}

void Bootstrap::BeginBoot() {
    Fill(0.0f);
    Engine::Runtime::Get().SetTargetFrameRate(60);
    Log::Startup("Booting!");
    // Installed before the first await, and so before the managers and menus scenes are merged.
    MenuLinks::Install();
}

Routine Bootstrap::WaitForLocalization() {
    StopwatchScope scope("Boot: Waiting for localization to initialize");
    // A null operation means there is nothing to wait for, so the boot goes on without
    // localization.
    if (auto init = Localization::LocalizationSettings::InitializationOperation())
        co_await init;
    else
        Absent("localization");
}

Routine Bootstrap::WaitForAssets() {
    StopwatchScope scope("Boot: Waiting for scriptable objects to load");
    co_await Until([] { return DV::HasLoaded(); });
}

void Bootstrap::SubscribeReadinessChannels() {
    StopwatchScope scope("Boot: Registering events");
    RegisterEvents();
}

Routine Bootstrap::RequestServerTime() {
    StopwatchScope scope("Boot: Fetching server time");
    // The bool result is not read: the boot continues whether or not the server time was obtained.
    Engine::Task<bool> request = Utils::TimeUtil::HasServerTimeAsync();
    co_await request;
}

Routine Bootstrap::LoadProfile() {
    StopwatchScope scope("Boot: Load player profile");
    VoidEventChannel* load = DVAssets::LoadPlayerProfileChannel();
    if (Answered(load)) {
        load->RaiseEvent();
        // If the profile is loaded within RaiseEvent, the flag is already true and this wait ends
        // at once.
        co_await Until([this] { return playerInventoryLoaded; });
    } else {
        Absent("the player profile");
    }
}

Routine Bootstrap::MergeManagersScene() {
    StopwatchScope scope("Boot: Loading managers");
    co_await LoadScene(managersSceneName);
}

// Waits for good while the crash reporter's dependencies cannot be resolved.
Routine Bootstrap::InitializeCrashReporter() {
    StopwatchScope scope(std::string("Boot: Initialize ") + Platform::CrashReporter::ServiceName);
    dependenciesAvailable_ = false;
    Platform::CrashReporter& reporter = Platform::CrashReporter::Current();
    // The task is kept in a variable so that its result can be read after the await.
    Engine::Task<Platform::DependencyStatus> check = reporter.CheckAndFixDependenciesAsync();
    co_await check;
    Platform::DependencyStatus status = check.Result();
    if (status != Platform::DependencyStatus::Available) {
        Log::Error(std::string("Could not resolve all ") + Platform::CrashReporter::ServiceName +
                       " dependencies: {0}",
                   std::string(Engine::EnumToString(status)));
    } else {
        dependenciesAvailable_ = true;
        // Turned on only once the dependencies are reported as available.
        reporter.SetReportUncaughtExceptionsAsFatal(true);
    }
    co_await Until([this] { return dependenciesAvailable_; });
}

Routine Bootstrap::InitializeAnalytics() {
    StopwatchScope scope("Boot: Init analytics");
    VoidEventChannel* init = DVAssets::InitAnalyticsChannel();
    if (Answered(init)) {
        init->RaiseEvent();
        co_await Until([this] { return analyticsIsInitialized; });
    } else {
        Absent("analytics");
    }
}

// Enables the config and waits until it is initialized; the boot sequence starts its first fetch
// only after this.
Routine Bootstrap::InitializeRemoteConfig() {
    StopwatchScope scope("Boot: Initializing Remote Config");
    RemoteConfig* config = DV::RemoteConfig();
    config->Enable();
    co_await Until([config] { return config->info.isInitialized; });
}

Routine Bootstrap::WaitForAccount() {
    StopwatchScope scope("Boot: Waiting for account to load");
    if (IAuthenticator* auth = DV::Authenticator()) {
        auth->Initialize();
        // Waits for initialization to complete, which says nothing about whether a login
        // succeeded.
        co_await Until([auth] { return auth->IsInitializationComplete(); });
    } else {
        Absent("the authenticator");
    }
}

// Connects the game-backend client, refreshing a login that failed once; without a client the
// device's transaction log is restored here.
Routine Bootstrap::LoadBackendSession() {
    StopwatchScope scope(std::string("Boot: Load ") + Log::BackendServiceName + " Session");
    IBackendClient* backend = DV::BackendClient();
    if (!backend) {
        Absent("the game-backend client");
        // The transaction log stays on this device until a client uploads it.
        if (!DV::TransactionLogObject())
            DV::SetTransactionLogObject(TransactionLogStorageObject::RestoreTransactionLog());
        co_return;
    }
    using Status = IBackendClient::ClientStatus;
    backend->Enable();
    co_await Until([backend] { return backend->isInitialized(); });
    // Looks at the status once per frame. Connected, NoSession and RefreshFailed each leave the
    // loop; a status such as RefreshingCredentials goes round again.
    while (true) {
        Status status = backend->clientStatus();
        if (status == Status::Connected) {
            // The attribution service's user id follows the backend session.
            Pellucor::Attribution::UpdateCustomUserId();
            break;
        }
        if (status == Status::NoSession) break;
        if (status == Status::RefreshFailed) {
            // Forget lets the refresh run without awaiting its task; progress is followed through
            // the status instead. That works only if RefreshLogin has already set
            // RefreshingCredentials when it returns. There is one retry, and the boot goes on
            // whatever status it ends with.
            backend->RefreshLogin().Forget();
            co_await While([backend] { return backend->clientStatus() == Status::RefreshingCredentials; });
            break;
        }
        // Gives the frame back to the engine; without it the loop would spin and the status could
        // not change.
        co_await Engine::Wait::NextFrame();
    }
}

Routine Bootstrap::MergeMenusScene() {
    StopwatchScope scope("Boot: Loading menus");
    co_await LoadScene(menusSceneName);
}

// A player past the first tutorial step goes to the garage; a new one races the tutorial track,
// or goes to the garage when that track fails to load.
Routine Bootstrap::EnterGarageOrTutorial(PlayerProfile* profile) {
    // A null profile is treated like a new player and takes the tutorial path.
    if (profile && profile->HasCompletedFirstTutorialStep()) {
        co_await GoToGarage();
        co_return;
    }
    if (auto* door = DVAssets::OpenGarageDoorChannel()) door->RaiseEvent();
    // Cleared so that values left from an earlier load can't end the waits below too soon.
    sceneLoaded_ = false;
    trackLoaded_ = false;
    TrackList* tracks = DVAssets::TrackList();
    // Held in this coroutine's frame, so the references and pointers passed on stay valid while
    // the two child routines run.
    std::optional<TrackInfo> tutorial =
        tracks ? tracks->GetTrackInfoFromSceneName(TrackList::tutorialRaceSceneName) : std::nullopt;
    LoadTrackSceneChannel* loadScene = DVAssets::LoadTrackSceneChannel();
    if (tutorial && Answered(loadScene)) co_await LoadTutorialInBackground(*tutorial, *loadScene);
    // trackLoadFailed_ is read only when the first two tests pass, which means
    // LoadTutorialInBackground has just reset and updated it.
    if (tutorial && Answered(loadScene) && trackLoadFailed_) {
        Log::Error("The tutorial track did not load; going to the garage");
        co_await GoToGarage();
    } else if (tutorial && Answered(loadScene)) {
        co_await RaceTutorial(*tutorial);
    } else {
        // Names what was missing: the loader if the track was found, otherwise the track itself.
        Absent(tutorial ? "the track loader" : "the tutorial track");
    }
}

Routine Bootstrap::GoToGarage() {
    if (auto* garage = DVAssets::LoadGarageChannel()) garage->RaiseEvent();
    // A fixed second in real time, not a wait for a sign that the garage has loaded.
    co_await RealSeconds(1.0);
}

// Until the scene is loaded, or its load failed: a failing track must not hold the boot for ever.
Routine Bootstrap::LoadTutorialInBackground(TrackInfo& tutorial, LoadTrackSceneChannel& loadScene) {
    // Both subscriptions are made before the request is raised, so an answer given inside
    // RaiseEvent is not lost.
    Subscription loaded, failed;
    if (VoidEventChannel* backgroundLoaded = DVAssets::SceneLoadedInBackgroundChannel())
        loaded = backgroundLoaded->OnEventRaised.Subscribe(
            Callback<>(this, "boot.sceneLoaded", [this] { sceneLoaded_ = true; }));
    trackLoadFailed_ = false;
    if (StringEventChannel* loadFailed = DVAssets::TrackLoadFailedChannel())
        failed = loadFailed->OnEventRaised.Subscribe(Callback<const std::string&>(
            this, "boot.trackLoadFailed", [this](const std::string&) { trackLoadFailed_ = true; }));
    loadScene.RaiseEvent(&tutorial);
    co_await Until([this] { return sceneLoaded_ || trackLoadFailed_; });
    // Dropped as soon as the wait ends, so that later track loads don't change the flags.
    loaded.Reset();
    failed.Reset();
}

Routine Bootstrap::RaceTutorial(TrackInfo& tutorial) {
    co_await RealSeconds(1.0);
    Subscription loaded;
    // Subscribed before the race is requested, for the same reason as in the background load.
    if (VoidEventChannel* trackLoaded = DVAssets::TrackLoadedChannel())
        loaded = trackLoaded->OnEventRaised.Subscribe(
            Callback<>(this, "boot.trackLoaded", [this] { trackLoaded_ = true; }));
    if (auto* race = DVAssets::LoadRaceEventChannel()) race->RaiseEvent(&tutorial, GameMode::Tutorial);
    co_await Until([this] { return trackLoaded_; });
    loaded.Reset();
    co_await RealSeconds(0.5);
}

void Bootstrap::ApplyPlayerSettings(PlayerProfile* profile) {
    if (profile) profile->UpdateControls();
    Engine::Time::SetTimeScale(RemoteConfig::Difficulty::timeScale());
}

void Bootstrap::FinishBoot() {
    if (loadingDetailsLabel) {
        loadingDetailsLabel->SetEnabled(false);
        Engine::Destroy(loadingDetailsLabel->gameObject());
        // The label's object has been destroyed, and the null tells ShowText and a repeated
        // FinishBoot to leave it alone.
        loadingDetailsLabel = nullptr;
    }
    Fill(1.0f);
    if (fadeIn) fadeIn->StartFade();
    // Set before the channel is raised, so listeners already find the boot marked as completed.
    completed_ = true;
    if (auto* done = DVAssets::BootstrapDoneChannel()) done->RaiseEvent();
    Log::Startup("Boot completed. Enjoy! :D");
}

// Loads a scene beside the active one, moves its root objects across and unloads the emptied
// scene. The name is taken by value because the coroutine still needs it after suspending.
Routine Bootstrap::LoadScene(std::string sceneName) {
    Log::Startup("Waiting for " + sceneName + " to load...");
    Engine::SceneManager& scenes = Engine::Runtime::Get().scenes();
    scenes.LoadScene(sceneName, Engine::LoadSceneMode::Additive);
    // The scene is looked up by name one frame after the request, not directly after it. If it
    // isn't found, the move is skipped and the boot goes on.
    co_await Engine::Wait::NextFrame();
    Log::Startup(sceneName + " loaded. Moving objects to active scene...");
    if (Engine::Scene* scene = scenes.GetSceneByName(sceneName)) {
        // This is a separate vector, so moving objects out of the scene doesn't disturb the loop.
        // The log counts from 1: the first of three roots is "1 of 3".
        std::vector<Engine::GameObject*> roots = scene->GetRootGameObjects();
        for (size_t i = 0; i < roots.size(); ++i) {
            Log::Startup(Format("Moving object {0} of {1}: {2}...", static_cast<int>(i + 1),
                                static_cast<int>(roots.size()), roots[i]->name));
            // Moving has to come before the unload, which would otherwise take the objects down
            // with their scene.
            scenes.MoveGameObjectToScene(roots[i], scenes.GetActiveScene());
        }
        Log::Startup("Unloading " + sceneName + "...");
        // The unload is awaited only when an operation is returned.
        if (auto unload = scenes.UnloadSceneAsync(scene)) co_await unload;
    }
    Log::Startup("Done loading " + sceneName);
}

}  // namespace Pellucor::Quarnvane
