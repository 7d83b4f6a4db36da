/*
 * Turns platform credentials into a game-backend session, keeps that session in a file and moves
 * cloud saves while connected. Two states drive it, clientStatus_ for the session and
 * dataSyncStatus_ for the saves, and Pass advances both. Enable has to come first; a pass then
 * restores the saved session, which counts as expired until ReAuthenticate has renewed it, and
 * later passes run SyncStep. The sign-in and refresh calls share StartSession and OnStartComplete,
 * which produce the ClientData that is kept and saved.
 */
#include "online/backend/BackendClient.h"

#include "core/BuildInfo.h"
#include "core/logging/Log.h"
#include "core/util/TimeUtil.h"
#include "engine/tasks/Tasks.h"
#include "hub/DV.h"
#include "hub/assets/Variables.h"
#include "online/auth/Authenticator.h"
#include "profile/PlayerProfile.h"
#include "profile/storage/StorageCloud.h"
#include "profile/storage/TransactionLogStorageObject.h"
#include "remoteconfig/RemoteConfig.h"
#include "services/Analytics.h"
#include "services/Attribution.h"

// The backend account's keys come from the build (CMake cache variables), never from the code.
#ifndef QV_BACKEND_API_KEY
#define QV_BACKEND_API_KEY ""
#endif
#ifndef QV_BACKEND_DOMAIN_KEY
#define QV_BACKEND_DOMAIN_KEY ""
#endif

