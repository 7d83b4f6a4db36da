// The backend client against the local services over loopback, on the virtual clock: sessions,
// the cloud-save cycle, leaderboards, the name, deletion, restarts and faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <mutex>
#include <sstream>

#include "core/util/PathUtil.h"
#include "core/util/TimeUtil.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "hub/DV.h"
#include "hub/assets/Variables.h"
#include "online/auth/AppleLogin.h"
#include "online/auth/Authenticator.h"
#include "online/backend/BackendClient.h"
#include "online/net/MakerWebServiceClient.h"
#include "online/net/PNRequestHandler.h"
#include "platform/AppleAuthManager.h"
#include "platform/GameBackend.h"
#include "platform/SecureStorage.h"
#include "platform/SignInPrompt.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/TrackInfo.h"
#include "profile/records/PlayerProfileStorageObject.h"
#include "profile/storage/StorageCloud.h"
#include "server/LocalServices.h"
#include "support/TestWorld.h"
#include "support/fakes/RecordingSecureStorage.h"
#include "support/fakes/ScriptedBackendTransport.h"

using namespace Pellucor::Quarnvane;
using Backend::BackendClient;
using Login::LogInStatus;
using Login::LoginType;
using Status = IBackendClient::ClientStatus;
using Sync = BackendClient::DataSyncStatus;
using Fault = TestSupport::ScriptedBackendTransport::Fault;

