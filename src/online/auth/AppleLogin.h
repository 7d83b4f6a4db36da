#pragma once
// Sign in with Apple (iPhone). At start-up it asks whether Apple still honours the stored account
// and forgets it when Revoked or NotFound; a sign-in is the quick login while Authorized, else the
// full one. The user id stays in the preference store, the authorization code in the secure storage.
#include <memory>

#include "online/auth/AuthenticationMethod.h"
#include "platform/AppleAuthManager.h"

namespace Pellucor::Quarnvane::Login {

class AppleLogin : public AuthenticationMethod {
public:
    static constexpr const char* userIdKey = "apple_login_user";
    static constexpr const char* authorizationCodeKey = "apple_auth_code";

    struct AppleLoginResult {
        Platform::AuthorizationErrorCode errorCode = Platform::AuthorizationErrorCode::None;
        std::optional<Platform::AppleIdCredential> appleIdCredential;
    };

    LoginType loginType() const override { return LoginType::Apple; }
    std::string displayName() const override { return "Apple"; }
    void Initialize() override;
    bool IsInitializeCompleted() const override { return isInitialized; }
    Engine::Task<Credentials> LogIn() override;
    // One Sign in with Apple exchange; the account deletion also calls it.
    Engine::Task<AppleLoginResult> LogInApple();
    void LogOut() override {}
    bool IsLoggedIn() const override;
    std::string GetServerToken() const override;
    std::string GetId() const override;
    void SetCredentials(const Credentials& credentials) override;
    static void SaveCredentials(const Platform::AppleIdCredential& credential);
    static std::string Stringify(const std::vector<std::uint8_t>& bytes) {
        return {bytes.begin(), bytes.end()};
    }
    void OnCredentialsWasRevoked(const std::string& id);
    void Update() override;

    bool isInitialized = false;
    std::unique_ptr<Platform::AppleAuthManager> appleAuthManager;
    Platform::CredentialState credentialState = Platform::CredentialState::Revoked;
};

const char* CredentialStateName(Platform::CredentialState state);
const char* AuthorizationErrorName(Platform::AuthorizationErrorCode code);

}  // namespace Pellucor::Quarnvane::Login
