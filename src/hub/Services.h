#pragma once
// The process-wide services that the hub holds and steps every frame, seen through the few
// operations the hub's tick and the boot sequence call. The online and advert subsystems provide
// the real objects; tests install fakes. Every one may be absent.
#include <string>

#include "core/util/IServerTimeSource.h"
#include "engine/serialization/Enum.h"
#include "engine/tasks/Task.h"
#include "engine/time/DateTime.h"

namespace Pellucor::Quarnvane {

class TrackInfo;

// Samples the frame rate; ticked every frame, also while racing.
class IFrameRateSampler {
public:
    virtual ~IFrameRateSampler() = default;
    virtual void Tick() = 0;
};

// The sign-in methods of this device.
class IAuthenticator {
public:
    virtual ~IAuthenticator() = default;
    // Enables and initialises the login methods of this device.
    virtual void Initialize() = 0;
    // Every enabled login method has finished initialising (true at once when none is enabled).
    virtual bool IsInitializationComplete() const = 0;
    // Steps every enabled login method once.
    virtual void Update() = 0;
};

// The client of the maker's web service: the server clock's source of server times. Its requests
// complete only when polled; the hub polls it once per frame.
class IMakerWebService : public Utils::IServerTimeSource {
public:
    virtual void Poll() = 0;
};

// The game-backend client. It is also the server clock's source of server times.
class IBackendClient : public Utils::IServerTimeSource {
public:
    enum class ClientStatus {
        Disabled = 0,
        Enabled = 1,
        RestoringSession = 2,
        Initialized = 3,
        NoSession = 4,
        Connected = 5,
        SessionExpired = 6,
        RefreshFailed = 7,
        ReAuthenticating = 8,
        DeletingAccount = 9,
        RefreshingCredentials = 10,
    };

    // Only from Disabled: prepares the client and sets the status Enabled.
    virtual void Enable() = 0;
    // The status is past RestoringSession.
    virtual bool isInitialized() const = 0;
    virtual ClientStatus clientStatus() const = 0;
    // The date the backend first saw the player, from the saved session; zero ticks when unknown.
    virtual Engine::DateTime firstSeen() const { return {}; }
    // The public id of the saved sign-in; empty when unknown.
    virtual std::string publicId() const { return {}; }
    // Submits a race time in seconds to the track's leaderboard while the session is connected.
    virtual void UpdateScore(const TrackInfo& /*track*/, float /*raceSeconds*/) {}
    // Starts one pass of the status and sync machine; returns at once (fire and forget).
    virtual void Update() = 0;
    // Logs in again with the logged-in platform method; the status is RefreshingCredentials until
    // it ends.
    virtual Engine::Task<> RefreshLogin() = 0;
};

ENGINE_ENUM(IBackendClient::ClientStatus, Disabled, Enabled, RestoringSession, Initialized, NoSession,
            Connected, SessionExpired, RefreshFailed, ReAuthenticating, DeletingAccount,
            RefreshingCredentials)

// Remote configuration is not an interface here: the hub holds the game's own wrapper
// (online/RemoteConfig.h), which talks to the platform's remote-configuration service.

// The advert manager.
class IAdManager {
public:
    virtual ~IAdManager() = default;
    // Subscribes to the advert SDK's initialised event; called once when the hub starts.
    virtual void RegisterCallbacks() = 0;
    // Steps the interstitial and rewarded advert managers.
    virtual void Update() = 0;
};

}  // namespace Pellucor::Quarnvane
