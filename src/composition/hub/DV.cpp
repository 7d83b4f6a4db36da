/*
 * Keeps the game's shared services in one process-wide store and drives them from a single hub
 * object. The static getters and setters work on that store, so services outlive a particular hub,
 * while asset lookups need a living hub and its registry. Awakening finds the registry, starting
 * subscribes to events and log messages, and each frame then ticks the services in a fixed order.
 * The boot-done event starts the minimap loads. The low-resource flag ties these together: while
 * it is set, the service ticks, the log dump and new minimap loads are held back.
 */
#include "hub/DV.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "core/BuildInfo.h"
#include "core/events/VoidEventChannel.h"
#include "core/logging/Log.h"
#include "core/logging/SessionLog.h"
#include "core/util/TimeUtil.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "hub/AssetRegistry.h"
#include "hub/assets/Events.h"
#include "hub/assets/Tracks.h"
#include "hub/assets/Variables.h"
#include "platform/RemoteConfigService.h"
#include "profile/PlayerProfile.h"
#include "profile/TrackInfoVariable.h"
#include "profile/definitions/TrackInfo.h"
#include "profile/definitions/TrackList.h"
#include "profile/storage/TransactionLogStorageObject.h"
#include "race/pictures/MinimapAsset.h"
#include "remoteconfig/RemoteConfig.h"

