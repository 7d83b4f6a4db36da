/*
 * Runs the game's start-up as one coroutine, from the first loading fill to the event that
 * announces the end of the boot. Its numbered steps run strictly in order, because later ones use
 * what earlier ones loaded or set up, largely through DV. Services that answer by event set a flag
 * on this object and the routine polls it, so the subscriptions are made before the requests are
 * raised. A missing localization, profile, analytics, account or backend service is logged and
 * passed over. Two remote config fetches run alongside other steps and are activated later by a
 * shared helper.
 */
#include "core/boot/Bootstrap.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "core/events/BoolEventChannel.h"
#include "core/events/StringEventChannel.h"
#include "core/events/VoidEventChannel.h"
#include "core/hub/DV.h"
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
#include "localization/LocalizationSettings.h"
#include "localization/LocalizedStrings.h"
#include "online/RemoteConfig.h"
#include "online/RemoteEconomyManager.h"
#include "platform/CrashReporter.h"
#include "profile/PlayerProfile.h"
#include "profile/TrackList.h"
#include "profile/storage/TransactionLogStorageObject.h"
#include "race/events/LoadRaceEventChannel.h"
#include "race/events/LoadTrackSceneChannel.h"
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
    // Tested before a request whose answer the boot waits for; without it, the wait would poll a
    // flag that nobody sets. A null channel counts as unanswered too.
    return channel && channel->OnEventRaised.HasListeners();
}

}  // namespace

void Bootstrap::Start() {
    StartRoutine(Run());
}

Routine Bootstrap::Run() {
    co_await RunBootSequence();
}

// Records the amount even when no image is assigned, so shownFills holds the full progress
// history. %g drops the float's rounding noise: 0.1f is logged as "Loading fill 0.1" and 1.0f as
// "Loading fill 1".
void Bootstrap::Fill(float amount) {
    if (loadingCircleFill) loadingCircleFill->SetFillAmount(amount);
    shownFills.push_back(amount);
    char text[32];
    std::snprintf(text, sizeof text, "Loading fill %g", static_cast<double>(amount));
    Log::Startup(text);
}

// The label is set first because the last line moves the string into shownTexts and leaves the
// parameter without its text.
void Bootstrap::ShowText(std::string text) {
    if (loadingDetailsLabel) loadingDetailsLabel->SetText(text);
    shownTexts.push_back(std::move(text));
}

// Needs DV to have loaded, since the channels come from it; a null channel is skipped. The
// subscriptions are gathered in one member so that OnDisable can drop them together.
void Bootstrap::RegisterEvents() {
    if (auto* c = DV::LoadPlayerProfileDoneChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &Bootstrap::OnPlayerInventoryLoaded);
    if (auto* c = DV::InitAnalyticsDoneChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &Bootstrap::OnAnalyticsInitialized);
}

// After this the channels no longer call into this object, so its two answer flags stay as they
// are.
void Bootstrap::OnDisable() {
    subscriptions_.Clear();
}

// Only sets the flag that step 7 polls; the routine resumes by itself, not from inside the event.
void Bootstrap::OnPlayerInventoryLoaded() {
    playerInventoryLoaded = true;
}

// The bool is ignored: either value counts as an answer and ends the wait in step 10.
void Bootstrap::OnAnalyticsInitialized(bool) {
    analyticsIsInitialized = true;
}

// Finishes a fetch started earlier. It waits until no fetch is running, activates what is there,
// then waits until the activation has left Pending. It doesn't look at how either one ended, so a
// failed fetch or activation doesn't stop the boot here.
Routine Bootstrap::ActivateRemoteConfig(const char* waitingText) {
    RemoteConfig* config = DV::RemoteConfig();
    if (config->info.isFetching) {
        Log::RemoteConfig(waitingText);
        co_await While([config] { return config->info.isFetching; });
    } else {
        Log::RemoteConfig("No fetch in progress. Activating config now.");
    }
    config->ActivateConfigNow();
    co_await While([config] { return config->info.lastActivationStatus == RemoteConfig::Status::Pending; });
}