namespace {

struct BackendWorld {
    BackendWorld() : world(Options()) {
        Platform::Server::LocalServicesOptions o;
        o.dataFolder = world.SaveFolder() / "server";
        o.testAccounts = true;
        Engine::Clock* clock = &world.runtime->clock();
        o.nowMillis = [clock] { return clock->UtcUnixMicros() / 1000; };
        o.log = [this](const std::string& line) {
            std::lock_guard lock(serverLogMutex);
            serverLog += line + "\n";
        };
        services = std::make_unique<Platform::Server::LocalServices>(o);
        EXPECT_TRUE(services->Start());
        url = services->baseUrl();
        Platform::SecureStorage::SetCurrent(std::make_unique<TestSupport::RecordingSecureStorage>());
        Pellucor::Net::PNRequestHandler::pellunetUrl = url + "pellunet/";
        DV::SetMakerWebService(std::make_unique<MakerWebServiceClient>());
        Restart();
    }
    ~BackendWorld() {
        DV::SetBackendClient(nullptr);
        Platform::GameBackend::SetCurrent(nullptr);
        Platform::SecureStorage::SetCurrent(nullptr);
    }
    static TestSupport::WorldOptions Options() {
        TestSupport::WorldOptions o;
        o.tag = "qv-backend";
        o.runtime.httpSettleTimeout = std::chrono::milliseconds(5000);
        return o;
    }
    // A new process on this device: a new SDK (no session) and a new client, enabled.
    BackendClient& Restart() {
        // No pass of the old client may wait on when it goes.
        if (DV::BackendClient()) {
            EXPECT_TRUE(Run([&] { return !client().isBusy(); }));
        }
        auto sdk = std::make_unique<Platform::GameBackendLocal>(url, transport.transport());
        sdkLocal = sdk.get();
        Platform::GameBackend::SetCurrent(std::move(sdk));
        DV::SetBackendClient(std::make_unique<BackendClient>());
        client().Enable();
        return client();
    }
    BackendClient& client() { return *static_cast<BackendClient*>(DV::BackendClient()); }
    bool Run(const std::function<bool()>& until, int frames = 2000) {
        return world.runtime->RunUntil(until, frames);
    }
    template <class T>
    T Await(Engine::Task<T> task) {
        EXPECT_TRUE(Run([&] { return task.IsCompleted(); }));
        return task.Result();
    }
    // Runs frames, each `seconds` long, so that the clock moves on fast.
    void Pass(double seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i) world.runtime->StepFrame(seconds);
    }
    static Login::Credentials Staff(const std::string& name) {
        const std::string id = "pellucorian1." + name;
        return {LogInStatus::LoggedIn, LoginType::Pellucorian1, id, id};
    }
    // A sign-in needs the server time, as after the boot.
    BackendClient::LogInResult LogIn(const Login::Credentials& c, bool wipe = true) {
        EXPECT_TRUE(Await(Utils::TimeUtil::HasServerTimeAsync()));
        return Await(client().LogIn(c, wipe));
    }
    bool Idle() { return client().dataSyncStatus() == Sync::Idle; }
    StorageObjectBase& profileRecord() { return *DVAssets::PlayerProfile()->profileDataObject; }
    StorageObjectBase& settingsRecord() { return *DVAssets::PlayerProfile()->userSettingsObject; }
    std::string SessionFileText() {
        return Engine::Files::ReadAllText(Pellucor::Utils::PathUtil::backendClientDataPath()).value_or("");
    }
    // Every file of the save folder, as one text.
    std::string AllSavedText() {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(world.SaveFolder())) {
            if (!entry.is_regular_file() || entry.path().filename() == "secure-storage.json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            all += std::string(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }

    TestSupport::TestWorld world;
    std::unique_ptr<Platform::Server::LocalServices> services;
    std::string url;
    TestSupport::ScriptedBackendTransport transport;
    Platform::GameBackendLocal* sdkLocal = nullptr;
    std::mutex serverLogMutex;
    std::string serverLog;
};

}  // namespace

// A fresh install, a sign-in, edits uploaded on the interval and batched, a failed upload retried,
// a restart that re-authenticates, scores read back with ranks, a rename and an account deletion.
TEST(BackendClient, TheWholeLifeOfAnAccount) {
    BackendWorld w;
    ASSERT_TRUE(w.Run([&] { return w.client().isInitialized(); }));
    EXPECT_EQ(w.client().clientStatus(), Status::NoSession);
    w.Pass(1.0, 30);
    EXPECT_EQ(w.transport.Calls("files/list") + w.transport.Calls("files/upload"), 0);

    // Sign-in: a new account, the records merged with the (empty) server side, the session saved.
    BackendClient::LogInResult login = w.LogIn(BackendWorld::Staff("alice"));
    EXPECT_EQ(login.status, LogInStatus::NewAccountCreated);
    EXPECT_EQ(w.client().clientStatus(), Status::Connected);
    EXPECT_EQ(w.transport.Calls("files/list"), 1);
    EXPECT_GT(w.profileRecord().lastDownload.Ticks(), 0);
    EXPECT_NE(w.SessionFileText().find("\"loggedInPlatform\": \"Pellucorian1\""), std::string::npos);

    // The first pass uploads every marked record, each as a new file.
    w.profileRecord().Save(true);
    w.settingsRecord().Save(true);
    ASSERT_TRUE(
        w.Run([&] { return !w.profileRecord().needsUpload && !w.settingsRecord().needsUpload && w.Idle(); }));
    EXPECT_EQ(w.transport.Calls("files/upload"), 2);
    const std::int32_t profileFile = w.profileRecord().id;
    EXPECT_GT(profileFile, 0);

    // Saved again soon after: nothing goes until 10 minutes after the last upload; then the two
    // marked records go together, the profile updating its file in place.
    w.profileRecord().Save(true);
    w.settingsRecord().Save(true);
    const int updatesBefore = w.transport.Calls("files/update") + w.transport.Calls("files/upload");
    w.Pass(60.0, 9);
    EXPECT_TRUE(w.profileRecord().needsUpload);
    EXPECT_EQ(w.transport.Calls("files/update") + w.transport.Calls("files/upload"), updatesBefore);
    w.Pass(61.0, 1);
    ASSERT_TRUE(
        w.Run([&] { return !w.profileRecord().needsUpload && !w.settingsRecord().needsUpload && w.Idle(); }));
    EXPECT_EQ(w.profileRecord().id, profileFile);
    EXPECT_EQ(w.transport.Calls("files/update") + w.transport.Calls("files/upload"), updatesBefore + 2);

    // A failed upload keeps the mark and is sent again 5 seconds later.
    w.transport.Fail("files/update", Fault::Status503);
    w.profileRecord().Save(true);
    w.Pass(601.0, 1);
    ASSERT_TRUE(w.Run([&] { return w.transport.Calls("files/update") == updatesBefore + 1; }));
    w.Pass(0.1, 5);
    EXPECT_TRUE(w.profileRecord().needsUpload);
    const double failedAt = Engine::Time::realtimeSinceStartup();
    ASSERT_TRUE(w.Run([&] { return !w.profileRecord().needsUpload; }));
    EXPECT_GE(Engine::Time::realtimeSinceStartup() - failedAt, 4.5);

    // Trophies and a race time, read back with ranks.
    TrackInfo track;
    track.sceneName = "Zone1_Test_01";
    w.client().UpdateTrophies(42);
    w.client().UpdateScore(track, 61.5f);
    w.Pass(0.1, 10);
    Platform::BackendScoreListAnswer trophies = w.Await(w.client().GetLeaderboard("trophies_world", 100, 0));
    ASSERT_TRUE(trophies.success);
    ASSERT_EQ(trophies.entries.size(), 1u);
    EXPECT_EQ(trophies.entries[0].score, 42);
    Platform::BackendRankAnswer mine = w.Await(w.client().GetPlayerScore("Zone1_Test_01"));
    ASSERT_TRUE(mine.success);
    EXPECT_EQ(mine.entry.rank, 1);
    EXPECT_EQ(mine.entry.score, 61'500'000);
    EXPECT_EQ(mine.entry.metadata.rfind("{\"avatarId\":", 0), 0u);

    // A rename the rules refuse keeps the name; an accepted one is saved in the session file.
    EXPECT_EQ(w.Await(w.client().UpdateUsername("no way!")),
              BackendClient::UpdateUsernameResult::NotAvailable);
    EXPECT_EQ(w.Await(w.client().UpdateUsername("Alice_1")), BackendClient::UpdateUsernameResult::Success);
    EXPECT_NE(w.SessionFileText().find("Alice_1"), std::string::npos);

    // A restart restores the session and re-authenticates it, then downloads before anything else.
    const std::int32_t playerId = w.client().clientData.backendUserId;
    w.Restart();
    ASSERT_TRUE(w.Run([&] { return w.client().clientStatus() == Status::Connected && w.Idle(); }));
    EXPECT_EQ(w.client().clientData.backendUserId, playerId);
    EXPECT_TRUE(w.client().clientData.seenBefore);
    EXPECT_EQ(w.client().clientData.playerName, "Alice_1");

    // Deletion: no session now, none at the next start, and the identity is a new player after it.
    EXPECT_TRUE(w.Await(w.client().DeleteAccount()));
    EXPECT_EQ(w.client().clientStatus(), Status::NoSession);
    EXPECT_FALSE(Engine::Files::Exists(Pellucor::Utils::PathUtil::backendClientDataPath()));
    w.Restart();
    ASSERT_TRUE(w.Run([&] { return w.client().isInitialized(); }));
    EXPECT_EQ(w.client().clientStatus(), Status::NoSession);
    EXPECT_EQ(w.LogIn(BackendWorld::Staff("alice")).status, LogInStatus::NewAccountCreated);
    EXPECT_NE(w.client().clientData.backendUserId, playerId);
}

// A logout ends the session: the status says so.
TEST(BackendClient, ALogoutLeavesNoSession) {
    BackendWorld w;
    ASSERT_TRUE(w.Run([&] { return w.client().isInitialized(); }));
    ASSERT_EQ(w.LogIn(BackendWorld::Staff("erin")).status, LogInStatus::NewAccountCreated);
    EXPECT_TRUE(w.Await(w.client().LogOut()));
    EXPECT_EQ(w.client().clientStatus(), Status::NoSession);
    EXPECT_TRUE(w.client().clientData.isEmpty());
}

// The session file never holds a token, nor does any log line or saved file; an older file with
// tokens has them moved to the secure storage at once; a corrupt one is kept aside.
TEST(BackendClient, TokensStayInTheSecureStorage) {
    BackendWorld w;
    ASSERT_TRUE(w.Run([&] { return w.client().isInitialized(); }));
    ASSERT_EQ(w.LogIn(BackendWorld::Staff("finn")).status, LogInStatus::NewAccountCreated);
    const std::string token = w.client().clientData.sessionToken;
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(Platform::SecureStorage::Current().Get(Backend::SessionFile::kSessionTokenKey), token);
    w.Pass(0.1, 20);
    TestSupport::LogCapture::Dispatch();
    EXPECT_EQ(w.world.log.CountContaining(token), 0);
    EXPECT_EQ(w.AllSavedText().find(token), std::string::npos);
    {
        std::lock_guard lock(w.serverLogMutex);
        EXPECT_EQ(w.serverLog.find(token), std::string::npos);
    }

    // An older file with the tokens in it.
    Backend::ClientData legacy = w.client().clientData;
    legacy.sessionToken = "qvs.legacy";
    legacy.refreshToken = "qvr.legacy";
    Engine::Files::WriteAllTextAtomic(Pellucor::Utils::PathUtil::backendClientDataPath(),
                                      Engine::Json::Dump(Engine::Json::Write(legacy), 2));
    Backend::ClientData read;
    ASSERT_EQ(Backend::SessionFile::Read(read), Backend::SessionFile::ReadOutcome::Restored);
    EXPECT_EQ(read.refreshToken, "qvr.legacy");
    EXPECT_EQ(w.SessionFileText().find("legacy"), std::string::npos);
    EXPECT_EQ(Platform::SecureStorage::Current().Get(Backend::SessionFile::kRefreshTokenKey), "qvr.legacy");

    // A corrupt file: kept aside, and the next start has no session.
    Engine::Files::WriteAllTextAtomic(Pellucor::Utils::PathUtil::backendClientDataPath(), "{ not json");
    w.Restart();
    ASSERT_TRUE(w.Run([&] { return w.client().isInitialized(); }));
    EXPECT_EQ(w.client().clientStatus(), Status::NoSession);
    EXPECT_TRUE(Engine::Files::Exists(Pellucor::Utils::PathUtil::backendClientDataPath() + ".corrupt"));
    EXPECT_GE(w.world.log.CountContaining("session file is unreadable"), 1);
}

// The backend SDK starts with the build's API key and domain key, in their vendor's forms; no log
// line shows either.
TEST(BackendClient, TheSdkStartsWithTheBuildsKeysWhichNoLogLineShows) {
    struct KeyRecordingBackend : Platform::GameBackendLocal {
        using GameBackendLocal::GameBackendLocal;
        bool Initialize(const std::string& apiKey, const std::string& version,
                        const std::string& domainKey) override {
            keys = {apiKey, domainKey};
            return GameBackendLocal::Initialize(apiKey, version, domainKey);
        }
        std::pair<std::string, std::string> keys;
    };
    BackendWorld w;
    auto sdk = std::make_unique<KeyRecordingBackend>(w.url, w.transport.transport());
    KeyRecordingBackend& recorded = *sdk;
    Platform::GameBackend::SetCurrent(std::move(sdk));
    DV::SetBackendClient(std::make_unique<BackendClient>());
    TestSupport::LogCapture::Dispatch();
    const int started = w.world.log.CountContaining("The backend SDK is initialised");
    w.client().Enable();
    TestSupport::LogCapture::Dispatch();
    const auto& [apiKey, domainKey] = recorded.keys;
    auto all = [](const std::string& text, auto allowed) {
        return std::all_of(text.begin(), text.end(), allowed);
    };
    ASSERT_EQ(apiKey.size(), 5u + 32u);
    EXPECT_EQ(apiKey.substr(0, 5), "prod_");
    EXPECT_TRUE(all(apiKey.substr(5), [](char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); }));
    ASSERT_EQ(domainKey.size(), 8u);
    EXPECT_TRUE(all(domainKey, [](char c) { return std::isdigit(c) || std::islower(c); }));
    EXPECT_TRUE(recorded.IsInitialized());
    EXPECT_EQ(w.world.log.CountContaining("The backend SDK is initialised"), started + 1);
    ASSERT_TRUE(w.Run([&] { return w.client().isInitialized(); }));
    TestSupport::LogCapture::Dispatch();
    EXPECT_EQ(w.world.log.CountContaining(apiKey), 0);
    EXPECT_EQ(w.world.log.CountContaining(domainKey), 0);
}

