/*
 * Signs in through the platform's games service and leaves the account with it, storing nothing
 * itself. Initialize configures and activates the service, then starts a silent authentication;
 * LogIn authenticates again, this time with a prompt allowed. Login state, token and user id are
 * asked from the service at each call.
 */
#include "online/auth/GooglePlayGamesLogin.h"

#include <stdexcept>

#include "core/BuildInfo.h"
#include "core/logging/Log.h"
#include "online/auth/GoogleLogin.h"
#include "platform/GamesService.h"

namespace Pellucor::Quarnvane::Login {

namespace {
const char* StatusName(Platform::GamesSignInStatus status) {
    switch (status) {
        case Platform::GamesSignInStatus::Success:
            return "Success";
        case Platform::GamesSignInStatus::Canceled:
            return "Canceled";
        case Platform::GamesSignInStatus::Failed:
            return "Failed";
    }
    // Reached only by a value outside the enumeration, which then reads as a failure.
    return "Failed";
}
}  // namespace

void GooglePlayGamesLogin::Initialize() {
    Platform::GamesService& service = Platform::GamesService::Current();
    service.Configure(/*requestIdToken=*/true, GoogleLogin::quarnVaneWebClientId());
    service.Activate(/*debugLogging=*/!BuildInfo::IsRelease());
    // The task is kept in a member because the authentication goes on after this method has
    // returned.
    initialization_ = SilentAuthentication();
}

Engine::Task<> GooglePlayGamesLogin::SilentAuthentication() {
    co_await Platform::GamesService::Current().Authenticate(/*mayPrompt=*/false);
    isInitialized = true;
}

Engine::Task<Credentials> GooglePlayGamesLogin::LogIn() {
    Platform::GamesService& service = Platform::GamesService::Current();
    const Platform::GamesSignInStatus status = co_await service.Authenticate(/*mayPrompt=*/true);
    Log::Verbose(std::string("SignInStatus: ") + StatusName(status));
    // Cancelled and failed sign-ins both become Fail; only the log line above tells them apart.
    if (status != Platform::GamesSignInStatus::Success)
        co_return Credentials{LogInStatus::Fail, LoginType::Invalid, {}, {}};
    co_return Credentials{LogInStatus::LoggedIn, LoginType::GooglePlay, service.GetIdToken(), {}};
}

void GooglePlayGamesLogin::LogOut() {
    Platform::GamesService::Current().SignOut();
}

bool GooglePlayGamesLogin::IsLoggedIn() const {
    return Platform::GamesService::Current().IsAuthenticated();
}

std::string GooglePlayGamesLogin::GetServerToken() const {
    // Signed out, this gives an empty string without asking the service for a token.
    return IsLoggedIn() ? Platform::GamesService::Current().GetIdToken() : std::string();
}

std::string GooglePlayGamesLogin::GetId() const {
    return IsLoggedIn() ? Platform::GamesService::Current().GetUserId() : std::string();
}

void GooglePlayGamesLogin::SetCredentials(const Credentials&) {
    throw std::logic_error("The games-service login takes its account from the service");
}

}  // namespace Pellucor::Quarnvane::Login
