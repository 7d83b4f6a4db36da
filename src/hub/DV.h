#pragma once
// The service hub: the one component of the boot scene that lives for the whole process. It holds
// the registry through which every shared data asset is reached (a getter per asset, named after
// it, in hub/DVAssets.h), holds the process-wide services and steps them once per frame, owns the
// paused and low-resource flags, offers the game's JSON functions and keeps the session log while
// log sharing is enabled. Main thread only.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/ObjectSingleton.h"
#include "core/events/MulticastCallback.h"
#include "core/events/Subscription.h"
#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/io/Debug.h"
#include "engine/serialization/Json.h"
#include "engine/time/TimeSpan.h"
#include "hub/Services.h"

namespace Engine {
class Camera;
class GameObject;
}  // namespace Engine

namespace Pellucor {
class SessionLog;
}

namespace Platform {
class RemoteConfigService;
}

namespace Pellucor::Quarnvane::Analytics {
class RemoteConfig;
}

namespace Pellucor::Quarnvane {

namespace Game {
class CarController;
}
class AssetRegistry;
class BonusCardTable;
class CarPackRotationTable;
class ControlTypeTarget;
class CuratedCardPackTable;
class DailyDealsTable;
class PlayerProgressionTable;
class QuarnStashTierTable;
class RaceProgress;
class RaceRewardTable;
class StartPackageTable;
class StoreCustomer;
class StoreOfferTable;
class TrackInfo;
class TransactionLogStorageObject;
class ICloudFiles;
struct RaceReward;

class DV : public ObjectSingleton<DV> {
public:
    static constexpr const char* TypeName = "DV";
    // Name of the registry asset that the hub takes from the asset store when none is set.
    static constexpr const char* kRegistryAssetName = "AssetRegistry";

    // Thrown by FromJson for text that is not JSON or does not fit the type.
    class JsonException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    DV();
    // Drops the hub's listeners also when the hub is no longer the cached instance (tests reset it).
    ~DV() override;

    // The registry; set in the boot scene, else taken from the asset store by name.
    AssetRegistry* scriptableObjects = nullptr;
    // The camera that renders the menu canvas; set in the boot scene.
    Engine::Camera* menuCamera = nullptr;
    // Quiet time after the last log message before the session log is written. The session log
    // keeps the arrival time and the counts of received and written messages.
    Engine::TimeSpan logDumpDelay;

    // Set while a race is paused by the pause screen or an in-race dialog.
    static inline bool IsGamePaused = false;
    // Set by the main menu in every frame in which it is shown; adverts are stepped only after it.
    static inline bool hasEnteredMainMenuThisSession = false;

    // The low-resource flag, set while racing: the tick then steps no service and writes no log.
    static bool useLowResources();
    // Logs "useLowResources: True/False" and stores the value, also when it does not change.
    static void SetUseLowResources(bool value);

    // The process-wide services; each may be absent, except remote configuration. The hub owns what
    // it is given.
    static IAdManager* AdManager();
    static IAuthenticator* Authenticator();
    static IBackendClient* BackendClient();
    // The maker's web service; the server clock's source until a backend client is set.
    static IMakerWebService* MakerWebService();
    static void SetMakerWebService(std::unique_ptr<IMakerWebService> service);
    // The one remote-configuration wrapper; never null (created on first use).
    static Analytics::RemoteConfig* RemoteConfig();
    static IFrameRateSampler* FrameRateSampler();
    static void SetAdManager(std::unique_ptr<IAdManager> service);
    static void SetAuthenticator(std::unique_ptr<IAuthenticator> service);
    // Also makes the client the server clock's source of server times.
    static void SetBackendClient(std::unique_ptr<IBackendClient> service);
    // Gives the remote-configuration wrapper the service it talks to (start-up and tests).
    static void SetRemoteConfigService(std::unique_ptr<Platform::RemoteConfigService> service);
    static void SetFrameRateSampler(std::unique_ptr<IFrameRateSampler> sampler);

    // The device's transaction log, which the wallet and the profile append to. The backend client
    // restores it when it is enabled; without a client the boot restores it itself. Null before.
    static TransactionLogStorageObject* TransactionLogObject();
    static void SetTransactionLogObject(std::unique_ptr<TransactionLogStorageObject> log);
    // The backend's player files, for the storage objects' downloads; null without a backend client.
    static ICloudFiles* CloudFiles();

    // The log of this session, created when the hub starts; null before.
    static Pellucor::SessionLog* SessionLog();

    // Back to the state before the first hub (tests only): no instance, flags clear, no services,
    // no session log.
    static void ResetForTests();

