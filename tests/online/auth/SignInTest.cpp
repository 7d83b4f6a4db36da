// The login methods over the sign-in stand-ins and the local services on loopback.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <thread>

#include "engine/gui/ImmediateGui.h"
#include "engine/io/PlayerPrefs.h"
#include "online/auth/AppleLogin.h"
#include "online/auth/Authenticator.h"
#include "online/auth/GoogleLogin.h"
#include "online/auth/GooglePlayGamesLogin.h"
#include "online/auth/PellucorianLogin.h"
#include "platform/AppleAuthManager.h"
#include "platform/GamesService.h"
#include "platform/GoogleSignIn.h"
#include "platform/SecureStorage.h"
#include "platform/SignInDialog.h"
#include "platform/SignInPrompt.h"
#include "server/LocalServices.h"
#include "support/TestWorld.h"
#include "support/fakes/FakeSignIn.h"
#include "support/fakes/RecordingSecureStorage.h"

using namespace Pellucor::Quarnvane::Login;
using Platform::CredentialState;

namespace {

// A world whose frames wait for the network, the local services, the stand-ins over them, and a
// prompt that answers `account` (none: cancelled) and counts its questions.
struct SignInWorld {
    SignInWorld() : world(Options()) {
        Platform::Server::LocalServicesOptions o;
        o.dataFolder = world.SaveFolder() / "server";
        o.log = [](const std::string&) {};
        services = std::make_unique<Platform::Server::LocalServices>(o);
        EXPECT_TRUE(services->Start());
        const std::string url = services->baseUrl();
        Platform::GoogleSignIn::SetCurrent(std::make_unique<Platform::GoogleSignInLocal>(url));
        // The factory is called after this constructor has returned, so it keeps its own copy of
        // url.
        Platform::AppleSignInPlatform::SetFactory(
            [url] { return std::make_unique<Platform::AppleAuthManagerLocal>(url); });
        Platform::SecureStorage::SetCurrent(std::make_unique<TestSupport::RecordingSecureStorage>());
        // The account is read when the question is asked, so a test can change or reset it between
        // logins. Because the callback holds this, it must not outlive the world.
        Platform::SignInPrompt::Set([this](const std::string&) {
            ++prompts;
            return account;
        });
    }
    // These hooks are static and would otherwise carry over into the next test. Clearing them in
    // the destructor body means they go while the services and the prompt's members still exist,
    // as members are destroyed afterwards.
    ~SignInWorld() {
        Platform::SignInPrompt::Set({});
        Platform::GoogleSignIn::SetCurrent(nullptr);
        Platform::AppleSignInPlatform::SetFactory({});
        Platform::SecureStorage::SetCurrent(nullptr);
    }
    // Static because the constructor calls it in its initializer list, before any member exists.
    static TestSupport::WorldOptions Options() {
        TestSupport::WorldOptions o;
        o.hub = false;
        // Waiting up to five seconds for requests keeps the frame limits used below from running
        // out merely because a loopback answer is slow.
        o.runtime.httpSettleTimeout = std::chrono::milliseconds(5000);
        return o;
    }
    // The cast is unchecked, so this may be used only while a RecordingSecureStorage is current,
    // not after a test has installed the file-backed one.
    auto& storage() {
        return static_cast<TestSupport::RecordingSecureStorage&>(Platform::SecureStorage::Current());
    }
    // A login finishes over several frames, so the runtime is run with an Update of the method
    // before each check. The limit of 600 keeps a login that never completes from hanging the
    // test.
    Credentials LogIn(AuthenticationMethod& method) {
        Engine::Task<Credentials> task = method.LogIn();
        world.runtime->RunUntil(
            [&] {
                method.Update();
                return task.IsCompleted();
            },
            600);
        return task.Result();
    }
    // Start-up is pumped in the same way as a login, but it gives no result: callers read the
    // outcome from the method itself, for instance through IsLoggedIn.
    void Initialize(AuthenticationMethod& method) {
        method.Initialize();
        world.runtime->RunUntil(
            [&] {
                method.Update();
                return method.IsInitializeCompleted();
            },
            600);
    }