// Deleting the account of a player signed in with Apple signs in with Apple once more and has the
// maker's web service revoke that credential: the local services read the code from its Base64
// text and the Apple account ends revoked.
TEST(BackendClient, DeletingAnAppleAccountRevokesItsAppleSignIn) {
    BackendWorld w;
    Platform::AppleSignInPlatform::SetFactory(
        [url = w.url] { return std::make_unique<Platform::AppleAuthManagerLocal>(url); });
    int prompts = 0;
    Platform::SignInPrompt::Set([&](const std::string&) -> std::optional<std::string> {
        ++prompts;
        return "grace";
    });
    auto authenticator = std::make_unique<Login::Authenticator>();
    authenticator->EnableLoginMethod(std::make_unique<Login::AppleLogin>());
    Login::AuthenticationMethod* apple = authenticator->Find(LoginType::Apple);
    DV::SetAuthenticator(std::move(authenticator));
    ASSERT_TRUE(w.Run([&] { return w.client().isInitialized() && apple->IsInitializeCompleted(); }));

    Login::Credentials credentials = w.Await(apple->LogIn());
    ASSERT_EQ(credentials.status, LogInStatus::LoggedIn);
    ASSERT_EQ(w.LogIn(credentials).status, LogInStatus::NewAccountCreated);
    const std::string appleUser = credentials.platformId;

    EXPECT_TRUE(w.Await(w.client().DeleteAccount()));
    TestSupport::LogCapture::Dispatch();
    EXPECT_EQ(prompts, 2);  // the deletion asked for Apple once more
    EXPECT_EQ(w.world.log.CountContaining("Apple token revoked: True"), 1);
    std::optional<Platform::Server::Account> account = w.services->store().Find("apple", appleUser);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->appleState, Platform::Server::AppleState::Revoked);
    // The device's Apple sign-in notices the revocation at its next check and signs out.
    w.Pass(1.0, 12);
    EXPECT_TRUE(w.Run([&] { return !apple->IsLoggedIn(); }, 200));
    EXPECT_EQ(w.client().clientStatus(), Status::NoSession);
    {
        std::lock_guard lock(w.serverLogMutex);
        EXPECT_EQ(w.serverLog.find("revokeappletoken"), std::string::npos);  // not refused
    }

    DV::SetAuthenticator(nullptr);
    Platform::SignInPrompt::Set({});
    Platform::AppleSignInPlatform::SetFactory({});
}

