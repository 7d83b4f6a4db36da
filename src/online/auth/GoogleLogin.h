#pragma once
// Google sign-in (Android): a silent sign-in first, the interactive one when that finds no account.
// The user id stays in the preference store and the ID token in the secure storage between runs.
#include "online/auth/AuthenticationMethod.h"

namespace Pellucor::Quarnvane::Login {

class GoogleLogin : public AuthenticationMethod {
public:
    static constexpr const char* googleSignInUserIdKey = "google_sign_in_user_id";
    static constexpr const char* googleSignInTokenKey = "google_sign_in_token";
    static constexpr const char* googleAuthTokenKey = "google_auth_token";
    static constexpr const char* googleSignInEmailKey = "google_account_user_email";
    // The game's server OAuth client ids (deployment settings).
    static constexpr const char* quarnVaneAndroidClientId = "quarnvane-android.apps.local";
    static constexpr const char* quarnVaneIosClientId = "quarnvane-ios.apps.local";
    static constexpr const char* quarnVaneSandboxIosClientId = "quarnvane-ios-sandbox.apps.local";

    LoginType loginType() const override { return LoginType::Google; }
    std::string displayName() const override { return "Google"; }
    static std::string quarnVaneWebClientId();
    void Initialize() override;
    bool IsInitializeCompleted() const override { return isInitialized; }
    Engine::Task<Credentials> LogIn() override;
    void LogOut() override { LogOutGoogle(); }
    static void LogOutGoogle();
    Engine::Task<> OnDisconnect();
    bool IsLoggedIn() const override { return !GetServerToken().empty(); }
    std::string GetServerToken() const override;
    std::string GetId() const override;
    void SetCredentials(const Credentials& credentials) override {
        SaveCredentials(credentials.platformId, credentials.token);
    }
    static void SaveCredentials(const std::string& id, const std::string& token);
    static void DeleteCredentials();

    bool isInitialized = false;
};

}  // namespace Pellucor::Quarnvane::Login
