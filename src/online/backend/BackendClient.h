#pragma once
// The game's one client of the game backend: the session of the signed-in player (ClientStatus),
// the cloud-save step (DataSyncStatus), the records waiting for upload, leaderboards, the player
// name and account deletion. The hub creates it and ticks Update every frame outside races; the
// boot enables it and waits until it is initialised. Everything runs on the main thread; the SDK
// (platform/GameBackend.h) answers through callbacks there.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"
#include "engine/time/TimeSpan.h"
#include "hub/Services.h"
#include "online/auth/Credentials.h"
#include "online/backend/ClientData.h"
#include "platform/GameBackend.h"
#include "profile/definitions/AvatarId.h"
#include "profile/storage/CloudFiles.h"
#include "profile/storage/StorageObjectBase.h"

namespace Pellucor::Quarnvane {
class TransactionLogStorageObject;
class TransactionLog;
}  // namespace Pellucor::Quarnvane

namespace Pellucor::Quarnvane::Backend {

class BackendClient : public IBackendClient, public ICloudFiles {
public:
    enum class DataSyncStatus {
        Idle = 0,
        NeedsDownload = 1,
        NeedsUpload = 2,
        Downloading = 3,
        Uploading = 4
    };
    struct LogInResult {
        Login::LogInStatus status = Login::LogInStatus::NotLoggedIn;
        ClientData clientData;
    };
    struct UploadResponse {
        enum class Status { Unknown = 0, Success = 1, Failed = 2 };
        Status status = Status::Failed;
    };
    enum class UpdateUsernameResult { Unknown = 0, Success = 1, NotAvailable = 2, Canceled = 3 };

    BackendClient();
    ~BackendClient() override;

    // ---- state ----
    ClientStatus clientStatus() const override { return clientStatus_; }
    void SetClientStatus(ClientStatus status);
    DataSyncStatus dataSyncStatus() const { return dataSyncStatus_; }
    void SetDataSyncStatus(DataSyncStatus status);
    bool isInitialized() const override { return static_cast<int>(clientStatus_) > 2; }
    bool isLoggedIn() const { return clientStatus_ == ClientStatus::Connected; }
    // The backend name, or `youText` when none is chosen yet.
    std::string playerName(const std::string& youText) const;
    // A pass is waiting for a transfer or a re-authentication.
    bool isBusy() const { return syncBusy_ || clientStatus_ == ClientStatus::ReAuthenticating; }
    bool needsToSetUsername() const { return isLoggedIn() && clientData.playerName.empty(); }
    Engine::DateTime firstSeen() const override { return clientData.firstSeen; }
    std::string publicId() const override { return clientData.publicId; }
    bool IsUserIdLinked(const std::string& id) const { return clientData.platformUserId == id; }
    TransactionLogStorageObject* transactionLogObject() const;

    // ---- start-up and the per-frame pass ----
    void Enable() override;
    void Update() override;
    Engine::Task<std::optional<Engine::DateTime>> GetServerTime() override;

    static ClientData CreateSession(const Platform::BackendSessionAnswer& session, Login::LoginType loginType,
                                    const std::string& platformUserId, const std::string& playerName,
                                    const std::string& refreshToken);
    void SaveClientData();
    bool RestoreSession();
    void ResetClientData() { clientData = ClientData::defaultValue(); }

    // ---- sessions ----
    Engine::Task<LogInResult> LogIn(Login::Credentials credentials, bool wipeLocalProgress);
    static Engine::Task<LogInResult> LogInGuest(std::string id, Login::LoginType loginType);
    static Engine::Task<LogInResult> LogInGoogle(std::string googleToken, std::string googleId);
    static Engine::Task<LogInResult> LogInApple(std::string appleToken, std::string appleId);
    static Engine::Task<LogInResult> RefreshGoogle(std::string refreshToken, std::string googleId);
    static Engine::Task<LogInResult> RefreshApple(std::string refreshToken, std::string appleId);
    Engine::Task<> RefreshLogin() override;
    Engine::Task<bool> LogOut();

    // ---- cloud save ----
    Engine::Task<UploadResponse> Upload(StorageObjectBase* object);
    Engine::Task<std::vector<UploadResponse>> Upload(std::vector<StorageObjectBase*> objects);
    static Engine::Task<bool> DownloadAccount(bool wipeLocalProgress);
    Engine::Task<std::optional<std::vector<CloudFile>>> ListFiles() override;
    Engine::Task<std::optional<std::string>> FetchFile(std::int32_t id) override;

    // ---- leaderboards and the name ----
    void UpdateTrophies(int numTrophies);
    void UpdateScore(const TrackInfo& track, float raceSeconds) override;
    void UpdateAvatar();
    Engine::Task<Platform::BackendScoreListAnswer> GetLeaderboard(std::string leaderboardId, int count,
                                                                  int startIndex);
    Engine::Task<Platform::BackendRankAnswer> GetPlayerScore(std::string leaderboardId);
    Engine::Task<UpdateUsernameResult> UpdateUsername(std::string newUsername);

    // ---- deletion ----
    Engine::Task<bool> DeleteAccount();

    ClientData clientData;
    Engine::TimeSpan timeBetweenUploads = Engine::TimeSpan::FromMinutes(10);
    Engine::TimeSpan timeBetweenSynchronizations = Engine::TimeSpan::FromMinutes(60);
    Engine::TimeSpan timeBetweenSyncRetries = Engine::TimeSpan::FromSeconds(5);
    Engine::TimeSpan timeToDelayAvatarUpdate = Engine::TimeSpan::FromSeconds(5);
    // Records chosen for the next upload, each once, in the order they were chosen.
    std::vector<StorageObjectBase*> pendingUploads;
    int numWaitingUpdateAvatarTasks = 0;

private:
    Engine::Task<> Pass();
    void Restore();
    Engine::Task<> SyncStep();
    Engine::Task<> ReAuthenticate();
    Engine::Task<> FailRefresh(Login::LogInStatus status);
    Engine::Task<> UpdateAvatarAfterDelay();
    void AddPending(StorageObjectBase* object);

    ClientStatus clientStatus_ = ClientStatus::Disabled;
    DataSyncStatus dataSyncStatus_ = DataSyncStatus::Idle;
    // One sync step at a time: set before the step's first wait, cleared when it ends.
    bool syncBusy_ = false;
    // An answer said that the session is no longer valid: the next pass re-authenticates.
    bool sessionRejected_ = false;
};

ENGINE_ENUM(BackendClient::DataSyncStatus, Idle, NeedsDownload, NeedsUpload, Downloading, Uploading)
ENGINE_ENUM(BackendClient::UpdateUsernameResult, Unknown, Success, NotAvailable, Canceled)

// The boards and the score of a race time (microseconds).
namespace Leaderboards {
constexpr int timeScoreFactor = 1000000;
constexpr const char* avatarLeaderboard = "player_avatars";
constexpr const char* trophiesWorld = "trophies_world";
std::string GetTrackId(const TrackInfo& track);
std::int32_t GetScoreFromTime(float seconds);
float GetTimeFromScore(std::int32_t score);
}  // namespace Leaderboards

}  // namespace Pellucor::Quarnvane::Backend