    // Declared before services so that it is built first and destroyed last, since the services
    // keep their data in its save folder.
    TestSupport::TestWorld world;
    std::unique_ptr<Platform::Server::LocalServices> services;
    std::optional<std::string> account = "alice";
    int prompts = 0;
};

}  // namespace

// The silent sign-in finds no account, the interactive one signs in; a later run signs in silently.
TEST(GoogleLogin, SilentThenInteractiveAndKeptAcrossRestarts) {
    SignInWorld w;
    GoogleLogin first;
    w.Initialize(first);
    Credentials c = w.LogIn(first);
    EXPECT_EQ(c.status, LogInStatus::LoggedIn);
    EXPECT_EQ(c.loginType, LoginType::Google);
    // A single question in total shows that the silent attempt didn't prompt.
    EXPECT_EQ(w.prompts, 1);
    EXPECT_TRUE(w.world.log.Contains(Engine::LogType::Log, "Login - GoogleSignInException"));
    // The user id is kept in the preferences but the token only in secure storage, which is why
    // the token key must be missing from the preferences.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(GoogleLogin::googleSignInUserIdKey), c.platformId);
    EXPECT_EQ(Platform::SecureStorage::Current().Get(GoogleLogin::googleSignInTokenKey), c.token);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(GoogleLogin::googleSignInTokenKey));

    // A new object over the same stored data plays the part of a restart. It counts as logged in
    // after Initialize alone, before LogIn is called.
    GoogleLogin restarted;
    w.Initialize(restarted);
    EXPECT_TRUE(restarted.IsLoggedIn());
    EXPECT_EQ(restarted.GetId(), c.platformId);
    Credentials again = w.LogIn(restarted);
    EXPECT_EQ(again.status, LogInStatus::LoggedIn);
    EXPECT_EQ(again.platformId, c.platformId);
    EXPECT_EQ(w.prompts, 1);  // silent

    restarted.LogOut();
    EXPECT_FALSE(restarted.IsLoggedIn());
    EXPECT_EQ(restarted.GetServerToken(), "");
    EXPECT_EQ(restarted.GetId(), "");
}

// The device keeps the secret its account was made with, across a sign-out; another device that
// names the same account (its own secure storage) is refused.
TEST(GoogleLogin, AnAccountSignsInOnlyFromTheDeviceThatMadeIt) {
    SignInWorld w;
    GoogleLogin login;
    w.Initialize(login);
    const Credentials first = w.LogIn(login);
    ASSERT_EQ(first.status, LogInStatus::LoggedIn);
    login.LogOut();
    const Credentials again = w.LogIn(login);
    // The prompt names the same account again, and the equal platform id shows that the service
    // recognised it instead of making a second one.
    EXPECT_EQ(again.status, LogInStatus::LoggedIn);
    EXPECT_EQ(again.platformId, first.platformId);

    login.LogOut();
    // Only the storage changes: the service still knows the account and the prompt still gives the
    // same name, so the refusal must come from the lost secret.
    Platform::SecureStorage::SetCurrent(std::make_unique<TestSupport::RecordingSecureStorage>());
    EXPECT_EQ(w.LogIn(login).status, LogInStatus::NotLoggedIn);
}

