/*
 * Signs in to Google through the local service, either silently with a stored refresh token or
 * interactively with an account name the player enters. An interactive sign-in stores the refresh
 * token in SecureStorage, and later silent ones read it from there. Failures are thrown to the
 * awaiting caller as GoogleSignInException, and a closed prompt as OperationCanceledException.
 * Configure must come before either sign-in.
 */
#include "platform/GoogleSignIn.h"

#include "engine/io/Debug.h"
#include "engine/tasks/OperationCanceledException.h"
#include "platform/LocalServiceCall.h"
#include "platform/SecureStorage.h"
#include "platform/SignInPrompt.h"

namespace Platform {

namespace {

std::unique_ptr<GoogleSignIn>& CurrentLibrary() {
    static std::unique_ptr<GoogleSignIn> library;
    return library;
}

// The user of a sign-in answer; an answer of the wrong shape fails naming its request.
GoogleSignInUser UserFrom(const ServiceAnswer& answer, const std::string& request) {
    // The three reads share one fault text, so a single check after them covers them all.
    GoogleSignInUser user;
    std::string wrong;
    user.userId = answer.Text("userId", wrong);
    user.displayName = answer.Text("displayName", wrong);
    user.idToken = answer.Text("idToken", wrong);
    if (!wrong.empty())
        throw GoogleSignInException(GoogleSignInException::InternalError,
                                    request + ": the answer's \"" + wrong + "\" is not a text");
    return user;
}

// The missing answer is tested first, since a status means nothing without one. A 401 asks for a
// new sign-in; another status is added to the text, as in "The account was refused (HTTP 500)".
[[noreturn]] void ThrowFailure(const ServiceAnswer& answer, const char* what) {
    if (!answer.answered) throw GoogleSignInException(GoogleSignInException::NetworkError, answer.error);
    if (answer.status == 401) throw GoogleSignInException(GoogleSignInException::SignInRequired, what);
    throw GoogleSignInException(GoogleSignInException::InternalError,
                                std::string(what) + " (HTTP " + std::to_string(answer.status) + ")");
}

}  // namespace

GoogleSignIn& GoogleSignIn::Current() {
    // There is no default library: SetCurrent must have installed one before the first use.
    if (!CurrentLibrary()) throw std::logic_error("No Google Sign-In library is installed");
    return *CurrentLibrary();
}

void GoogleSignIn::SetCurrent(std::unique_ptr<GoogleSignIn> library) {
    CurrentLibrary() = std::move(library);
}

GoogleSignInLocal::GoogleSignInLocal(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {}

void GoogleSignInLocal::DebugLog(const std::string& line) const {
    if (debugLogging_) Engine::Debug::Log("GoogleSignIn: " + line);
}

void GoogleSignInLocal::Configure(const GoogleSignInConfiguration& configuration) {
    configuration_ = configuration;
    configured_ = true;
}

Engine::Task<GoogleSignInUser> GoogleSignInLocal::SignInSilently() {
    if (!configured_) throw GoogleSignInException(GoogleSignInException::DeveloperError, "not configured");
    // Without a stored token there is nothing to send, so this fails before reaching the network.
    std::optional<std::string> refresh = SecureStorage::Current().Get(kRefreshTokenKey);
    if (!refresh) {
        DebugLog("no account signed in on this device");
        throw GoogleSignInException(GoogleSignInException::SignInRequired, "Sign in required");
    }
    DebugLog("signing in silently");
    Engine::JsonValue body = Engine::JsonValue::object();
    body["refreshToken"] = *refresh;
    ServiceAnswer answer = co_await PostJson(baseUrl_ + "google/token", std::move(body));
    // Only an answered 401 drops the stored token. A network failure or a 500 keeps it, so a later
    // silent sign-in can still succeed.
    if (!answer.ok()) {
        // A revoked account must be chosen again.
        if (answer.answered && answer.status == 401) SecureStorage::Current().Delete(kRefreshTokenKey);
        ThrowFailure(answer, "Sign in required");
    }
    co_return UserFrom(answer, "google/token");
}

Engine::Task<GoogleSignInUser> GoogleSignInLocal::SignIn() {
    if (!configured_) throw GoogleSignInException(GoogleSignInException::DeveloperError, "not configured");
    std::optional<std::string> name = co_await SignInPrompt::AskAccountNameAsync("Google");
    if (!name) {
        DebugLog("the player cancelled the account chooser");
        // Thrown as a cancellation and not as a sign-in failure, which lets GamesServiceLocal
        // report Canceled instead of Failed.
        throw Engine::OperationCanceledException("The Google sign-in was cancelled");
    }
    DebugLog("signing in interactively");
    Engine::JsonValue body = Engine::JsonValue::object();
    body["account"] = *name;
    body["secret"] = SecureStorage::Current().DeviceSecret();
    ServiceAnswer answer = co_await PostJson(baseUrl_ + "google/signin", std::move(body));
    if (!answer.ok()) ThrowFailure(answer, "The account was refused");
    // The user and the refresh token are both checked before anything is stored, so a malformed
    // answer leaves the token of an earlier sign-in untouched.
    GoogleSignInUser user = UserFrom(answer, "google/signin");
    std::string wrong;
    const std::string refreshToken = answer.Text("refreshToken", wrong);
    if (!wrong.empty())
        throw GoogleSignInException(GoogleSignInException::InternalError,
                                    "google/signin: the answer's \"refreshToken\" is not a text");
    SecureStorage::Current().Set(kRefreshTokenKey, refreshToken);
    co_return user;
}

void GoogleSignInLocal::SignOut() {
    DebugLog("signing out");
    SecureStorage::Current().Delete(kRefreshTokenKey);
}

Engine::Task<> GoogleSignInLocal::Disconnect() {
    // Has to be read before SignOut, which deletes it; the revocation below still needs it.
    std::optional<std::string> refresh = SecureStorage::Current().Get(kRefreshTokenKey);
    SignOut();
    // With no stored token there is no grant to revoke, and the sign-out is enough.
    if (!refresh) co_return;
    Engine::JsonValue body = Engine::JsonValue::object();
    body["token"] = *refresh;
    // The answer is not looked at: the device is already signed out, whether or not the service
    // accepts the revocation.
    co_await PostJson(baseUrl_ + "google/revoke", std::move(body));
}

}  // namespace Platform