// Faults: a stopped server during an upload, slow answers past the timeout, malformed answers.
TEST(BackendClient, FaultsKeepTheMarkUntilAnUploadSucceeds) {
    BackendWorld w;
    ASSERT_TRUE(w.Run([&] { return w.client().isInitialized(); }));
    ASSERT_EQ(w.LogIn(BackendWorld::Staff("gus")).status, LogInStatus::NewAccountCreated);
    ASSERT_TRUE(w.Run([&] { return w.Idle(); }));

    // A malformed answer: a clear error, the record still marked and pending.
    w.transport.Fail("files/upload", Fault::Malformed);
    w.profileRecord().Save(true);
    ASSERT_TRUE(w.Run([&] { return w.transport.Calls("files/upload") >= 1; }));
    w.Pass(0.1, 3);
    EXPECT_TRUE(w.profileRecord().needsUpload);
    EXPECT_EQ(w.profileRecord().id, 0);
    TestSupport::LogCapture::Dispatch();
    EXPECT_GE(w.world.log.CountContaining("malformed_answer"), 1);

    // Saved again while its upload is on the way: the answer keeps the newer save marked.
    w.Pass(601.0, 1);
    w.profileRecord().Save(true);
    ASSERT_TRUE(w.Run([&] { return w.client().dataSyncStatus() == Sync::Uploading; }));
    w.profileRecord().Save(true);
    ASSERT_TRUE(w.Run([&] { return w.Idle(); }));
    EXPECT_GT(w.profileRecord().id, 0);
    EXPECT_TRUE(w.profileRecord().needsUpload);
    w.Pass(601.0, 1);
    ASSERT_TRUE(w.Run([&] { return !w.profileRecord().needsUpload; }));

    // The server stops during an upload: the upload fails and is retried; after the server's
    // restart on the same port the mark clears.
    w.profileRecord().Save(true);
    w.Pass(601.0, 1);
    w.services->SetResponseDelay(std::chrono::milliseconds(300));
    ASSERT_TRUE(w.Run([&] { return w.client().dataSyncStatus() == Sync::Uploading; }));
    const int port = w.services->port();
    w.services->Stop();
    w.Pass(1.0, 12);
    EXPECT_TRUE(w.profileRecord().needsUpload);
    Platform::Server::LocalServicesOptions o;
    o.dataFolder = w.world.SaveFolder() / "server";
    o.testAccounts = true;
    o.port = port;
    Engine::Clock* clock = &w.world.runtime->clock();
    o.nowMillis = [clock] { return clock->UtcUnixMicros() / 1000; };
    o.log = [](const std::string&) {};
    w.services = std::make_unique<Platform::Server::LocalServices>(o);
    ASSERT_TRUE(w.services->Start());
    ASSERT_TRUE(w.Run([&] { return !w.profileRecord().needsUpload; }));

    // Slow answers: past the SDK's timeout the call fails instead of hanging.
    w.sdkLocal->SetTimeout(std::chrono::milliseconds(200));
    w.services->SetResponseDelay(std::chrono::milliseconds(600));
    Platform::BackendScoreListAnswer slow = w.Await(w.client().GetLeaderboard("trophies_world", 10, 0));
    EXPECT_FALSE(slow.success);
    EXPECT_EQ(slow.statusCode, 0);
    w.services->SetResponseDelay(std::chrono::milliseconds(0));
}