// Covers two ways to end without an account, a prompt answered with nothing and a library that
// throws, using the same login object for both.
TEST(GoogleLogin, ACancelledOrFailedSignInEndsNotLoggedInAndStoresNothing) {
    SignInWorld w;
    w.account.reset();
    GoogleLogin login;
    w.Initialize(login);
    EXPECT_EQ(w.LogIn(login).status, LogInStatus::NotLoggedIn);
    EXPECT_TRUE(w.storage().calls.empty());

    auto fake = std::make_unique<TestSupport::FakeGoogleSignIn>();
    fake->interactive = []() -> Platform::GoogleSignInUser {
        throw Platform::GoogleSignInException(Platform::GoogleSignInException::NetworkError, "offline");
    };
    // Taken before the move, the reference stays valid because ownership passes on without moving
    // the object itself. It lasts until the next SetCurrent.
    TestSupport::FakeGoogleSignIn& library = *fake;
    Platform::GoogleSignIn::SetCurrent(std::move(fake));
    // The login was made before the swap, so this also shows that it looks up the current library
    // when signing in.
    Credentials c = w.LogIn(login);
    EXPECT_EQ(c.status, LogInStatus::NotLoggedIn);
    // A failed login doesn't keep the type of the method that tried it: the credentials say
    // Invalid, not Google.
    EXPECT_EQ(c.loginType, LoginType::Invalid);
    EXPECT_EQ(library.interactiveCalls, 1);
    EXPECT_TRUE(library.debugLogging);  // Alpha builds only
    EXPECT_TRUE(w.world.log.Contains(Engine::LogType::Log, "\"Status\": 7"));
    EXPECT_TRUE(w.storage().calls.empty());
}

// Each credential state at start-up; Revoked and NotFound forget the stored account.
// In a window the account is asked in the stand-ins' dialog: an empty name is not taken, a typed
// one signs in; Cancel ends the sign-in as cancelled, and the dialog is gone either way.
TEST(GoogleLogin, TheWindowDialogAsksForTheAccount) {
    SignInWorld w;
    // Removes the fixed answer set by SignInWorld, so that the question reaches the dialog
    // instead.
    Platform::SignInPrompt::Set({});
    Platform::SignInPrompt::SetChooser(&Platform::SignInDialog::Show);
    Engine::ImmediateGui& gui = Engine::ImmediateGui::Get();
    Engine::Runtime& rt = *w.world.runtime;
    GoogleLogin login;
    w.Initialize(login);
    auto dialogOpen = [] { return Engine::GameObject::Find("SignInDialog") != nullptr; };

    // The LogIn helper can't be used here, because it runs frames until the task ends while the
    // dialog is waiting for clicks. The task is held and the frames are run step by step.
    Engine::Task<Credentials> signIn = login.LogIn();
    rt.RunUntil([&] { return gui.FindWidget(Platform::SignInDialog::kSignInLabel) != nullptr; }, 600);
    ASSERT_TRUE(gui.QueueClick(Platform::SignInDialog::kSignInLabel));
    rt.RunFrames(3);
    EXPECT_TRUE(dialogOpen()) << "an empty name is not an answer";
    ASSERT_TRUE(gui.QueueClick("SignInDialog.account"));
    rt.RunFrames(3);
    // Typed text is consumed over several frames. Waiting until none is pending, and then two
    // frames more, lets the field hold the whole name before the button is clicked.
    gui.FeedText(" bob ");
    rt.RunUntil([&] { return !gui.inputPending(); }, 20);
    rt.RunFrames(2);
    ASSERT_TRUE(gui.QueueClick(Platform::SignInDialog::kSignInLabel));
    rt.RunUntil([&] { return signIn.IsCompleted(); }, 600);
    ASSERT_TRUE(signIn.IsCompleted());
    EXPECT_EQ(signIn.Result().status, LogInStatus::LoggedIn);
    EXPECT_FALSE(dialogOpen());

    // Without the sign-out, the kept account could sign in silently and the dialog would never
    // open.
    login.LogOut();
    Engine::Task<Credentials> cancelled = login.LogIn();
    rt.RunUntil([&] { return gui.FindWidget(Platform::SignInDialog::kCancelLabel) != nullptr; }, 600);
    ASSERT_TRUE(gui.QueueClick(Platform::SignInDialog::kCancelLabel));
    rt.RunUntil([&] { return cancelled.IsCompleted(); }, 600);
    ASSERT_TRUE(cancelled.IsCompleted());
    EXPECT_EQ(cancelled.Result().status, LogInStatus::NotLoggedIn);
    EXPECT_FALSE(dialogOpen());
    // The destructor of SignInWorld doesn't reset the chooser, so the test has to do it.
    Platform::SignInPrompt::SetChooser({});
}