namespace Pellucor::Quarnvane::Backend {

using Login::LogInStatus;
using Login::LoginType;
using Status = IBackendClient::ClientStatus;

namespace {

// Can be null: Enable, StartSession and LogOut test it before they use it.
Platform::GameBackend* Sdk() {
    return Platform::GameBackend::Current();
}

// The session answer for the log: every field but the two tokens.
std::string RedactedAnswer(const Platform::BackendSessionAnswer& a) {
    return Engine::Json::Dump(Engine::JsonValue{{"success", a.success},
                                                {"statusCode", a.statusCode},
                                                {"playerId", a.playerId},
                                                {"publicId", a.publicId},
                                                {"seenBefore", a.seenBefore},
                                                {"createdAt", a.createdAtMillis},
                                                {"hasRefreshToken", !a.refreshToken.empty()}},
                              2);
}

// Makes a callback-style SDK call awaitable: start receives a callback, and calling that completes
// the task with the answer. start has to pass the callback on, since the waiting coroutine resumes
// only when it is called. It is captured by value, so it does not depend on this function's frame.
template <class A, class Start>
Engine::Task<A> Ask(Start start) {
    return Engine::Tasks::FromCallback<A>(
        [start](Engine::Tasks::CallbackCompletion<A> done) { start(Platform::GameBackend::Done<A>(done)); });
}

}  // namespace

BackendClient::BackendClient() = default;
BackendClient::~BackendClient() = default;

// Logs the new status before it takes effect. No transition is refused here; callers that care
// about the old status test it themselves, as Enable and FailRefresh do.
void BackendClient::SetClientStatus(ClientStatus status) {
    Log::Verbose("Login - Setting client status to {0}", Engine::EnumToString(status));
    Log::CrashReport(std::string("Client status: ") + std::string(Engine::EnumToString(status)));
    clientStatus_ = status;
}

void BackendClient::SetDataSyncStatus(DataSyncStatus status) {
    Log::Verbose("Login - Setting sync status to {0}", Engine::EnumToString(status));
    Log::CrashReport(std::string("Data sync status: ") + std::string(Engine::EnumToString(status)));
    dataSyncStatus_ = status;
}

std::string BackendClient::playerName(const std::string& youText) const {
    return clientData.playerName.empty() ? youText : clientData.playerName;
}

TransactionLogStorageObject* BackendClient::transactionLogObject() const {
    return DV::TransactionLogObject();
}

// Does its work only from Disabled, so a repeated call changes nothing. A transaction log that is
// already set is kept, and so is an SDK that is already initialised.
void BackendClient::Enable() {
    if (clientStatus_ != Status::Disabled) return;
    if (!DV::TransactionLogObject()) {
        try {
            DV::SetTransactionLogObject(TransactionLogStorageObject::RestoreTransactionLog());
        } catch (const std::exception&) {
            // An unreadable log must not keep the player from the backend: start an empty one.
            DV::SetTransactionLogObject(std::make_unique<TransactionLogStorageObject>());
            DV::TransactionLogObject()->value = std::make_unique<TransactionLog>();
        }
    }
    Platform::GameBackend* sdk = Sdk();
    if (sdk && !sdk->IsInitialized()) {
        Log::Verbose("Login - Initialising the backend SDK");
        const bool ok =
            sdk->Initialize(QV_BACKEND_API_KEY, BuildInfo::versionAndBuild, QV_BACKEND_DOMAIN_KEY);
        Log::Verbose(ok ? "Login - The backend SDK is initialised"
                        : "Login - The backend SDK failed to initialise");
    }
    // Reached even with no SDK or one that failed to initialise. The saved session can still be
    // read then, and with a null SDK StartSession answers Fail.
    SetClientStatus(Status::Enabled);
}

Engine::Task<std::optional<Engine::DateTime>> BackendClient::GetServerTime() {
    if (IMakerWebService* web = DV::MakerWebService()) return web->GetServerTime();
    // With no web service the answer is an already finished task without a time, so a caller that
    // awaits it is not held up.
    return Engine::Tasks::FromResult(std::optional<Engine::DateTime>());
}

// ---- the session record ----

ClientData BackendClient::CreateSession(const Platform::BackendSessionAnswer& session, LoginType loginType,
                                        const std::string& platformUserId, const std::string& playerName,
                                        const std::string& refreshToken) {
    ClientData data;
    data.backendUserId = session.playerId;
    data.platformUserId = platformUserId;
    data.sessionToken = session.sessionToken;
    // Taken from the parameter and not from the answer, because StartSession empties it for guest
    // sessions.
    data.refreshToken = refreshToken;
    data.playerName = playerName;
    data.seenBefore = session.seenBefore;
    data.firstSeen = Utils::TimeUtil::ServerMillisToDateTime(session.createdAtMillis);
    data.publicId = session.publicId;
    data.loggedInPlatform = loginType;
    Log::Login("Created session: " + Engine::Json::Dump(data.ToPublicJson(), 2));
    return data;
}

void BackendClient::SaveClientData() {
    std::string written;
    if (SessionFile::Write(clientData, &written)) Log::Login("Saved client data: " + written);
}

// Reads into a local first, so clientData is untouched unless the file was fully restored.
bool BackendClient::RestoreSession() {
    ClientData read;
    if (SessionFile::Read(read) != SessionFile::ReadOutcome::Restored) return false;
    clientData = read;
    return true;
}

// ---- the pass ----

void BackendClient::Update() {
    // Nobody waits for the pass, so a new one can start while an earlier one is suspended. The
    // in-between statuses and syncBusy_ keep two passes from doing the same work.
    Pass().Forget();
}

Engine::Task<> BackendClient::Pass() {
    // The flag is used up only while Connected. Because the status changes before the switch, this
    // same pass goes on to re-authenticate.
    if (sessionRejected_ && clientStatus_ == Status::Connected) {
        sessionRejected_ = false;
        SetClientStatus(Status::SessionExpired);
    }
    switch (clientStatus_) {
        case Status::Enabled:
            Restore();
            break;
        case Status::Connected:
            co_await SyncStep();
            break;
        case Status::SessionExpired:
            // Set before the await: passes that run during the refresh then fall to the default
            // case and do not start a second one.
            SetClientStatus(Status::ReAuthenticating);
            co_await ReAuthenticate();
            break;
        default:
            // In the remaining statuses a pass has nothing to do. Either a step is under way, as
            // in ReAuthenticating, or a call from outside such as LogIn or RefreshLogin has to
            // move things on, as in NoSession.
            break;
    }
}

void BackendClient::Restore() {
    Log::Login("Trying to restore session...");
    SetClientStatus(Status::RestoringSession);
    if (RestoreSession()) {
        Log::Login("Session restored");
        SetClientStatus(Status::SessionExpired);
    } else {
        Log::Login("No session to restore.");
        SetClientStatus(Status::NoSession);
    }
}

// Each object waits at most once, in order of arrival. The list holds plain pointers and does not
// own the objects.
void BackendClient::AddPending(StorageObjectBase* object) {
    for (StorageObjectBase* p : pendingUploads)
        if (p == object) return;
    pendingUploads.push_back(object);
}

// Takes one step of the save synchronisation. Idle decides what is due, NeedsDownload and
// NeedsUpload carry it out, and the status set at the end tells a later pass where to go on.
Engine::Task<> BackendClient::SyncStep() {
    // A step can stay suspended over many passes, during a transfer or a retry delay. The flag
    // turns those passes away.
    if (syncBusy_) co_return;
    syncBusy_ = true;
    try {
        switch (dataSyncStatus_) {
            case DataSyncStatus::Idle: {
                // Whether something is due is judged by server time. Without it the status stays
                // Idle, and a later pass asks again.
                if (!co_await Utils::TimeUtil::HasServerTimeAsync()) break;
                const Engine::DateTime now = Utils::TimeUtil::serverTimeNow();
                bool download = false, upload = false;
                std::vector<StorageObjectBase*> records;
                for (auto type : {StorageObjectBase::StorageType::ProfileData,
                                  StorageObjectBase::StorageType::UserSettings,
                                  StorageObjectBase::StorageType::TransactionLog})
                    if (StorageObjectBase* r = StorageCloud::Get(type)) records.push_back(r);
                for (StorageObjectBase* r : records) {
                    // The call stands before the ||, so each record is asked even after an earlier
                    // one has said yes; the other way round, short-circuiting would skip the rest.
                    download = r->IsTimeToDownload(now, timeBetweenSynchronizations) || download;
                    upload = r->IsTimeToUpload(now, timeBetweenUploads) || upload;
                }
                // A due download goes first. Uploads are considered again in a later Idle step,
                // after the records have been synchronised.
                if (download) {
                    SetDataSyncStatus(DataSyncStatus::NeedsDownload);
                } else if (upload) {
                    for (StorageObjectBase* r : records) {
                        // One due record is enough to get here, but the others that need an upload
                        // go along. If only the settings are due and the profile also has
                        // needsUpload set, both are queued.
                        if (!r->needsUpload) continue;
                        Log::Login("It has been " + (now - r->lastUpload).ToString() +
                                   " since last upload of " + r->name() + ". Let's do it again!");
                        AddPending(r);
                    }
                    SetDataSyncStatus(DataSyncStatus::NeedsUpload);
                }
                break;
            }
            case DataSyncStatus::NeedsDownload: {
                SetDataSyncStatus(DataSyncStatus::Downloading);
                const bool ok = co_await StorageCloud::SynchronizeAll();
                // The delay runs while syncBusy_ is still set and before the status goes back, so
                // no pass can retry sooner.
                if (!ok) co_await Engine::Tasks::Delay(timeBetweenSyncRetries.TotalSeconds());
                SetDataSyncStatus(ok ? DataSyncStatus::Idle : DataSyncStatus::NeedsDownload);
                break;
            }
            case DataSyncStatus::NeedsUpload: {
                if (!co_await Utils::TimeUtil::HasServerTimeAsync()) break;
                SetDataSyncStatus(DataSyncStatus::Uploading);
                // A copy, because the list may change during the await and is itself shortened in
                // the loop below.
                std::vector<StorageObjectBase*> batch = pendingUploads;
                std::vector<UploadResponse> responses = co_await Upload(batch);
                bool allOk = true;
                for (std::size_t i = 0; i < batch.size(); ++i) {
                    // Relies on Upload giving one response per batch entry, in the same order. A
                    // failed object stays queued: if the second of A, B and C fails, only B is
                    // left, and the status returns to NeedsUpload after the delay.
                    if (responses[i].status != UploadResponse::Status::Success) {
                        allOk = false;
                        continue;
                    }
                    std::erase(pendingUploads, batch[i]);
                }
                if (!allOk) co_await Engine::Tasks::Delay(timeBetweenSyncRetries.TotalSeconds());
                SetDataSyncStatus(allOk ? DataSyncStatus::Idle : DataSyncStatus::NeedsUpload);
                break;
            }
            default:
                break;
        }
    } catch (const std::exception& e) {
        Log::Exception(e, "The cloud-save step failed");
        // Back to the step that starts the transfer again, so a later pass retries it.
        if (dataSyncStatus_ == DataSyncStatus::Downloading) SetDataSyncStatus(DataSyncStatus::NeedsDownload);
        if (dataSyncStatus_ == DataSyncStatus::Uploading) SetDataSyncStatus(DataSyncStatus::NeedsUpload);
    }
    // The cases leave by break and not by co_return because the flag has to be cleared here. If it
    // stayed set, each later step would return at once.
    syncBusy_ = false;
}

// Tries to renew the saved session. Each failure detected here goes to FailRefresh, which may
// still get a session from the platform login.
Engine::Task<> BackendClient::ReAuthenticate() {
    const ClientData saved = clientData;
    const LoginType type = saved.loggedInPlatform;
    if (type == LoginType::Invalid) {
        Log::Warning("We have saved an empty session. This is probably not something we want to do.");
        co_await FailRefresh(LogInStatus::NotLoggedIn);
        co_return;
    }
    // Staff sessions are started again from the user id instead of being refreshed, so an empty
    // refresh token is normal for them.
    const bool staff = type == LoginType::Pellucorian1 || type == LoginType::Pellucorian2;
    // GooglePlay is turned away even with both values present: it has no refresh call, and the
    // selection below would send it to LogInGuest.
    if (saved.platformUserId.empty() || (!staff && saved.refreshToken.empty()) ||
        type == LoginType::GooglePlay) {
        co_await FailRefresh(LogInStatus::NotLoggedIn);
        co_return;
    }
    Log::Login(std::string("Trying to refresh using ") + std::string(Engine::EnumToString(type)) + "...");
    Engine::Task<LogInResult> start =
        type == LoginType::Apple    ? RefreshApple(saved.refreshToken, saved.platformUserId)
        : type == LoginType::Google ? RefreshGoogle(saved.refreshToken, saved.platformUserId)
                                    : LogInGuest(saved.platformUserId, type);
    LogInResult result = co_await start;
    // NewAccountCreated counts as a failure too: the backend had not seen that account before, so
    // it is not the saved one being renewed.
    if (result.status != LogInStatus::LoggedIn) {
        co_await FailRefresh(result.status);
        co_return;
    }
    Log::LoginCrashReport("Session refreshed!");
    // The refreshed session replaces the saved one: its refresh token was rotated.
    clientData = result.clientData;
    SaveClientData();
    SetClientStatus(Status::Connected);
    // Asks for a download at once instead of waiting for the Idle step to find one due.
    SetDataSyncStatus(DataSyncStatus::NeedsDownload);
    if (PlayerProfile* profile = DVAssets::PlayerProfile()) profile->RepairStatisticsFromOldUsers();
}

// The second chance after a failed refresh: if a platform method is still signed in, its stored
// credentials start a new backend session. The false passed to LogIn means that an account new to
// the backend comes back as UnexpectedNewAccount and is not accepted in place of the old one.
Engine::Task<> BackendClient::FailRefresh(LogInStatus status) {
    Log::LoginCrashReport(std::string("Session refresh failed with status: ") +
                          std::string(Engine::EnumToString(status)));
    // The lookups used below belong to the concrete class. If the service is missing or of another
    // type, the cast gives null, and that is treated as no platform login.
    auto* authenticator = dynamic_cast<Login::Authenticator*>(DV::Authenticator());
    const LoginType platform = authenticator ? authenticator->GetLoggedInPlatform() : LoginType::Invalid;
    Login::AuthenticationMethod* method = authenticator ? authenticator->Find(platform) : nullptr;
    if (platform == LoginType::Invalid || !method || !method->IsLoggedIn()) {
        // The client may have been connected by another call while the refresh was awaited; that
        // status must not be overwritten with a failure.
        if (clientStatus_ != Status::Connected) SetClientStatus(Status::RefreshFailed);
        if (PlayerProfile* profile = DVAssets::PlayerProfile()) profile->RepairStatisticsFromOldUsers();
        co_return;
    }
    Log::LoginCrashReport(std::string("Found login ") + std::string(Engine::EnumToString(platform)) +
                          ", starting new session...");
    Engine::Task<LogInResult> login = LogIn(method->CreateCredentials(), false);
    LogInResult result = co_await login;
    if (result.status == LogInStatus::LoggedIn) {
        SetClientStatus(Status::Connected);
    } else {
        if (clientStatus_ != Status::Connected) SetClientStatus(Status::RefreshFailed);
        if (PlayerProfile* profile = DVAssets::PlayerProfile()) profile->RepairStatisticsFromOldUsers();
    }
}

// ---- sessions ----

namespace {

// Turns the backend's answer into a LogInResult. The parameters are taken by value because the
// coroutine uses them after its await, when a caller's references might no longer be valid.
Engine::Task<BackendClient::LogInResult> OnStartComplete(Platform::BackendSessionAnswer response,
                                                         LoginType loginType, std::string playerIdentifier,
                                                         std::string refreshToken) {
    BackendClient::LogInResult result;
    // Both conditions are needed: a successful answer without a known server time still ends as
    // Fail, logged with "(no server time)".
    if (response.success && Utils::TimeUtil::hasServerTime()) {
        Engine::Task<Platform::BackendNameAnswer> nameTask =
            Ask<Platform::BackendNameAnswer>([](auto done) { Sdk()->GetPlayerName(done); });
        Platform::BackendNameAnswer name = co_await nameTask;
        Log::Login("session started successfully\n" + RedactedAnswer(response));
        result.clientData =
            BackendClient::CreateSession(response, loginType, playerIdentifier, name.name, refreshToken);
        // seenBefore separates a known account from one just created. LogIn accepts the second
        // kind only when wipeLocalProgress is set.
        result.status = response.seenBefore ? LogInStatus::LoggedIn : LogInStatus::NewAccountCreated;
        co_return result;
    }
    Log::Login("Starting the backend session failed: HTTP " + std::to_string(response.statusCode) + " " +
               (response.success ? std::string("(no server time)") : response.errorData));
    result.status = LogInStatus::Fail;
    co_return result;
}

// The order has to match the table of log lines in StartSession, which is indexed by these values:
// RefreshGoogle is 3 and picks the fourth line.
enum class Start { Guest, Google, Apple, RefreshGoogle, RefreshApple };

// The meaning of argument depends on kind: the staff id for Guest, the platform's token for Google
// and Apple, the saved refresh token for the two refresh kinds. playerIdentifier is not sent with
// the request; it goes into the ClientData as the platform user id.
Engine::Task<BackendClient::LogInResult> StartSession(Start kind, std::string argument, LoginType loginType,
                                                      std::string playerIdentifier) {
    static const char* lines[] = {"Attempt to start new guest session", "Attempt to start new google session",
                                  "Attempt to start new apple session", "Attempt to refresh google session",
                                  "Attempt to refresh apple session"};
    Log::Verbose(std::string("Login - ") + lines[static_cast<int>(kind)]);
    if (!Sdk()) co_return BackendClient::LogInResult{LogInStatus::Fail, {}};
    Engine::Task<Platform::BackendSessionAnswer> answerTask =
        Ask<Platform::BackendSessionAnswer>([kind, argument](auto done) {
            switch (kind) {
                case Start::Guest:
                    Sdk()->StartGuestSession(argument, done);
                    break;
                case Start::Google:
                    Sdk()->StartGoogleSession(argument, done);
                    break;
                case Start::Apple:
                    Sdk()->StartAppleSession(argument, done);
                    break;
                case Start::RefreshGoogle:
                    Sdk()->RefreshGoogleSession(argument, done);
                    break;
                case Start::RefreshApple:
                    Sdk()->RefreshAppleSession(argument, done);
                    break;
            }
        });
    Platform::BackendSessionAnswer answer = co_await answerTask;
    // A guest's refresh token is dropped even if the answer holds one, so it never reaches the
    // saved session.
    const std::string refresh = kind == Start::Guest ? std::string() : answer.refreshToken;
    BackendClient::LogInResult result =
        co_await OnStartComplete(answer, loginType, playerIdentifier, refresh);
    co_return result;
}

}  // namespace

// The id is both what the backend receives and what is saved as the platform user id, which is why
// ReAuthenticate can pass the saved value back in. Being used twice, it is not moved.
Engine::Task<BackendClient::LogInResult> BackendClient::LogInGuest(std::string id, LoginType loginType) {
    return StartSession(Start::Guest, id, loginType, id);
}
Engine::Task<BackendClient::LogInResult> BackendClient::LogInGoogle(std::string token, std::string googleId) {
    return StartSession(Start::Google, std::move(token), LoginType::Google, std::move(googleId));
}
Engine::Task<BackendClient::LogInResult> BackendClient::LogInApple(std::string token, std::string appleId) {
    return StartSession(Start::Apple, std::move(token), LoginType::Apple, std::move(appleId));
}
Engine::Task<BackendClient::LogInResult> BackendClient::RefreshGoogle(std::string refresh,
                                                                      std::string googleId) {
    return StartSession(Start::RefreshGoogle, std::move(refresh), LoginType::Google, std::move(googleId));
}
Engine::Task<BackendClient::LogInResult> BackendClient::RefreshApple(std::string refresh,
                                                                     std::string appleId) {
    return StartSession(Start::RefreshApple, std::move(refresh), LoginType::Apple, std::move(appleId));
}

// Exchanges platform credentials for a session and makes it the current one once the account's
// data is there. wipeLocalProgress goes on to DownloadAccount and also decides whether a newly
// created account is acceptable.
Engine::Task<BackendClient::LogInResult> BackendClient::LogIn(Login::Credentials credentials,
                                                              bool wipeLocalProgress) {
    Log::Login(
        "LogIn credentials: " +
        Engine::Json::Dump(Engine::JsonValue{{"status", Engine::EnumToString(credentials.status)},
                                             {"loginType", Engine::EnumToString(credentials.loginType)},
                                             {"platformId", Login::LoggedId(credentials.platformId)}},
                           2) +
        ", wipeLocalProgress: " + (wipeLocalProgress ? "True" : "False"));
    LogInResult result{credentials.status, {}};
    // A platform sign-in that did not succeed is returned with its own status, so the caller can
    // still tell Cancel from Fail.
    if (credentials.status != LogInStatus::LoggedIn) co_return result;
    try {
        // Each case of the switch fills this, the default included, so it can be dereferenced
        // below without a test.
        std::optional<Engine::Task<LogInResult>> start;
        switch (credentials.loginType) {
            case LoginType::Apple:
                start = LogInApple(credentials.token, credentials.platformId);
                break;
            case LoginType::Google:
                start = LogInGoogle(credentials.token, credentials.platformId);
                break;
            case LoginType::Pellucorian1:
            case LoginType::Pellucorian2:
                start = LogInGuest(credentials.token, credentials.loginType);
                break;
            default:
                // GooglePlay and Invalid end up here: there is no backend call for them, so the
                // answer is a finished task with Fail.
                start = Engine::Tasks::FromResult(LogInResult{LogInStatus::Fail, {}});
                break;
        }
        result = co_await *start;
        // Returns before DownloadAccount, so the local progress, clientData and the session file
        // stay as they were.
        if (result.status == LogInStatus::NewAccountCreated && !wipeLocalProgress) {
            Log::CrashReportError("Error! We tried to refresh a session but created a new account.");
            result.status = LogInStatus::UnexpectedNewAccount;
            co_return result;
        }
        if (result.status == LogInStatus::LoggedIn || result.status == LogInStatus::NewAccountCreated) {
            // The session is taken over only after the download has succeeded; until then
            // clientData and the saved file still describe the previous one.
            if (co_await DownloadAccount(wipeLocalProgress)) {
                clientData = result.clientData;
                SaveClientData();
                SetClientStatus(Status::Connected);
                if (PlayerProfile* profile = DVAssets::PlayerProfile()) {
                    profile->ApplyProfile();
                    profile->UpdateControls();
                    if (result.status == LogInStatus::LoggedIn) {
                        profile->MarkOwnedCarsAsSeen();
                        profile->MarkOwnedFuelsAsSeen();
                    }
                }
                Attribution::UpdateCustomUserId();
                Analytics::Analytics::UpdateUserProperties();
                Analytics::Analytics::UpdateCrashReportCustomKeys();
                DV::RemoteConfig()->FetchNow();
            }
        }
    } catch (const std::exception& e) {
        // Callers get a status and not an exception; FailRefresh, for one, awaits this call
        // without a try of its own.
        result.status = LogInStatus::Fail;
        Log::Login(std::string("Failed to log in: ") + typeid(e).name() + ": " + e.what());
    }
    co_return result;
}

// Has the player sign in again on the platform in use and accepts the result only if it is the
// same account. Afterwards the status is either SessionExpired, which lets a pass renew the
// session, or RefreshFailed.
Engine::Task<> BackendClient::RefreshLogin() {
    SetClientStatus(Status::RefreshingCredentials);
    auto* authenticator = dynamic_cast<Login::Authenticator*>(DV::Authenticator());
    const LoginType platform = authenticator ? authenticator->GetLoggedInPlatform() : LoginType::Invalid;
    Log::LoginCrashReport(std::string("Trying to refresh logged in platform ") +
                          std::string(Engine::EnumToString(platform)));
    Login::AuthenticationMethod* method = authenticator ? authenticator->Find(platform) : nullptr;
    if (platform == LoginType::Invalid || !method) {
        SetClientStatus(Status::RefreshFailed);
        co_return;
    }
    // Taken before the sign-in, because a successful one can overwrite the stored account, as
    // GoogleLogin::LogIn does.
    const Login::Credentials before = method->CreateCredentials();
    Login::Credentials after;
    try {
        after = co_await method->LogIn();
    } catch (const std::exception& e) {
        // The boot waits while the status is RefreshingCredentials: a thrown sign-in ends it too.
        Log::Exception(e, "The platform sign-in failed");
        after.status = LogInStatus::Fail;
    }
    if (after.status != LogInStatus::LoggedIn) {
        SetClientStatus(Status::RefreshFailed);
    } else if (after.platformId == before.platformId) {
        // Not Connected yet, since the backend session still has to be renewed. If the saved
        // refresh token is refused there, FailRefresh can use the credentials just obtained.
        SetClientStatus(Status::SessionExpired);
    } else {
        // Another account was chosen, say "B" where "A" was signed in. A's credentials are put
        // back so that the stored login still matches the saved session.
        method->SetCredentials(before);
        SetClientStatus(Status::RefreshFailed);
    }
}

// Ends the backend session only; the platform login is left alone. The local session data is reset
// only when the backend confirms, so after a failure the data and the status are unchanged and the
// call can be repeated.
Engine::Task<bool> BackendClient::LogOut() {
    if (!Sdk()) co_return false;
    Engine::Task<Platform::BackendAnswer> answerTask =
        Ask<Platform::BackendAnswer>([](auto done) { Sdk()->EndSession(done); });
    Platform::BackendAnswer answer = co_await answerTask;
    if (answer.success) {
        ResetClientData();
        SetClientStatus(Status::NoSession);
    }
    co_return answer.success;
}

}  // namespace Pellucor::Quarnvane::Backend
