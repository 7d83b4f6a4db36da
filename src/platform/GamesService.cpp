/*
 * Signs the player in to the games service through the current GoogleSignIn library and keeps the
 * resulting user id and ID token. Configure and Activate come first: Authenticate fails without
 * activation, and the library refuses to sign in unconfigured.
 */
#include "platform/GamesService.h"

#include <stdexcept>

#include "engine/tasks/OperationCanceledException.h"
#include "platform/GoogleSignIn.h"

namespace Platform {

namespace {
std::unique_ptr<GamesService>& CurrentService() {
    static std::unique_ptr<GamesService> service;
    return service;
}
}  // namespace

GamesService& GamesService::Current() {
    // Setting a null service therefore brings back a fresh local one on the next use.
    if (!CurrentService()) CurrentService() = std::make_unique<GamesServiceLocal>();
    return *CurrentService();
}

void GamesService::SetCurrent(std::unique_ptr<GamesService> service) {
    CurrentService() = std::move(service);
}

void GamesServiceLocal::Configure(bool requestIdToken, const std::string& webClientId) {
    // Kept here too, because GetIdToken hides the token when none was requested.
    requestIdToken_ = requestIdToken;
    GoogleSignIn::Current().Configure({requestIdToken, webClientId});
}

void GamesServiceLocal::Activate(bool debugLogging) {
    active_ = true;
    GoogleSignIn::Current().SetDebugLogging(debugLogging);
}

Engine::Task<GamesSignInStatus> GamesServiceLocal::Authenticate(bool mayPrompt) {
    if (!active_) co_return GamesSignInStatus::Failed;
    try {
        GoogleSignIn& library = GoogleSignIn::Current();
        // Not a conditional inside co_await: g++ 12 evaluates both of its arms there.
        Engine::Task<GoogleSignInUser> attempt = mayPrompt ? library.SignIn() : library.SignInSilently();
        GoogleSignInUser user = co_await attempt;
        // Reached only after a successful sign-in, so a failed or cancelled attempt leaves the
        // earlier user in place.
        userId_ = user.userId;
        idToken_ = user.idToken;
        co_return GamesSignInStatus::Success;
    } catch (const Engine::OperationCanceledException&) {
        co_return GamesSignInStatus::Canceled;
    } catch (const std::exception&) {
        co_return GamesSignInStatus::Failed;
    }
}

// Forgets the user here only; the library keeps its account, so a silent Authenticate may succeed
// again.
void GamesServiceLocal::SignOut() {
    userId_.clear();
    idToken_.clear();
}

}  // namespace Platform