Routine Bootstrap::RunBootSequence() {
    // 1.
    Fill(0.0f);
    Engine::Runtime::Get().SetTargetFrameRate(60);
    Log::Startup("Booting!");

    {  // 2.
        // The scope object lives in the coroutine's frame and so survives the awaits; it spans the
        // whole step up to the closing brace.
        StopwatchScope scope("Boot: Waiting for localization to initialize");
        if (auto init = Localization::LocalizationSettings::InitializationOperation())
            co_await init;
        else
            Absent("localization");
    }
    // 3.
    DeveloperMenu::EnsureExistance();
    ShowText(Strings::LOADINGMESSAGE_1());
    {  // 4.
        StopwatchScope scope("Boot: Waiting for scriptable objects to load");
        // Everything below that asks DV for a channel, a service or the profile relies on this
        // wait.
        co_await Until([] { return DV::HasLoaded(); });
    }
    // 5.
    Fill(0.1f);
    {
        StopwatchScope scope("Boot: Registering events");
        // Has to come before steps 7 and 10: a listener may answer while RaiseEvent is still
        // running, and an answer sent before the subscription would be lost.
        RegisterEvents();
    }
    {  // 6.
        StopwatchScope scope("Boot: Fetching server time");
        Engine::Task<bool> request = Utils::TimeUtil::HasServerTimeAsync();
        // Only completion matters here. The bool result is not read, so either outcome lets the
        // boot go on.
        co_await request;
    }
    // 7.
    ShowText(Strings::LOADINGMESSAGE_2());
    {
        StopwatchScope scope("Boot: Load player profile");
        VoidEventChannel* load = DV::LoadPlayerProfileChannel();
        if (Answered(load)) {
            load->RaiseEvent();
            // If the answer already came during RaiseEvent, the flag is set and the condition
            // holds at its first test.
            co_await Until([this] { return playerInventoryLoaded; });
        } else {
            Absent("the player profile");
        }
    }
    // 8.
    Fill(0.2f);
    ShowText(Strings::LOADINGMESSAGE_3());
    {
        StopwatchScope scope("Boot: Loading managers");
        co_await LoadScene(managersSceneName);
    }
    {  // 9.
        StopwatchScope scope(std::string("Boot: Initialize ") + Platform::CrashReporter::ServiceName);
        dependenciesAvailable_ = false;
        Platform::CrashReporter& reporter = Platform::CrashReporter::Current();
        Engine::Task<Platform::DependencyStatus> check = reporter.CheckAndFixDependenciesAsync();
        co_await check;
        // The result is read after the await, when the check has finished.
        Platform::DependencyStatus status = check.Result();
        if (status != Platform::DependencyStatus::Available) {
            Log::Error(std::string("Could not resolve all ") + Platform::CrashReporter::ServiceName +
                           " dependencies: {0}",
                       std::string(Engine::EnumToString(status)));
        } else {
            dependenciesAvailable_ = true;
            reporter.SetReportUncaughtExceptionsAsFatal(true);
        }
        co_await Until([this] { return dependenciesAvailable_; });
    }
    {  // 10.
        StopwatchScope scope("Boot: Init analytics");
        VoidEventChannel* init = DV::InitAnalyticsChannel();
        if (Answered(init)) {
            init->RaiseEvent();
            co_await Until([this] { return analyticsIsInitialized; });
        } else {
            Absent("analytics");
        }
    }
    {  // 11.
        StopwatchScope scope("Boot: Initializing Remote Config");
        RemoteConfig* config = DV::RemoteConfig();
        config->Enable();
        co_await Until([config] { return config->info.isInitialized; });
    }
    // Not awaited: steps 12 to 14 go on meanwhile, and step 15 waits for this fetch and activates
    // it.
    DV::RemoteConfig()->Fetch();
    // 12.
    Fill(0.3f);
    ShowText(Strings::LOADINGMESSAGE_4());
    {
        StopwatchScope scope("Boot: Waiting for account to load");
        if (IAuthenticator* auth = DV::Authenticator()) {
            auth->Initialize();
            co_await Until([auth] { return auth->IsInitializationComplete(); });
        } else {
            Absent("the authenticator");
        }
    }
    // 13.
    Fill(0.4f);
    {
        StopwatchScope scope(std::string("Boot: Load ") + Log::BackendServiceName + " Session");
        if (IBackendClient* backend = DV::BackendClient()) {
            using Status = IBackendClient::ClientStatus;
            backend->Enable();
            co_await Until([backend] { return backend->isInitialized(); });
            // Looks at the session once per frame until it reaches a state the boot can leave
            // with: Connected, NoSession or RefreshFailed. Any other status means another look in
            // the next frame.
            while (true) {
                Status status = backend->clientStatus();
                if (status == Status::Connected) {
                    // The attribution service's user id follows the backend session (analytics issue).
                    break;
                }
                // Having no session is an accepted outcome, so the boot goes on without one.
                if (status == Status::NoSession) break;
                if (status == Status::RefreshFailed) {
                    // One new login attempt is made and its task is not kept; progress is followed
                    // through the client status instead. The break after the wait ends the loop
                    // whatever the new status is, so repeated failures can't keep the boot here.
                    backend->RefreshLogin().Forget();
                    co_await While(
                        [backend] { return backend->clientStatus() == Status::RefreshingCredentials; });
                    break;
                }
                co_await Engine::Wait::NextFrame();
            }
        } else {
            // A log object that DV already holds is kept; the stored one is restored only when
            // there is none.
            Absent("the game-backend client");
            // The transaction log stays on this device until a client uploads it.
            if (!DV::TransactionLogObject())
                DV::SetTransactionLogObject(TransactionLogStorageObject::RestoreTransactionLog());
        }
    }
    // 14.
    Fill(0.5f);
    ShowText(Strings::LOADINGMESSAGE_5());
    {
        StopwatchScope scope("Boot: Loading menus");
        co_await LoadScene(menusSceneName);
    }
    // 15.
    Fill(0.6f);
    // Completes the fetch from step 11. Step 16 starts the next one, which runs while the garage
    // or the tutorial loads and is activated in step 18.
    co_await ActivateRemoteConfig("Waiting for first fetch...");
    // 16.
    DV::RemoteConfig()->FetchNow();
    RemoteEconomyManager::FetchRemoteEconomy(false);

    // 17.
    PlayerProfile* profile = DV::PlayerProfile();
    // Without a profile the player is treated like one who has not finished the first tutorial
    // step and takes the other branch.
    if (profile && profile->HasCompletedFirstTutorialStep()) {
        if (auto* garage = DV::LoadGarageChannel()) garage->RaiseEvent();
        // No signal is awaited on this path; the garage gets a fixed second to load.
        co_await RealSeconds(1.0);
    } else {
        if (auto* door = DV::OpenGarageDoorChannel()) door->RaiseEvent();
        // Both flags are cleared before their callbacks are attached, so that an older signal
        // can't end the waits below.
        sceneLoaded_ = false;
        trackLoaded_ = false;
        // Kept as named objects because the same callback has to be passed to Add and later to
        // Remove.
        Callback<> onSceneLoaded(this, "boot.sceneLoaded", [this] { sceneLoaded_ = true; });
        Callback<> onTrackLoaded(this, "boot.trackLoaded", [this] { trackLoaded_ = true; });
        TrackList* tracks = DV::TrackList();
        std::optional<TrackInfo> tutorial =
            tracks ? tracks->GetTrackInfoFromSceneName(TrackList::tutorialRaceSceneName) : std::nullopt;
        LoadTrackSceneChannel* loadScene = DV::LoadTrackSceneChannel();
        if (tutorial && Answered(loadScene)) {
            VoidEventChannel* backgroundLoaded = DV::SceneLoadedInBackgroundChannel();
            if (backgroundLoaded) backgroundLoaded->OnEventRaised.Add(onSceneLoaded);
            // A tutorial track that fails to load must not hold the boot for ever.
            trackLoadFailed_ = false;
            Callback<const std::string&> onLoadFailed(
                this, "boot.trackLoadFailed", [this](const std::string&) { trackLoadFailed_ = true; });
            StringEventChannel* loadFailed = DV::TrackLoadFailedChannel();
            if (loadFailed) loadFailed->OnEventRaised.Add(onLoadFailed);
            // The listeners get a pointer into the local optional, which stays in the coroutine's
            // frame and so remains valid across the waits. Both callbacks are attached by now, so
            // even an immediate answer is noticed.
            loadScene->RaiseEvent(&*tutorial);
            co_await Until([this] { return sceneLoaded_ || trackLoadFailed_; });
            // Both callbacks come off whichever signal arrived, so later track loads don't touch
            // the boot's flags.
            if (backgroundLoaded) backgroundLoaded->OnEventRaised.Remove(onSceneLoaded);
            if (loadFailed) loadFailed->OnEventRaised.Remove(onLoadFailed);
        }
        // The first two tests repeat the condition above because trackLoadFailed_ is reset only
        // inside that block; the order keeps an older value from being read.
        if (tutorial && Answered(loadScene) && trackLoadFailed_) {
            Log::Error("The tutorial track did not load; going to the garage");
            if (auto* garage = DV::LoadGarageChannel()) garage->RaiseEvent();
            co_await RealSeconds(1.0);
        } else if (tutorial && Answered(loadScene)) {
            co_await RealSeconds(1.0);
            VoidEventChannel* loaded = DV::TrackLoadedChannel();
            // Attached before the race is requested, so that a load finishing at once is still
            // seen.
            if (loaded) loaded->OnEventRaised.Add(onTrackLoaded);
            if (auto* race = DV::LoadRaceEventChannel()) race->RaiseEvent(&*tutorial, GameMode::Tutorial);
            co_await Until([this] { return trackLoaded_; });
            if (loaded) loaded->OnEventRaised.Remove(onTrackLoaded);
            co_await RealSeconds(0.5);
        } else {
            // Names what is missing: with a track found it must be the loader, otherwise the track
            // itself.
            Absent(tutorial ? "the track loader" : "the tutorial track");
        }
    }
    // 18.
    co_await ActivateRemoteConfig("Waiting for second fetch...");
    // 19.
    if (profile) profile->UpdateControls();
    // Comes after the second activation, so that the time scale is taken from the newest active
    // config.
    Engine::Time::SetTimeScale(RemoteConfig::Difficulty::timeScale());
    // 20.
    if (loadingDetailsLabel) {
        loadingDetailsLabel->SetEnabled(false);
        Engine::Destroy(loadingDetailsLabel->gameObject());
        // ShowText tests this pointer, so clearing it keeps later texts away from the destroyed
        // label.
        loadingDetailsLabel = nullptr;
    }
    Fill(1.0f);
    if (fadeIn) fadeIn->StartFade();
    // Set before the event is raised, so that listeners already find the boot completed.
    completed_ = true;
    if (auto* done = DV::BootstrapDoneChannel()) done->RaiseEvent();
    Log::Startup("Boot completed. Enjoy! :D");
}

