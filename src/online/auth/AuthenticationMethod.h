#pragma once
// One platform's sign-in. Its job ends with Credentials, which the game-backend client exchanges
// for a backend session. Each method keeps its account between runs: the user id in the preference
// store, the token in the platform's secure storage.
#include <string>

#include "engine/tasks/Task.h"
#include "online/auth/Credentials.h"

namespace Pellucor::Quarnvane::Login {

class AuthenticationMethod {
public:
    virtual ~AuthenticationMethod() = default;
    virtual LoginType loginType() const = 0;
    virtual std::string displayName() const = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitializeCompleted() const = 0;
    virtual Engine::Task<Credentials> LogIn() = 0;
    virtual void LogOut() = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual std::string GetServerToken() const = 0;
    virtual std::string GetId() const = 0;
    virtual void Update() {}
    virtual void SetCredentials(const Credentials& credentials) = 0;

    Credentials CreateCredentials() const {
        return {IsLoggedIn() ? LogInStatus::LoggedIn : LogInStatus::NotLoggedIn, loginType(),
                GetServerToken(), GetId()};
    }
};

}  // namespace Pellucor::Quarnvane::Login