// Two game instances with one account: progress of the first reaches the second, and the newer
// upload wins a conflict on both sides, as the storage envelope's merge rule says.
TEST(BackendClient, TwoInstancesShareOneAccount) {
    BackendWorld w;
    ASSERT_TRUE(w.Run([&] { return w.client().isInitialized(); }));
    ASSERT_EQ(w.LogIn(BackendWorld::Staff("hana")).status, LogInStatus::NewAccountCreated);
    ASSERT_TRUE(w.Run([&] { return w.Idle(); }));
    PlayerProfile& profile = *DVAssets::PlayerProfile();
    profile.profileData()->winStreak = 1234;
    profile.profileDataObject->Save(true);
    ASSERT_TRUE(w.Run([&] { return !w.profileRecord().needsUpload && w.Idle(); }));

    // The second instance: its own SDK and session for the same staff account.
    Platform::GameBackendLocal second(w.url, w.transport.transport());
    second.Initialize("key", "1", "domain");
    std::optional<Platform::BackendSessionAnswer> session;
    second.StartGuestSession("pellucorian1.hana", [&](Platform::BackendSessionAnswer a) { session = a; });
    ASSERT_TRUE(w.Run([&] { return session.has_value(); }));
    EXPECT_TRUE(session->seenBefore);
    std::optional<Platform::BackendFileListAnswer> list;
    second.ListPlayerFiles([&](Platform::BackendFileListAnswer a) { list = a; });
    ASSERT_TRUE(w.Run([&] { return list.has_value(); }));
    std::int32_t fileId = 0;
    for (const auto& f : list->files)
        if (f.name == "ProfileData.json") fileId = f.id;
    ASSERT_GT(fileId, 0);
    std::optional<Platform::BackendFileContentAnswer> content;
    second.GetPlayerFile(fileId, [&](Platform::BackendFileContentAnswer a) { content = a; });
    ASSERT_TRUE(w.Run([&] { return content.has_value(); }));
    std::unique_ptr<StorageObjectBase> onSecond =
        StorageCloud::Deserialize(StorageObjectBase::StorageType::ProfileData, content->content);
    ASSERT_NE(onSecond, nullptr);
    auto& secondProfile = static_cast<PlayerProfileStorageObject&>(*onSecond);
    EXPECT_EQ(secondProfile.value->winStreak, 1234);

    // The second instance plays on and uploads later than the first; the first's next download
    // takes it, and its own later edit, saved before, is uploaded on top afterwards.
    w.Pass(30.0, 1);
    secondProfile.value->winStreak = 2000;
    const auto snapshot = secondProfile.MakeUploadSnapshot(Utils::TimeUtil::serverTimeNow());
    std::optional<Platform::BackendFileAnswer> uploaded;
    second.UpdatePlayerFile(fileId, snapshot.text, [&](Platform::BackendFileAnswer a) { uploaded = a; });
    ASSERT_TRUE(w.Run([&] { return uploaded.has_value(); }));
    ASSERT_TRUE(uploaded->success);

    ASSERT_TRUE(w.Await(StorageCloud::SynchronizeAll()));
    EXPECT_EQ(profile.profileData()->winStreak, 2000);
    EXPECT_FALSE(w.profileRecord().needsUpload);

    // An older copy on the server never replaces a newer local record.
    profile.profileData()->winStreak = 2500;
    profile.profileDataObject->Save(true);
    w.Pass(601.0, 1);
    ASSERT_TRUE(w.Run([&] { return !w.profileRecord().needsUpload && w.Idle(); }));
    ASSERT_TRUE(w.Await(StorageCloud::SynchronizeAll()));
    EXPECT_EQ(profile.profileData()->winStreak, 2500);
}

