#pragma once
// What a platform sign-in hands to the game-backend client: status, method, the server token the
// backend accepts for this platform, and the platform's user id.
#include <string>

#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane::Login {

enum class LoginType {
    Invalid = 0,
    Apple = 1,
    Google = 2,
    GooglePlay = 3,
    Pellucorian1 = 4,
    Pellucorian2 = 5
};
ENGINE_ENUM(LoginType, Invalid, Apple, Google, GooglePlay, Pellucorian1, Pellucorian2)

enum class LogInStatus {
    NotLoggedIn = 0,
    NotSupported = 1,
    Fail = 2,
    Cancel = 3,
    NewAccountCreated = 4,
    LoggedIn = 5,
    BelongsToAnotherUser = 6,
    MissingSession = 7,
    UnexpectedNewAccount = 8,
};
ENGINE_ENUM(LogInStatus, NotLoggedIn, NotSupported, Fail, Cancel, NewAccountCreated, LoggedIn,
            BelongsToAnotherUser, MissingSession, UnexpectedNewAccount)

struct Credentials {
    LogInStatus status = LogInStatus::NotLoggedIn;
    LoginType loginType = LoginType::Invalid;
    std::string token;       // Google: the ID token; Apple: the authorization code; staff: the staff id
    std::string platformId;  // the platform's user id

    static Credentials FailedLogin() { return {LogInStatus::Fail, LoginType::Invalid, {}, {}}; }
};

// A user id as logs may show it: a short hash, never the id itself.
std::string LoggedId(const std::string& platformId);

}  // namespace Pellucor::Quarnvane::Login
