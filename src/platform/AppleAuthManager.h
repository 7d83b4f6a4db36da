#pragma once
// Sign in with Apple as the game calls it: the credential state of a user, the quick login (the
// credential already on this device) and the full login, the credentials-revoked notice, and the
// per-frame Update that delivers every answer on the main thread. The local stand-in talks to the
// local sign-in services; tests script a fake (tests/support/fakes).
#include <cstdint>
#include <functional>

#include <memory>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"

namespace Platform {

enum class CredentialState { Revoked = 0, Authorized = 1, NotFound = 2, Transferred = 3 };

enum class AuthorizationErrorCode {
    None = 0,
    Unknown = 1000,
    Canceled = 1001,
    InvalidResponse = 1002,
    NotHandled = 1003,
    Failed = 1004
};

struct AppleIdCredential {
    std::string user;
    std::vector<std::uint8_t> identityToken;
    std::vector<std::uint8_t> authorizationCode;
    std::string email, fullName;  // never requested by the game
};

struct AppleError {
    AuthorizationErrorCode code = AuthorizationErrorCode::Unknown;
    std::string domain = "com.apple.AuthenticationServices.AuthorizationError";
    std::string localizedDescription, localizedRecoverySuggestion, localizedFailureReason;
};

class AppleAuthManager {
public:
    using OnCredential = std::function<void(const AppleIdCredential&)>;
    using OnError = std::function<void(const AppleError&)>;

    virtual ~AppleAuthManager() = default;
    virtual void GetCredentialState(const std::string& userId, std::function<void(CredentialState)> onState,
                                    OnError onError) = 0;
    virtual void QuickLogin(OnCredential onSuccess, OnError onError) = 0;
    // Neither name nor e-mail asked for, no nonce, no state: the only form the game uses.
    virtual void LoginWithAppleId(OnCredential onSuccess, OnError onError) = 0;
    virtual void SetCredentialsRevokedCallback(std::function<void(const std::string& userId)> callback) = 0;
    virtual void Update() = 0;
};

// Where the game gets its manager: whether the device supports Sign in with Apple, and a new manager.
class AppleSignInPlatform {
public:
    using Factory = std::function<std::unique_ptr<AppleAuthManager>()>;
    static bool IsCurrentPlatformSupported();
    static std::unique_ptr<AppleAuthManager> CreateManager();
    // Unset, or an empty factory: the device does not support it.
    static void SetFactory(Factory factory);
};

// Over the local Apple sign-in service at baseUrl. The full login's account comes from
// SignInPrompt; the device credential that allows a quick login is kept in the secure storage.
// While an authorized user is known, Update asks for its state every kWatchSeconds and sends the
// revoked notice when it becomes Revoked or NotFound.
class AppleAuthManagerLocal : public AppleAuthManager {
public:
    static constexpr const char* kDeviceCredentialKey = "apple_sign_in_sdk.device_credential";
    static constexpr double kWatchSeconds = 10.0;
    explicit AppleAuthManagerLocal(std::string baseUrl);
    ~AppleAuthManagerLocal() override;

    void GetCredentialState(const std::string& userId, std::function<void(CredentialState)> onState,
                            OnError onError) override;
    void QuickLogin(OnCredential onSuccess, OnError onError) override;
    void LoginWithAppleId(OnCredential onSuccess, OnError onError) override;
    void SetCredentialsRevokedCallback(std::function<void(const std::string& userId)> callback) override;
    void Update() override;

private:
    // Asks for the account (in the window, the dialog), then authorises it.
    Engine::Task<> AskThenAuthorize(OnCredential onSuccess, OnError onError);
    struct Shared;
    void Authorize(const std::string& path, std::string body, OnCredential onSuccess, OnError onError);
    void Watch();

    std::string baseUrl_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace Platform