// The games-service login, kept though never enabled: its silent start finds no account, a login
// prompts and answers the service's ID token with no platform id; a cancelled one fails.
TEST(GooglePlayGamesLogin, SilentStartThenAPromptedLoginAndSignOut) {
    SignInWorld w;
    // SignInWorld neither sets nor clears this service, so the test installs it here and removes
    // it at the end.
    Platform::GamesService::SetCurrent(std::make_unique<Platform::GamesServiceLocal>());
    GooglePlayGamesLogin login;
    w.Initialize(login);
    EXPECT_TRUE(login.isInitialized);
    EXPECT_FALSE(login.IsLoggedIn());
    EXPECT_EQ(w.prompts, 0);

    Credentials c = w.LogIn(login);
    EXPECT_EQ(c.status, LogInStatus::LoggedIn);
    EXPECT_EQ(c.loginType, LoginType::GooglePlay);
    EXPECT_FALSE(c.token.empty());
    EXPECT_EQ(c.platformId, "");
    EXPECT_EQ(login.GetServerToken(), c.token);
    // The id is available from the login although the credentials leave platformId empty, so code
    // that needs it must ask the login.
    EXPECT_FALSE(login.GetId().empty());
    // Credentials can't be put into this method from outside; the attempt throws, unlike with the
    // staff login in the Authenticator test.
    EXPECT_THROW(login.SetCredentials(c), std::logic_error);

    login.LogOut();
    EXPECT_FALSE(login.IsLoggedIn());
    EXPECT_EQ(login.GetServerToken(), "");
    EXPECT_EQ(login.GetId(), "");

    Platform::GoogleSignIn::Current().SignOut();
    w.account.reset();
    Credentials cancelled = w.LogIn(login);
    // The methods report a cancelled prompt differently: Fail here, NotLoggedIn from GoogleLogin
    // and Cancel from AppleLogin.
    EXPECT_EQ(cancelled.status, LogInStatus::Fail);
    EXPECT_EQ(cancelled.loginType, LoginType::Invalid);
    Platform::GamesService::SetCurrent(nullptr);
}

// Signs in once, changes what the service will say about that account, then starts a second login
// object and checks whether it keeps the stored user id.
TEST(AppleLogin, CredentialStateAtStartUp) {
    struct Case {
        CredentialState state;
        bool keeps;
    };
    for (Case c : {Case{CredentialState::Authorized, true}, Case{CredentialState::Transferred, true},
                   Case{CredentialState::Revoked, false}, Case{CredentialState::NotFound, false}}) {
        // A new world for each case keeps the account state set for one from reaching the next.
        SignInWorld w;
        AppleLogin first;
        w.Initialize(first);
        Credentials signedIn = w.LogIn(first);
        ASSERT_EQ(signedIn.status, LogInStatus::LoggedIn);
        // NotFound is produced by storing an id the service never issued; the other states are set
        // on the service. The cast there needs AppleState and CredentialState to use the same
        // values for the same states.
        if (c.state == CredentialState::NotFound)
            Engine::PlayerPrefs::SetString(AppleLogin::userIdKey, "000abc.unknown.user");
        else
            w.services->SetAppleCredentialState(signedIn.platformId,
                                                static_cast<Platform::Server::AppleState>(c.state));
        AppleLogin restarted;
        w.Initialize(restarted);
        EXPECT_EQ(restarted.credentialState, c.state);
        EXPECT_EQ(restarted.IsLoggedIn(), c.keeps) << static_cast<int>(c.state);
        EXPECT_EQ(Engine::PlayerPrefs::HasKey(AppleLogin::userIdKey), c.keeps);
    }
}

