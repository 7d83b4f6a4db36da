/*
 * Holds the device's sign-in methods and answers for them as a group: whether they are ready,
 * whether one is signed in, and which. InitializeFor fills the list from the platform and build
 * type; the other calls walk it in insertion order or look up one type through Find. Where several
 * methods are signed in, the one enabled first is the one GetLoggedInPlatform reports.
 */
#include "online/auth/Authenticator.h"

#include <cstdio>

#include "online/auth/AppleLogin.h"
#include "online/auth/GoogleLogin.h"
#include "online/auth/PellucorianLogin.h"

namespace Pellucor::Quarnvane::Login {

// Only the upper 32 bits of the hash are kept: "id#" and eight hex digits, 11 characters in a
// buffer of 24.
std::string LoggedId(const std::string& platformId) {
    if (platformId.empty()) return "(none)";
    // FNV-1a: stable across runs, and the id cannot be read back from it.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : platformId) hash = (hash ^ c) * 1099511628211ull;
    char text[24];
    std::snprintf(text, sizeof text, "id#%08llx", static_cast<unsigned long long>(hash >> 32));
    return text;
}

void Authenticator::InitializeFor(Platform::DevicePlatform platform, BuildInfo::BuildType buildType) {
    if (platform == Platform::DevicePlatform::IPhone)
        EnableLoginMethod(std::make_unique<AppleLogin>());
    else if (platform == Platform::DevicePlatform::Android)
        EnableLoginMethod(std::make_unique<GoogleLogin>());
    // CreateStaffLogin gives null in a program built without staff logins, so passing Alpha at run
    // time cannot add one.
    if (BuildInfo::IsAlpha(buildType))
        if (std::unique_ptr<AuthenticationMethod> staff = CreateStaffLogin())
            EnableLoginMethod(std::move(staff));
}

// A method of a type already listed replaces the earlier one in its old position, so Find has at
// most one match per type.
void Authenticator::EnableLoginMethod(std::unique_ptr<AuthenticationMethod> method) {
    method->Initialize();
    const LoginType type = method->loginType();
    for (auto& [key, existing] : supportedMethods)
        if (key == type) {
            existing = std::move(method);
            return;
        }
    supportedMethods.emplace_back(type, std::move(method));
}

AuthenticationMethod* Authenticator::Find(LoginType type) const {
    for (const auto& [key, method] : supportedMethods)
        if (key == type) return method.get();
    return nullptr;
}

// With no methods enabled this is true, so a platform without a sign-in is not waited for.
bool Authenticator::IsInitializationComplete() const {
    for (const auto& [key, method] : supportedMethods)
        if (!method->IsInitializeCompleted()) return false;
    return true;
}

bool Authenticator::IsLoggedIn() const {
    for (const auto& [key, method] : supportedMethods)
        if (method->IsLoggedIn()) return true;
    return false;
}

bool Authenticator::IsLoggedIn(LoginType type) const {
    AuthenticationMethod* method = Find(type);
    return method && method->IsLoggedIn();
}

void Authenticator::LogOut() {
    for (const auto& [key, method] : supportedMethods)
        if (method->IsLoggedIn()) method->LogOut();
}

void Authenticator::LogOut(LoginType type) {
    if (IsLoggedIn(type)) Find(type)->LogOut();
}

void Authenticator::Update() {
    for (const auto& [key, method] : supportedMethods) method->Update();
}

// No value means the method is not enabled; an enabled method's id is passed on even when it is
// empty.
std::optional<std::string> Authenticator::GetId(LoginType type) const {
    AuthenticationMethod* method = Find(type);
    return method ? std::optional<std::string>(method->GetId()) : std::nullopt;
}

LoginType Authenticator::GetLoggedInPlatform() const {
    for (const auto& [key, method] : supportedMethods)
        if (method->IsLoggedIn()) return key;
    return LoginType::Invalid;
}

}  // namespace Pellucor::Quarnvane::Login
