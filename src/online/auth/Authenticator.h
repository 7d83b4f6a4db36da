#pragma once
// The login methods of this device, by login type in the order enabled: Google on Android, Apple on
// iPhone, and in Alpha builds also the staff login (compiled into Alpha builds only).
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/BuildInfo.h"
#include "hub/Services.h"
#include "online/auth/AuthenticationMethod.h"
#include "platform/DevicePlatform.h"

namespace Pellucor::Quarnvane::Login {

class Authenticator : public IAuthenticator {
public:
    // Staff logins exist in the program only when it is an Alpha build.
    static constexpr bool kStaffLoginsBuilt = BuildInfo::IsAlpha();

    void Initialize() override { InitializeFor(Platform::Device::platform(), BuildInfo::buildType); }
    // The methods of that platform and build type (of those built into this program).
    void InitializeFor(Platform::DevicePlatform platform, BuildInfo::BuildType buildType);
    void EnableLoginMethod(std::unique_ptr<AuthenticationMethod> method);
    bool IsInitializationComplete() const override;
    bool IsSupported(LoginType type) const { return Find(type) != nullptr; }
    bool IsLoggedIn() const;
    bool IsLoggedIn(LoginType type) const;
    void LogOut();
    void LogOut(LoginType type);
    void Update() override;
    std::optional<std::string> GetId(LoginType type) const;
    LoginType GetLoggedInPlatform() const;
    AuthenticationMethod* Find(LoginType type) const;

    // In insertion order.
    std::vector<std::pair<LoginType, std::unique_ptr<AuthenticationMethod>>> supportedMethods;
};

}  // namespace Pellucor::Quarnvane::Login