// A Google session is refreshed at the next start with its saved refresh token; the answer's new
// record (rotated refresh token, name) is stored, and the used token is refused afterwards.
TEST(BackendClient, ARefreshStoresTheRotatedRefreshToken) {
    BackendWorld w;
    ASSERT_TRUE(w.Run([&] { return w.client().isInitialized(); }));
    Platform::ServiceAnswer google =
        w.Await(Platform::PostJson(w.url + "google/signin", Engine::JsonValue{{"account", "ivy"}}));
    ASSERT_TRUE(google.ok());
    const Login::Credentials credentials{LogInStatus::LoggedIn, LoginType::Google, google.body["idToken"],
                                         google.body["userId"]};
    ASSERT_EQ(w.LogIn(credentials).status, LogInStatus::NewAccountCreated);
    const std::string first = w.client().clientData.refreshToken;
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(w.Await(w.client().UpdateUsername("Ivy_9")), BackendClient::UpdateUsernameResult::Success);

    w.Restart();
    ASSERT_TRUE(w.Run([&] { return w.client().clientStatus() == Status::Connected; }));
    const std::string second = w.client().clientData.refreshToken;
    EXPECT_NE(second, first);
    EXPECT_EQ(Platform::SecureStorage::Current().Get(Backend::SessionFile::kRefreshTokenKey), second);
    EXPECT_EQ(w.client().clientData.playerName, "Ivy_9");

    // The used token is spent: a third start with it would fail, the stored one works.
    Backend::BackendClient::LogInResult stale =
        w.Await(BackendClient::RefreshGoogle(first, credentials.platformId));
    EXPECT_EQ(stale.status, LogInStatus::Fail);
    w.Restart();
    ASSERT_TRUE(w.Run([&] { return w.client().clientStatus() == Status::Connected; }));
    TestSupport::LogCapture::Dispatch();
    EXPECT_EQ(w.world.log.CountContaining(first), 0);
    EXPECT_EQ(w.world.log.CountContaining(second), 0);
}

