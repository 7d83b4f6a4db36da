#pragma once
// The Google Sign-In library as the game calls it: configure, silent then interactive sign-in,
// sign-out and disconnect, and the user fields read (id, ID token). A failed sign-in faults its task
// with GoogleSignInException (status code and message); a cancelled one with
// Engine::OperationCanceledException. The local stand-in talks to the local sign-in services; tests
// script a fake (tests/support/fakes).
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/tasks/Task.h"

namespace Platform {

struct GoogleSignInConfiguration {
    bool requestIdToken = false;
    std::string webClientId;
};

struct GoogleSignInUser {
    std::string userId;
    std::string displayName;
    std::string idToken;
    std::string authCode;  // not requested by the game; empty
};

class GoogleSignInException : public std::runtime_error {
public:
    // The library's status codes that the stand-ins use.
    enum Status {
        SignInRequired = 4,
        NetworkError = 7,
        InternalError = 8,
        DeveloperError = 10,
        Canceled = 16
    };
    GoogleSignInException(int statusCode, const std::string& message)
        : std::runtime_error(message), statusCode(statusCode) {}
    int statusCode;
};

class GoogleSignIn {
public:
    virtual ~GoogleSignIn() = default;
    virtual void Configure(const GoogleSignInConfiguration& configuration) = 0;
    // The library's own debug log; never holds tokens.
    virtual void SetDebugLogging(bool enabled) = 0;
    // Without any user interface: the account signed in before on this device, if any.
    virtual Engine::Task<GoogleSignInUser> SignInSilently() = 0;
    // Asks the player to choose an account.
    virtual Engine::Task<GoogleSignInUser> SignIn() = 0;
    // Forgets the account on this device.
    virtual void SignOut() = 0;
    // Revokes the game's access to the account, then forgets it.
    virtual Engine::Task<> Disconnect() = 0;

    static GoogleSignIn& Current();
    static void SetCurrent(std::unique_ptr<GoogleSignIn> library);
};

// Over the local Google sign-in service at baseUrl ("http://127.0.0.1:N/"). The account chosen in
// the interactive sign-in comes from SignInPrompt; the refresh token that lets a later run sign in
// silently is kept in the secure storage.
class GoogleSignInLocal : public GoogleSignIn {
public:
    static constexpr const char* kRefreshTokenKey = "google_sign_in_sdk.refresh_token";
    explicit GoogleSignInLocal(std::string baseUrl);

    void Configure(const GoogleSignInConfiguration& configuration) override;
    void SetDebugLogging(bool enabled) override { debugLogging_ = enabled; }
    Engine::Task<GoogleSignInUser> SignInSilently() override;
    Engine::Task<GoogleSignInUser> SignIn() override;
    void SignOut() override;
    Engine::Task<> Disconnect() override;

private:
    void DebugLog(const std::string& line) const;

    std::string baseUrl_;
    GoogleSignInConfiguration configuration_;
    bool configured_ = false;
    bool debugLogging_ = false;
};

}  // namespace Platform