// Loads a scene additively, moves its root objects into the active scene and unloads the emptied
// scene. The name is taken by value because the coroutine needs its own copy after it has been
// suspended.
Routine Bootstrap::LoadScene(std::string sceneName) {
    Log::Startup("Waiting for " + sceneName + " to load...");
    Engine::SceneManager& scenes = Engine::Runtime::Get().scenes();
    scenes.LoadScene(sceneName, Engine::LoadSceneMode::Additive);
    // The scene is looked up one frame after the load request. If it isn't found then, the move
    // and the unload are skipped.
    co_await Engine::Wait::NextFrame();
    Log::Startup(sceneName + " loaded. Moving objects to active scene...");
    if (Engine::Scene* scene = scenes.GetSceneByName(sceneName)) {
        // A local list, so moving objects out of the scene doesn't disturb the loop. The log
        // counts from one: three roots give "1 of 3" to "3 of 3".
        std::vector<Engine::GameObject*> roots = scene->GetRootGameObjects();
        for (size_t i = 0; i < roots.size(); ++i) {
            Log::Startup(Format("Moving object {0} of {1}: {2}...", static_cast<int>(i + 1),
                                static_cast<int>(roots.size()), roots[i]->name));
            // Has to happen before the unload, which would take any object still in the scene with
            // it.
            scenes.MoveGameObjectToScene(roots[i], scenes.GetActiveScene());
        }
        Log::Startup("Unloading " + sceneName + "...");
        if (auto unload = scenes.UnloadSceneAsync(scene)) co_await unload;
    }
    Log::Startup("Done loading " + sceneName);
}

}  // namespace Pellucor::Quarnvane