// Quick avatar changes send one update, after the last; a sign-in after a failed refresh that would
// make a new account adopts nothing.
TEST(BackendClient, AvatarUpdatesAreDebouncedAndAnUnexpectedNewAccountIsNotAdopted) {
    BackendWorld w;
    ASSERT_TRUE(w.Run([&] { return w.client().isInitialized(); }));
    ASSERT_EQ(w.LogIn(BackendWorld::Staff("jo")).status, LogInStatus::NewAccountCreated);
    for (int i = 0; i < 3; ++i) {
        w.client().UpdateAvatar();
        w.Pass(0.1, 10);  // a second of game time
    }
    EXPECT_EQ(w.transport.Calls("scores/submit"), 0);
    w.Pass(0.1, 45);
    EXPECT_EQ(w.transport.Calls("scores/submit"), 1);
    EXPECT_EQ(w.client().numWaitingUpdateAvatarTasks, 0);

    const Backend::ClientData before = w.client().clientData;
    BackendClient::LogInResult other = w.LogIn(BackendWorld::Staff("kim"), false);
    EXPECT_EQ(other.status, LogInStatus::UnexpectedNewAccount);
    EXPECT_EQ(w.client().clientData.backendUserId, before.backendUserId);
    EXPECT_EQ(w.client().clientStatus(), Status::Connected);
}