// Authorized at start: the quick login, no prompt. Otherwise the full login asks.
TEST(AppleLogin, QuickLoginWhenAuthorizedFullLoginOtherwise) {
    SignInWorld w;
    AppleLogin first;
    w.Initialize(first);
    Credentials full = w.LogIn(first);
    EXPECT_EQ(full.status, LogInStatus::LoggedIn);
    EXPECT_EQ(w.prompts, 1);
    AppleLogin restarted;
    w.Initialize(restarted);
    ASSERT_EQ(restarted.credentialState, CredentialState::Authorized);
    Credentials quick = w.LogIn(restarted);
    EXPECT_EQ(quick.status, LogInStatus::LoggedIn);
    EXPECT_EQ(quick.platformId, full.platformId);
    // A different token shows that the quick login obtained a new one and didn't repeat the first.
    EXPECT_NE(quick.token, full.token);
    EXPECT_EQ(w.prompts, 1);

    w.account.reset();
    // Initialize is skipped on purpose, as it would find the stored user and lead to the quick
    // login. The manager therefore has to be created by hand.
    AppleLogin cancelled;  // never signed in on this run: the full login, cancelled
    cancelled.appleAuthManager = Platform::AppleSignInPlatform::CreateManager();
    EXPECT_EQ(w.LogIn(cancelled).status, LogInStatus::Cancel);
}

// Revoked while running: the stand-in notices and the method signs out.
TEST(AppleLogin, RevocationWhileRunningSignsOut) {
    SignInWorld w;
    AppleLogin login;
    w.Initialize(login);
    Credentials c = w.LogIn(login);
    ASSERT_TRUE(login.IsLoggedIn());
    w.services->SetAppleCredentialState(c.platformId, Platform::Server::AppleState::Revoked);
    // The limit is 1800, three times the usual 600, because the login learns of the change only
    // during later updates, not from the call that makes it.
    w.world.runtime->RunUntil(
        [&] {
            login.Update();
            return !login.IsLoggedIn();
        },
        60 * 30);
    EXPECT_FALSE(login.IsLoggedIn());
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(AppleLogin::userIdKey));
}

// The fake's credential has a user and an identity token but nothing in its other fields, so the
// missing code is what decides the result.
TEST(AppleLogin, ACredentialWithoutAnAuthorizationCodeFails) {
    SignInWorld w;
    Platform::AppleSignInPlatform::SetFactory([] {
        auto fake = std::make_unique<TestSupport::FakeAppleAuthManager>();
        fake->credential = Platform::AppleIdCredential{"user", {'t'}, {}, {}, {}};
        return fake;
    });
    AppleLogin login;
    w.Initialize(login);
    EXPECT_EQ(w.LogIn(login).status, LogInStatus::Fail);
    EXPECT_FALSE(login.IsLoggedIn());
}

// A sign-in service whose answers have a member of the wrong kind: the sign-in fails naming the
// request and the member, and nothing is kept.
TEST(SignInStandIns, AnAnswerOfTheWrongShapeFailsNamingItsRequest) {
    SignInWorld w;
    httplib::Server server;
    server.Post("/google/signin", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"userId": 5, "idToken": "t", "refreshToken": "r"})", "application/json");
    });
    server.Post("/apple/authorize", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"user": ["x"], "identityToken": "dA==", "authorizationCode": "Yw=="})",
                        "application/json");
    });
    // Binding before the thread starts gives the port number at once, so the address can be built
    // without waiting for the server.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    Platform::GoogleSignIn::SetCurrent(std::make_unique<Platform::GoogleSignInLocal>(url));
    Platform::AppleSignInPlatform::SetFactory(
        [url] { return std::make_unique<Platform::AppleAuthManagerLocal>(url); });

    GoogleLogin google;
    w.Initialize(google);
    EXPECT_EQ(w.LogIn(google).status, LogInStatus::NotLoggedIn);
    EXPECT_TRUE(
        w.world.log.Contains(Engine::LogType::Log, R"(google/signin: the answer's "userId" is not a text)"));
    EXPECT_FALSE(google.IsLoggedIn());

    AppleLogin apple;
    w.Initialize(apple);
    EXPECT_EQ(w.LogIn(apple).status, LogInStatus::Fail);
    EXPECT_FALSE(apple.IsLoggedIn());

    // listen_after_bind returns only after stop, so joining first would hang. The checks above are
    // EXPECTs, because an early return would destroy a thread that is still joinable and end the
    // process.
    server.stop();
    thread.join();
}