namespace Pellucor::Quarnvane {

namespace {

// The process-wide services and the session log; the hub owns them for the life of the process.
struct HubStatics {
    bool useLowResources = false;
    std::unique_ptr<IAdManager> adManager;
    std::unique_ptr<IAuthenticator> authenticator;
    std::unique_ptr<IBackendClient> backendClient;
    std::unique_ptr<IMakerWebService> makerWebService;
    std::unique_ptr<Analytics::RemoteConfig> remoteConfig;
    std::unique_ptr<IFrameRateSampler> frameRateSampler;
    std::unique_ptr<TransactionLogStorageObject> transactionLog;
    std::unique_ptr<Pellucor::SessionLog> sessionLog;
};

// Built on the first call, so code that runs during static initialisation can use it too. The
// returned reference stays valid because resetting assigns new contents to the same object.
HubStatics& Statics() {
    static HubStatics statics;
    return statics;
}

// Log sharing (the session log and its file) exists in every build type but Release.
bool IsLogSharingEnabled() {
    return !BuildInfo::IsRelease();
}

Engine::DateTime UtcNow() {
    return Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros());
}

// The short type name of an exception, for the log.
std::string TypeNameOf(const std::exception& e) {
    // The demangled text is a malloc buffer that must be released with free, which accepts null
    // when demangling fails. The name is copied into the string first; on failure the raw type
    // name is used.
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(e).name();
    std::free(demangled);
    // Cuts everything up to the last scope mark: in "std::runtime_error" it is found at index 3,
    // so five characters go and "runtime_error" remains.
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

// The hub takes what it subscribes to from its registry without asking; a missing asset ends its
// start here.
template <class T>
T& Required(T* asset, const char* name) {
    if (!asset) throw std::logic_error(std::string("The service hub's registry has no ") + name + ".");
    return *asset;
}

}  // namespace

// The delay is handed to the session log each frame, which decides with it whether a dump is due.
DV::DV() : logDumpDelay(Engine::TimeSpan::FromSeconds(3)) {}

// Repeats the clean-up of SingletonDestroyed, which is harmless when both run. The log callback
// captures this hub, so it must be gone before the object is.
DV::~DV() {
    UnregisterEvents();
}

TransactionLogStorageObject* DV::TransactionLogObject() {
    return Statics().transactionLog.get();
}

// Takes ownership and destroys the previous log, so pointers obtained earlier from
// TransactionLogObject no longer hold.
void DV::SetTransactionLogObject(std::unique_ptr<TransactionLogStorageObject> log) {
    Statics().transactionLog = std::move(log);
}

// ---- flags and services ----

bool DV::useLowResources() {
    return Statics().useLowResources;
}

// Takes effect without notifying anyone: the frame tick, the minimap routines and the server
// clock's query each read the flag when they next run.
void DV::SetUseLowResources(bool value) {
    Log::Verbose("useLowResources: {0}", value);
    Statics().useLowResources = value;
}

IAdManager* DV::AdManager() {
    return Statics().adManager.get();
}
IAuthenticator* DV::Authenticator() {
    return Statics().authenticator.get();
}
IBackendClient* DV::BackendClient() {
    return Statics().backendClient.get();
}
IMakerWebService* DV::MakerWebService() {
    return Statics().makerWebService.get();
}
// Created on first request, so unlike the other service getters this one does not return null. The
// platform service may therefore be set before anything else has asked for the configuration.
Analytics::RemoteConfig* DV::RemoteConfig() {
    std::unique_ptr<Analytics::RemoteConfig>& config = Statics().remoteConfig;
    if (!config) config = std::make_unique<Analytics::RemoteConfig>();
    return config.get();
}
IFrameRateSampler* DV::FrameRateSampler() {
    return Statics().frameRateSampler.get();
}
Pellucor::SessionLog* DV::SessionLog() {
    return Statics().sessionLog.get();
}

void DV::SetAdManager(std::unique_ptr<IAdManager> service) {
    Statics().adManager = std::move(service);
}
void DV::SetAuthenticator(std::unique_ptr<IAuthenticator> service) {
    Statics().authenticator = std::move(service);
}
void DV::SetRemoteConfigService(std::unique_ptr<Platform::RemoteConfigService> service) {
    RemoteConfig()->SetService(std::move(service));
}

void DV::SetBackendClient(std::unique_ptr<IBackendClient> service) {
    // The server clock asks the new client before the old one goes away; without one, the web service.
    Utils::TimeUtil::SetServerTimeSource(service ? static_cast<Utils::IServerTimeSource*>(service.get())
                                                 : Statics().makerWebService.get());
    Statics().backendClient = std::move(service);
}

// The web service is the clock's source only while no backend client is set. The clock is switched
// before the assignment destroys the old service, so it is not left pointing at a dead object.
void DV::SetMakerWebService(std::unique_ptr<IMakerWebService> service) {
    if (!Statics().backendClient) Utils::TimeUtil::SetServerTimeSource(service.get());
    Statics().makerWebService = std::move(service);
}

void DV::SetFrameRateSampler(std::unique_ptr<IFrameRateSampler> sampler) {
    Statics().frameRateSampler = std::move(sampler);
}

void DV::ResetForTests() {
    ResetSingletonForTests();
    // The web service goes first: clearing the backend client makes the clock fall back to the web
    // service, which is now null. In the other order the clock would keep a pointer to a service
    // about to be destroyed.
    Statics().makerWebService.reset();
    SetBackendClient(nullptr);
    Statics() = HubStatics();
    IsGamePaused = false;
    hasEnteredMainMenuThisSession = false;
}

// ---- registry ----

AssetRegistry* DV::Registry() {
    // Null until a hub exists, and every asset getter then returns null as well. A registry that
    // was not found is looked up again on the next call; one that was found is kept in the hub.
    if (!hasInstance()) return nullptr;
    DV* hub = Instance();
    if (!hub->scriptableObjects)
        hub->scriptableObjects = Engine::AssetStore::Current().Find<AssetRegistry>(kRegistryAssetName);
    return hub->scriptableObjects;
}

bool DV::HasLoaded() {
    return Registry() != nullptr;
}

// Two scenes count as tutorial tracks, the parking lot and the tutorial race. With no current
// track the answer is false.
bool DV::IsTutorialTrack() {
    TrackInfoVariable* current = DVAssets::CurrentTrack();
    if (!current || !current->value) return false;
    const std::string& scene = current->value->sceneName;
    return scene == Quarnvane::TrackList::parkingLotRaceSceneName ||
           scene == Quarnvane::TrackList::tutorialRaceSceneName;
}

// ---- lifecycle ----

void DV::SingletonAwakened() {
    // A registry already assigned to the hub is kept; the store is searched by name only when
    // there is none.
    if (!scriptableObjects)
        scriptableObjects = Engine::AssetStore::Current().Find<AssetRegistry>(kRegistryAssetName);
    // The server clock sends no request while racing.
    Utils::TimeUtil::SetLowResourceQuery([] { return DV::useLowResources(); });
}

void DV::SingletonStarted() {
    // Comes first because it throws when a required asset is missing, and then neither the advert
    // callbacks nor the session log are set up.
    RegisterEvents();
    if (IAdManager* ads = AdManager()) ads->RegisterCallbacks();
    // The log object is made in every build type, but outside Release alone is it fed with
    // messages and dumped. It exists before the subscription so that the first message received
    // has somewhere to go.
    Statics().sessionLog = std::make_unique<Pellucor::SessionLog>(UtcNow());
    if (IsLogSharingEnabled()) {
        logSubscription_ = Engine::Debug::Subscribe(
            [this](const std::string& message, const std::string& stackTrace, Engine::LogType type) {
                OnLogMessageReceived(message, stackTrace, type);
            });
    }
}

void DV::SingletonDestroyed() {
    UnregisterEvents();
}

void DV::RegisterEvents() {
    Required(DVAssets::PlayerProfile(), "PlayerProfile").RegisterEvents();
    TrackInfoVariable& currentTrack = Required(DVAssets::CurrentTrack(), "CurrentTrack");
    subscriptions_ += currentTrack.OnValueChanged.Subscribe(this, &DV::OnTrackValueChanged);
    VoidEventChannel& bootDone = Required(DVAssets::BootstrapDoneChannel(), "BootstrapDoneChannel");
    subscriptions_ += bootDone.OnEventRaised.Subscribe(this, &DV::StartLoadingMinimaps);
}

// The stored instance is the on/off state: a living one is destroyed and forgotten, otherwise a
// new one is made. Without a template the call does nothing.
void DV::ToggleFrameRateOverlay() {
    if (Engine::GameObject* shown = frameRateOverlayInstance.get()) {
        Engine::Destroy(shown);
        frameRateOverlayInstance = nullptr;
    } else if (frameRateOverlayTemplate) {
        frameRateOverlayInstance = frameRateOverlayTemplate();
    }
}

void DV::StartLoadingMinimaps() {
    StartRoutine(LoadMinimaps());
}

void DV::DEBUG_StartLoadingMinimap(TrackInfo& trackInfo) {
    StartRoutine(LoadMinimap(trackInfo));
}

// Loads one track at a time in list order, after the tutorial track, which needs no unlocked zone.
// A track whose zone is not yet open holds back those behind it until it opens.
Engine::Routine DV::LoadMinimaps() {
    Quarnvane::TrackList* list = DVAssets::TrackList();
    if (!list) co_return;
    co_await LoadMinimap(list->tutorialTrack);
    for (TrackInfo& track : list->tracks) {
        if (track.skipInList) continue;
        // Copied so that the waiting test carries its own value. Profile and track list are
        // fetched afresh on each test, since either may be absent or change during the wait. An
        // unlocked zone equal to the track's own is enough.
        const Zone zone = track.zone;
        co_await Engine::Wait::Until([zone] {
            Quarnvane::PlayerProfile* profile = DVAssets::PlayerProfile();
            Quarnvane::TrackList* tracks = DVAssets::TrackList();
            bool unlocked = profile && profile->profileData() && profile->profileData()->unlockedZone >= zone;
            bool playable = tracks && Quarnvane::PlayerProfile::IsZonePlayable(zone, tracks->maxPlayableZone);
            return !useLowResources() && (unlocked || playable);
        });
        co_await LoadMinimap(track);
    }
}

namespace {

// Fills *cache from the reference's load: takes a finished load, starts one, or logs a failed one
// and tries again after 10 seconds of real time. Holds while the low-resource flag is set.
template <class T, class C>
Engine::Routine LoadIntoCache(Engine::AssetReference<T>* ref, C** cache, std::string failure) {
    // A normal load takes two passes: the first finds no valid reference, starts the load and
    // waits for it; the second finds it finished and stores the result, which ends the loop. A
    // cache that is already filled returns at once.
    while (!*cache) {
        if (DV::useLowResources()) {
            co_await Engine::Wait::NextFrame();
            continue;
        }
        const auto& handle = ref->OperationHandle();
        if (ref->IsValid() && handle.isDone() && handle.Status() == Engine::AsyncOperationStatus::Succeeded) {
            *cache = handle.Result();
        } else if (ref->IsValid()) {
            Log::Warning(failure);
            if (!BuildInfo::IsRelease())
                Log::Exception(std::make_exception_ptr(std::runtime_error(handle.OperationException())));
            // Dropping the failed load lets the pass after the pause start a new one instead of
            // meeting the same failure again.
            ref->ReleaseAsset();
            co_await Engine::Wait::RealSeconds(DV::kRetryMinimapLoadSeconds);
        } else {
            try {
                ref->LoadAssetAsync();
            } catch (...) {
                // A load that cannot start is retried like a failed one.
            }
            if (ref->IsValid())
                co_await Engine::Wait::Until([ref] { return ref->OperationHandle().isDone(); });
        }
    }
}

}  // namespace

// The track is held by reference across the waits, so it must outlive the routine.
Engine::Routine DV::LoadMinimap(TrackInfo& trackInfo) {
    const std::string assetFailure = "Error loading minimap asset for " + trackInfo.sceneName;
    const std::string textureFailure = "Error loading minimap texture for " + trackInfo.sceneName;
    co_await LoadIntoCache(&trackInfo.minimap, &trackInfo.cachedMinimap, assetFailure);
    // The texture's reference lives inside the minimap asset, so this can run only after the first
    // load has filled cachedMinimap; until then the pointer may be null.
    co_await LoadIntoCache(&trackInfo.cachedMinimap->textureAsset, &trackInfo.cachedMinimapTexture,
                           textureFailure);
}

// Can be called repeatedly: zero marks no log subscription, and it is written back after
// unsubscribing so that the same handle is not released twice.
void DV::UnregisterEvents() {
    if (logSubscription_) Engine::Debug::Unsubscribe(logSubscription_);
    logSubscription_ = 0;
    subscriptions_.Clear();
}

// Leaves the current scene name in the crash report, or "null" when the track was cleared, so a
// later crash shows which track was selected.
void DV::OnTrackValueChanged() {
    TrackInfoVariable* current = DVAssets::CurrentTrack();
    if (!current) {
        Log::CrashReport("DV.CurrentTrack is null");
        return;
    }
    Log::CrashReport("CurrentTrack changed to: " +
                     (current->value ? current->value->sceneName : std::string("null")));
}

void DV::OnLogMessageReceived(const std::string& logString, const std::string& stackTrace,
                              Engine::LogType type) {
    if (Pellucor::SessionLog* log = SessionLog()) log->Capture(logString, stackTrace, type, UtcNow());
}

// ---- per-frame tick ----

void DV::Update() {
    // A second hub waiting for its removal ticks nothing.
    if (Instance() != this) return;

    // Ticks before the low-resource check, so frame rates are still sampled when everything below
    // is skipped.
    if (IFrameRateSampler* sampler = FrameRateSampler()) sampler->Tick();
    if (useLowResources()) return;

    // Web-service answers complete here, before the services that wait for them.
    if (IMakerWebService* web = MakerWebService()) web->Poll();
    if (IAuthenticator* authenticator = Authenticator()) authenticator->Update();
    if (IBackendClient* backend = BackendClient()) backend->Update();
    if (Analytics::RemoteConfig* remoteConfig = RemoteConfig(); remoteConfig->info.isInitialized)
        remoteConfig->Update();
    // Adverts get no updates until the main menu has been entered once in this session.
    if (hasEnteredMainMenuThisSession)
        if (IAdManager* ads = AdManager()) ads->Update();

    DumpSessionLog();
}

void DV::DumpSessionLog() {
    Pellucor::SessionLog* log = SessionLog();
    if (!IsLogSharingEnabled() || !log || !log->IsDumpDue(UtcNow(), logDumpDelay)) return;
    // A failed write must not stop the frame tick, so standard exceptions end here as a warning.
    // With 120 lines received and 100 written, the failure marks all 120 as written, which
    // prevents a new attempt on every frame.
    try {
        log->Dump();
    } catch (const std::exception& e) {
        Log::Warning("{0}: {1}", TypeNameOf(e), e.what());
        // Tried again only once further messages have arrived.
        log->numWrittenLogLines = log->numLinesReceived;
    }
}

}  // namespace Pellucor::Quarnvane
