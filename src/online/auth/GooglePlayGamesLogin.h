#pragma once
// Sign-in with the platform's games service. The game keeps this method but never enables it: the
// authenticator does not create it.
#include "online/auth/AuthenticationMethod.h"

namespace Pellucor::Quarnvane::Login {

class GooglePlayGamesLogin : public AuthenticationMethod {
public:
    LoginType loginType() const override { return LoginType::GooglePlay; }
    std::string displayName() const override { return "Google Play"; }
    // Configures an ID token (no server code), activates the service and starts a silent
    // authentication; its answer, success or not, completes the initialisation.
    void Initialize() override;
    bool IsInitializeCompleted() const override { return isInitialized; }
    Engine::Task<Credentials> LogIn() override;
    void LogOut() override;
    bool IsLoggedIn() const override;
    std::string GetServerToken() const override;
    std::string GetId() const override;
    // The service holds the account: credentials cannot be set from outside.
    void SetCredentials(const Credentials& credentials) override;

    bool isInitialized = false;

private:
    Engine::Task<> SilentAuthentication();
    Engine::Task<> initialization_;
};

}  // namespace Pellucor::Quarnvane::Login