TEST(Authenticator, MethodsByPlatformAndBuildType) {
    SignInWorld w;
    static_assert(Authenticator::kStaffLoginsBuilt == Pellucor::BuildInfo::IsAlpha());
    Authenticator release;
    // With no methods to start, initialization counts as complete at once, without an Update. An
    // unsupported type has no id at all, which differs from the empty id of a method that is
    // signed out.
    release.InitializeFor(Platform::DevicePlatform::Other, Pellucor::BuildInfo::BuildType::Release);
    EXPECT_TRUE(release.supportedMethods.empty());
    EXPECT_TRUE(release.IsInitializationComplete());
    EXPECT_EQ(release.GetLoggedInPlatform(), LoginType::Invalid);
    EXPECT_EQ(release.GetId(LoginType::Google), std::nullopt);

    Authenticator alpha;
    alpha.InitializeFor(Platform::DevicePlatform::Android, Pellucor::BuildInfo::BuildType::Alpha);
    // The build type passed in can't add what wasn't compiled: asking for Alpha gives the staff
    // login only where kStaffLoginsBuilt is true, and otherwise Google alone.
    ASSERT_EQ(alpha.supportedMethods.size(), Authenticator::kStaffLoginsBuilt ? 2u : 1u);
    EXPECT_EQ(alpha.supportedMethods[0].first, LoginType::Google);
    if (!Authenticator::kStaffLoginsBuilt) return;
    EXPECT_EQ(alpha.supportedMethods[1].first, LoginType::Pellucorian1);
    w.LogIn(*alpha.Find(LoginType::Google));
    alpha.Find(LoginType::Pellucorian1)
        ->SetCredentials({LogInStatus::LoggedIn, LoginType::Pellucorian1, "pellucorian1.tester", {}});
    // Both methods are logged in at this point, and the answer is Google, the first in the list.
    EXPECT_EQ(alpha.GetLoggedInPlatform(), LoginType::Google);
}

#if defined(QV_BUILD_TYPE_Alpha) && QV_BUILD_TYPE_Alpha
// The staff id lives in the secure storage, never in the preference file, and is read back next run.
TEST(PellucorianLogin, AChosenStaffAccountIsKeptInSecureStorage) {
    SignInWorld w;
    w.world.StartHub();
    w.account = "tester";
    Pellucorian1Login login;
    w.Initialize(login);
    Credentials c = w.LogIn(login);
    EXPECT_EQ(c.status, LogInStatus::LoggedIn);
    EXPECT_EQ(c.loginType, LoginType::Pellucorian1);
    // The token is the typed name behind the method's own prefix, so "tester" becomes
    // "pellucorian1.tester".
    EXPECT_EQ(c.token, "pellucorian1.tester");
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("pellucorian1.id"));
    Pellucorian1Login restarted;
    w.Initialize(restarted);
    EXPECT_TRUE(restarted.IsLoggedIn());
    w.account.reset();
    // A login asks again even when a staff account was restored, so an empty answer cancels it.
    // GoogleLogin signs in silently in the same position.
    EXPECT_EQ(w.LogIn(restarted).status, LogInStatus::Cancel);
}
#endif

// A secure storage file that cannot be read signs every account out.
TEST(GoogleLogin, AnUnreadableSecureStorageFileSignsOut) {
    SignInWorld w;
    const auto path = w.world.SaveFolder() / Platform::SecureStorageFile::kFileName;
    // A valid file is written first and then overwritten, so a token really was stored. The
    // temporary stream closes at the end of its statement, so the broken text is on disk before
    // the storage is opened again.
    Platform::SecureStorageFile(path).Set(GoogleLogin::googleSignInTokenKey, "secret");
    std::ofstream(path) << "{ not json";
    Platform::SecureStorage::SetCurrent(std::make_unique<Platform::SecureStorageFile>(path));
    GoogleLogin login;
    // Checked without Initialize: the damaged file leads to a warning and a signed-out state, not
    // to an exception.
    EXPECT_FALSE(login.IsLoggedIn());
    EXPECT_TRUE(w.world.log.Contains(Engine::LogType::Warning, "Every account is signed out"));
}
