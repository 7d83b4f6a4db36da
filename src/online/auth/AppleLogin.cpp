/*
 * Signs the player in with an Apple ID and remembers the result: the user id in PlayerPrefs and
 * the authorization code in secure storage. The presence of that code is what counts as being
 * logged in. Initialize must run before LogIn, which fails without the manager created there; it
 * also asks for the state of a stored user id, and that state selects the quick or the full
 * sign-in. The manager answers through callbacks, which a task completion source turns into
 * something the login coroutine can await.
 */
#include "online/auth/AppleLogin.h"

#include "core/logging/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/serialization/Json.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "platform/SecureStorage.h"

namespace Pellucor::Quarnvane::Login {

using Platform::AuthorizationErrorCode;
using Platform::CredentialState;

const char* CredentialStateName(CredentialState state) {
    switch (state) {
        case CredentialState::Revoked:
            return "Revoked";
        case CredentialState::Authorized:
            return "Authorized";
        case CredentialState::NotFound:
            return "NotFound";
        case CredentialState::Transferred:
            return "Transferred";
    }
    // Reached only for a value outside the enum, which is then named like a revoked one.
    return "Revoked";
}

const char* AuthorizationErrorName(AuthorizationErrorCode code) {
    switch (code) {
        case AuthorizationErrorCode::None:
            return "None";
        case AuthorizationErrorCode::Unknown:
            return "Unknown";
        case AuthorizationErrorCode::Canceled:
            return "Canceled";
        case AuthorizationErrorCode::InvalidResponse:
            return "InvalidResponse";
        case AuthorizationErrorCode::NotHandled:
            return "NotHandled";
        case AuthorizationErrorCode::Failed:
            return "Failed";
    }
    return "Unknown";
}

void AppleLogin::Initialize() {
    if (!Platform::AppleSignInPlatform::IsCurrentPlatformSupported()) {
        // Initialized means that startup is finished, not that Apple login is available: here no
        // manager exists, and LogIn refuses on its own platform check.
        isInitialized = true;
        return;
    }
    appleAuthManager = Platform::AppleSignInPlatform::CreateManager();
    // This callback and the two below capture this, so the object must stay alive and in place for
    // as long as the manager can call them.
    appleAuthManager->SetCredentialsRevokedCallback(
        [this](const std::string& id) { OnCredentialsWasRevoked(id); });
    if (!Engine::PlayerPrefs::HasKey(userIdKey)) {
        isInitialized = true;
        return;
    }
    // The flag is set inside the two callbacks and not after this call, so it turns true only once
    // the query has been answered.
    appleAuthManager->GetCredentialState(
        Engine::PlayerPrefs::GetString(userIdKey),
        [this](CredentialState state) {
            Log::Verbose("Credential state is: {0}", std::string(CredentialStateName(state)));
            credentialState = state;
            // Both states drop the stored login, while Authorized and Transferred keep it. The
            // empty id does no harm because the handler ignores its argument.
            if (state == CredentialState::Revoked || state == CredentialState::NotFound)
                OnCredentialsWasRevoked({});
            isInitialized = true;
        },
        [this](const Platform::AppleError& error) {
            Log::Error("Error getting credential state: " +
                       Engine::JsonValue{{"Code", static_cast<int>(error.code)},
                                         {"Domain", error.domain},
                                         {"LocalizedDescription", error.localizedDescription},
                                         {"LocalizedRecoverySuggestion", error.localizedRecoverySuggestion},
                                         {"LocalizedFailureReason", error.localizedFailureReason}}
                           .dump(2));
            // Set on failure too, or a failed query would leave initialization open for good. The
            // stored login and credentialState stay as they were.
            isInitialized = true;
        });
}

Engine::Task<AppleLogin::AppleLoginResult> AppleLogin::LogInApple() {
    Log::Verbose("Login with apple starting...");
    if (!appleAuthManager) {
        Log::Verbose("appleAuthManager is null");
        co_return AppleLoginResult{AuthorizationErrorCode::Failed, std::nullopt};
    }
    // Both callbacks take their own copy, so neither refers to this coroutine's frame if it runs
    // late. The await below relies on the copies sharing one result.
    Engine::TaskCompletionSource<AppleLoginResult> exchange;
    auto onSuccess = [exchange](const Platform::AppleIdCredential& credential) mutable {
        Log::Verbose("Login with apple completed, credential: " +
                     Engine::JsonValue{{"User", LoggedId(credential.user)}}.dump(2));
        exchange.TrySetResult(AppleLoginResult{AuthorizationErrorCode::None, credential});
    };
    auto onError = [exchange](const Platform::AppleError& error) mutable {
        Log::Error(std::string("Failed to log in: ") + AuthorizationErrorName(error.code));
        exchange.TrySetResult(AppleLoginResult{error.code, std::nullopt});
    };
    // Only an Authorized state selects the quick sign-in; any other state takes the full one.
    const bool quick = credentialState == CredentialState::Authorized;
    try {
        if (quick)
            appleAuthManager->QuickLogin(onSuccess, onError);
        else
            appleAuthManager->LoginWithAppleId(onSuccess, onError);
    } catch (const std::exception& e) {
        Log::Error(std::string(quick ? "Error starting QuickLogin" : "Error starting LoginWithApple") +
                   e.what());
        // If starting the sign-in threw, perhaps neither callback will ever run, so awaiting the
        // exchange could hang.
        co_return AppleLoginResult{AuthorizationErrorCode::Failed, std::nullopt};
    }
    Log::Verbose("Awaiting result from login with apple...");
    try {
        co_return co_await exchange.Task();
    } catch (const std::exception& e) {
        Log::Error(std::string("Error finishing LoginWithApple") + e.what());
    }
    co_return AppleLoginResult{};
}

Engine::Task<Credentials> AppleLogin::LogIn() {
    if (!Platform::AppleSignInPlatform::IsCurrentPlatformSupported()) {
        Log::Error("Apple login is not supported on this device");
        co_return Credentials::FailedLogin();
    }
    AppleLoginResult result = co_await LogInApple();
    Log::Verbose("Apple login returned {0}", std::string(AuthorizationErrorName(result.errorCode)));
    // A cancelled sign-in is reported apart from a failed one, so that the caller can tell them
    // apart; every other error code becomes Fail.
    if (result.errorCode != AuthorizationErrorCode::None)
        co_return Credentials{
            result.errorCode == AuthorizationErrorCode::Canceled ? LogInStatus::Cancel : LogInStatus::Fail,
            LoginType::Invalid,
            {},
            {}};
    const auto& credential = result.appleIdCredential;
    // Success without an error code is not enough: both the identity token and the authorization
    // code must be present, although only the code is stored.
    if (!credential || credential->identityToken.empty() || credential->authorizationCode.empty())
        co_return Credentials::FailedLogin();
    // Must come before the return, because GetServerToken reads the code back from secure storage.
    // In the other order it would return an earlier login's code or an empty string.
    SaveCredentials(*credential);
    co_return Credentials{LogInStatus::LoggedIn, LoginType::Apple, GetServerToken(), credential->user};
}

bool AppleLogin::IsLoggedIn() const {
    return Platform::SecureStorage::Current().Has(authorizationCodeKey);
}

std::string AppleLogin::GetServerToken() const {
    // The fallback covers a key that is present but whose value cannot be read; the result is then
    // empty although IsLoggedIn is true.
    return IsLoggedIn() ? Platform::SecureStorage::Current().Get(authorizationCodeKey).value_or("")
                        : std::string();
}

std::string AppleLogin::GetId() const {
    // Depends on the stored code as well, so a user id left in PlayerPrefs without a code is not
    // reported.
    return IsLoggedIn() ? Engine::PlayerPrefs::GetString(userIdKey) : std::string();
}

void AppleLogin::SetCredentials(const Credentials& credentials) {
    // The token is stored unchanged, so it has to be in the form GetServerToken returns.
    // SaveCredentials converts the credential's raw code to that form first.
    Engine::PlayerPrefs::SetString(userIdKey, credentials.platformId);
    Platform::SecureStorage::Current().Set(authorizationCodeKey, credentials.token);
    Engine::PlayerPrefs::Save();
}

void AppleLogin::SaveCredentials(const Platform::AppleIdCredential& credential) {
    Engine::PlayerPrefs::SetString(userIdKey, credential.user);
    Platform::SecureStorage::Current().Set(authorizationCodeKey, Stringify(credential.authorizationCode));
    Engine::PlayerPrefs::Save();
}

void AppleLogin::OnCredentialsWasRevoked(const std::string&) {
    Log::Login("Apple credentials were revoked; signed out of Apple");
    // Whatever id was reported, the one stored login is removed. Both entries go together, so
    // IsLoggedIn turns false and GetId and GetServerToken return empty strings.
    Engine::PlayerPrefs::DeleteKey(userIdKey);
    Platform::SecureStorage::Current().Delete(authorizationCodeKey);
    Engine::PlayerPrefs::Save();
}

void AppleLogin::Update() {
    // There is no manager before Initialize or on an unsupported platform.
    if (appleAuthManager) appleAuthManager->Update();
}

}  // namespace Pellucor::Quarnvane::Login
