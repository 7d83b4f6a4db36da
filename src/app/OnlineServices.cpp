/*
 * Settles which server the game talks to and installs the platform objects that need its address.
 * Start fixes one base URL, from the options, the saved preference or a server it runs in-process,
 * and hands it to the request handler, the sign-in objects and the game back end. SignIn then
 * works through the authenticator and backend client that Start put into DV, so it belongs after a
 * successful Start. Destruction withdraws the installed back ends and stops the in-process server
 * last.
 */
#include "app/OnlineServices.h"

#include "core/BuildInfo.h"
#include "core/util/TimeUtil.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/io/HttpClient.h"
#include "engine/io/PlayerPrefs.h"
#include "hub/DV.h"
#include "online/auth/Authenticator.h"
#include "online/backend/BackendClient.h"
#include "online/net/MakerWebServiceClient.h"
#include "platform/AppleAuthManager.h"
#include "platform/DevicePlatform.h"
#include "platform/GameBackend.h"
#include "platform/GoogleSignIn.h"
#include "platform/SecureStorage.h"
#include "platform/SignInPrompt.h"
#include "server/LocalServices.h"

namespace Quarnvane::App {

namespace Login = Pellucor::Quarnvane::Login;
using Pellucor::Quarnvane::DV;

OnlineServices::OnlineServices() = default;

// The backend client goes before the game back end, the reverse of their order in Start, and
// secure storage, which Start installs first, is withdrawn after them.
OnlineServices::~OnlineServices() {
    DV::SetBackendClient(nullptr);
    Platform::GameBackend::SetCurrent(nullptr);
    Platform::AppleSignInPlatform::SetFactory({});
    Platform::GoogleSignIn::SetCurrent(nullptr);
    Platform::SignInPrompt::Set({});
    Platform::SignInPrompt::SetChooser({});
    Platform::SecureStorage::SetCurrent(nullptr);
    // The game's idle connections close first, so the local server stops without waiting for them.
    Engine::HttpClient::CloseIdleConnections();
    // services_ is null when an outside server was used; after a failed Start it is set, so Stop
    // is then called on services that never came up.
    if (services_) services_->Stop();
}

bool OnlineServices::Start(const Options& options, Engine::Clock& clock, std::string* error) {
    Platform::Device::SetPlatform(options.device);
    Platform::SecureStorage::SetCurrent(std::make_unique<Platform::SecureStorageFile>(
        Engine::Files::SavePath(Platform::SecureStorageFile::kFileName)));
    if (options.signInAs) {
        const std::string name = *options.signInAs;
        // The lambda owns a copy of the name, so it doesn't depend on options living on, and it
        // gives the same answer to every prompt.
        Platform::SignInPrompt::Set([name](const std::string&) { return std::optional<std::string>(name); });
    }

    // The option wins over the preference; with both empty, the in-process server is started and
    // supplies the URL.
    std::string url = options.serverUrl;
    if (url.empty()) url = Engine::PlayerPrefs::GetString(kServerUrlPreference);
    if (url.empty()) {
        // nowMillis refers to the caller's clock, so that clock must outlive services_. It counts
        // microseconds: 2,500,000 becomes 2,500 milliseconds.
        Platform::Server::LocalServicesOptions local;
        local.dataFolder = Engine::Files::SavePath("server");
        local.testAccounts = Pellucor::BuildInfo::IsAlpha();
        // The game's clock: on the virtual clock a headless run sees the same server time every time.
        local.nowMillis = [&clock] { return clock.UtcUnixMicros() / 1000; };
        local.log = [](const std::string& line) { Engine::Debug::Log("Local services: " + line); };
        services_ = std::make_unique<Platform::Server::LocalServices>(std::move(local));
        // A failure leaves here before baseUrl_ and the clients below are set, so baseUrl() stays
        // as it was.
        if (!services_->Start(error)) return false;
        url = services_->baseUrl();
        Engine::Debug::Log("Local services run in-process on loopback, data in " +
                           Engine::Files::SavePath("server").string());
    } else {
        // Paths such as "pellunet/" are appended directly, so a missing final slash would fuse
        // them with the last part of the URL. back() is valid because this branch has a non-empty
        // url.
        if (url.back() != '/') url += '/';
        Engine::Debug::Log("Online services at " + url);
    }
    baseUrl_ = url;

    Pellucor::Net::PNRequestHandler::pellunetUrl = url + "pellunet/";
    Platform::GoogleSignIn::SetCurrent(std::make_unique<Platform::GoogleSignInLocal>(url));
    // The factory runs later and therefore captures its own copy of url.
    if (options.device == Platform::DevicePlatform::IPhone)
        Platform::AppleSignInPlatform::SetFactory(
            [url] { return std::make_unique<Platform::AppleAuthManagerLocal>(url); });
    DV::SetMakerWebService(std::make_unique<Pellucor::Quarnvane::MakerWebServiceClient>());
    DV::SetAuthenticator(std::make_unique<Login::Authenticator>());
    Platform::GameBackend::SetCurrent(std::make_unique<Platform::GameBackendLocal>(url));
    DV::SetBackendClient(std::make_unique<Pellucor::Quarnvane::Backend::BackendClient>());
    return true;
}

Engine::Task<bool> OnlineServices::SignIn() {
    // The cast gives null both for a missing authenticator and for one of another type, so one
    // test covers both.
    auto* authenticator = dynamic_cast<Login::Authenticator*>(DV::Authenticator());
    if (!authenticator || authenticator->supportedMethods.empty()) {
        Engine::Debug::Log("Sign-in: this device has no login method.");
        co_return false;
    }
    // This reference points into the authenticator's list and is used again after the await, so
    // the authenticator must stay installed while the login runs.
    Login::AuthenticationMethod& method = *authenticator->supportedMethods.front().second;
    Login::Credentials credentials = co_await method.LogIn();
    Engine::Debug::Log("Sign-in with " + method.displayName() + ": " +
                       std::string(Engine::EnumToString(credentials.status)) + " as " +
                       Login::LoggedId(credentials.platformId));
    if (credentials.status != Login::LogInStatus::LoggedIn) co_return false;
    // The platform account becomes the backend session; a fresh device takes the account's progress.
    auto* backend = dynamic_cast<Pellucor::Quarnvane::Backend::BackendClient*>(DV::BackendClient());
    // Without a backend client of this type, the platform login alone counts as success.
    if (!backend) co_return true;
    using Status = Pellucor::Quarnvane::IBackendClient::ClientStatus;
    // Read before LogIn, which may change the status. RefreshFailed gives false, any other status
    // true.
    const bool wipe = backend->clientStatus() != Status::RefreshFailed;
    // The bool result is dropped: the login goes ahead whether or not a server time was obtained.
    co_await Pellucor::Quarnvane::Utils::TimeUtil::HasServerTimeAsync();
    Pellucor::Quarnvane::Backend::BackendClient::LogInResult result =
        co_await backend->LogIn(credentials, wipe);
    Engine::Debug::Log("Backend session: " + std::string(Engine::EnumToString(result.status)) + ", status " +
                       std::string(Engine::EnumToString(backend->clientStatus())));
    // The answer comes from the client's own state; result.status is only logged.
    co_return backend->isLoggedIn();
}

}  // namespace Quarnvane::App