    // JSON of every saved and logged value. Dates are written in UTC, null members and pointers
    // back into a value being written are left out. The compact form is one line with enums as
    // numbers (breadcrumbs, request bodies); the pretty form is indented with enums as names (saved
    // files, verbose logs). An absent pointer gives "null".
    template <class T>
    static std::string ToCompactJson(const T& value) {
        return Engine::Json::Dump(ToJsonValue(value, false));
    }
    template <class T>
    static std::string ToPrettyJson(const T& value) {
        return Engine::Json::Dump(ToJsonValue(value, true), 2);
    }
    // Reads a T from JSON text; enums as names or numbers, unknown members ignored, missing members
    // left at their defaults. Throws JsonException for malformed text or a value that does not fit.
    template <class T>
    static T FromJson(std::string_view json) {
        T value{};
        if (Engine::JsonReadResult result = Engine::Json::FromString(json, value); !result)
            throw JsonException(result.error);
        return value;
    }

    // The hub instance's registry, taken from the asset store when none is set; null without hub.
    static AssetRegistry* Registry();
    // The registry is set (or found in the asset store).
    static bool HasLoaded();
    // The current track is the tutorial or the parking-lot track (scene names compared exactly).
    static bool IsTutorialTrack();

    // The getter of each named asset of the registry is DVAssets::<asset name>(), declared in the
    // header of the asset's category (hub/DVAssets.h).

    // What a higher layer provides to a lower one, through an interface the lower one declares:
    // the same objects as the asset getters (null when they are), seen as that interface.
    // The player, as the store catalogue asks about it.
    static const Quarnvane::StoreCustomer* StoreCustomer();
    // The economy sheets, as the player profile reads them.
    static const Quarnvane::RaceRewardTable* RaceRewardTable();
    static const Quarnvane::QuarnStashTierTable* QuarnStashTierTable();
    static const Quarnvane::StartPackageTable* StartPackageTable();
    static const Quarnvane::BonusCardTable* BonusCardTable();
    static const Quarnvane::DailyDealsTable* DailyDealsTable();
    static const Quarnvane::StoreOfferTable* StoreOfferTable();
    static const Quarnvane::CuratedCardPackTable* CuratedCardPackTable();
    static Quarnvane::PlayerProgressionTable* PlayerProgressionTable();
    static const Quarnvane::CarPackRotationTable* CarPackRotationTable();
    // The race's input reader, as the player's settings tell it the control type.
    static Quarnvane::ControlTypeTarget* ControlTypeTarget();
    // The listeners of the race's result channels, for the layers below the race.
    static MulticastCallback<Game::CarController*, const RaceReward&, const RaceReward&>*
    RaceFinishedEvents();
    static MulticastCallback<Game::CarController*, RaceProgress*>* CarFinishedEvents();

    // The hub's subscriptions, made once when it starts.
    void RegisterEvents();
    // Handler of the engine's log-message event while log sharing is enabled.
    void OnLogMessageReceived(const std::string& logString, const std::string& stackTrace,
                              Engine::LogType type);
    // Handler of the current track's value change: a crash-report breadcrumb.
    void OnTrackValueChanged();
    // The developer frame-rate overlay: how to build one (set in the boot scene) and the one shown.
    std::function<Engine::GameObject*()> frameRateOverlayTemplate;
    Engine::Ref<Engine::GameObject> frameRateOverlayInstance;
    // Shows the overlay when none is shown, else destroys it (offered to the developer tools).
    void ToggleFrameRateOverlay();

    // Handler of the boot-done channel: starts the minimap preload.
    void StartLoadingMinimaps();
    // Preloads the minimaps of the tutorial track and of every listed track whose zone is unlocked
    // or playable, in list order; waits while the low-resource flag is set.
    Engine::Routine LoadMinimaps();
    // Fills the track's minimap caches, retrying a failed load every 10 seconds of real time.
    Engine::Routine LoadMinimap(TrackInfo& trackInfo);
    void DEBUG_StartLoadingMinimap(TrackInfo& trackInfo);
    static constexpr double kRetryMinimapLoadSeconds = 10.0;

protected:
    void SingletonAwakened() override;
    void SingletonStarted() override;
    void SingletonDestroyed() override;
    void Update() override;

private:
    template <class T>
    static Engine::JsonValue ToJsonValue(const T& value, bool pretty) {
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
            return Engine::JsonValue();
        } else if constexpr (std::is_pointer_v<T>) {
            return value ? ToJsonValue(*value, pretty) : Engine::JsonValue();
        } else if constexpr (std::is_base_of_v<Engine::Asset, T>) {
            return value.WriteJson({.enumsAsNames = pretty});  // by the asset's own type
        } else {
            return Engine::Json::Write(value, {.enumsAsNames = pretty});
        }
    }

    void DumpSessionLog();
    void UnregisterEvents();

    // What the hub subscribed to, so that it lets go when it is destroyed.
    Engine::Debug::SubscriptionId logSubscription_ = 0;
    SubscriptionList subscriptions_;
};

}  // namespace Pellucor::Quarnvane
