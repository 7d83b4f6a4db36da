#pragma once
// Staff test logins: a developer signs in as one of the staff test accounts of the Pellucorians
// asset, chosen in an on-screen chooser that blocks the menus. The token is the staff account id
// ("pellucorian1.<name>"); it is kept in the secure storage, and a server accepts it only when it
// runs with test accounts. Compiled into Alpha builds only: other builds have no such method.
#include <functional>
#include <memory>

#include "online/auth/AuthenticationMethod.h"

namespace Pellucor::Quarnvane::Login {

// The staff login of this build, or none outside Alpha builds.
std::unique_ptr<AuthenticationMethod> CreateStaffLogin();

}  // namespace Pellucor::Quarnvane::Login

#if defined(QV_BUILD_TYPE_Alpha) && QV_BUILD_TYPE_Alpha
#include "devtools/PelluGui.h"
#include "engine/core/Component.h"

namespace Pellucor::Quarnvane::Login {

class PellucorianLogin : public AuthenticationMethod {
public:
    class PellucorianLoginUi;

    // Switches the menu canvas off while the chooser is open (set by the menus).
    static inline std::function<void(bool)> setMenuEnabled;

    void Initialize() override { LoadCredentials(); }
    bool IsInitializeCompleted() const override { return true; }
    void LoadCredentials();
    Engine::Task<Credentials> LogIn() override;
    void LogOut() override;
    bool IsLoggedIn() const override { return credentials.status == LogInStatus::LoggedIn; }
    std::string GetServerToken() const override { return credentials.token; }
    std::string GetId() const override { return credentials.token; }
    void SetCredentials(const Credentials& c) override;
    void SaveCredentials(const Credentials& c);
    void DeleteCredentials();
    virtual std::string userIdKey() const = 0;

    Credentials credentials;
    PellucorianLoginUi* ui = nullptr;

private:
    void Complete(const Credentials& chosen);
    bool chooserOpen_ = false;
};

class Pellucorian1Login : public PellucorianLogin {
public:
    LoginType loginType() const override { return LoginType::Pellucorian1; }
    std::string displayName() const override { return "Pellucorian 1"; }
    std::string userIdKey() const override { return "pellucorian1.id"; }
};

class Pellucorian2Login : public PellucorianLogin {
public:
    LoginType loginType() const override { return LoginType::Pellucorian2; }
    std::string displayName() const override { return "Pellucorian 2"; }
    std::string userIdKey() const override { return "pellucorian2.id"; }
};

// The chooser: a button per failure status and one per staff name, drawn every frame. A run with a
// sign-in answer set (headless) takes that answer in its first frame instead.
class PellucorianLogin::PellucorianLoginUi : public Engine::Component {
public:
    static constexpr const char* TypeName = "PellucorianLoginUi";
    void Update() override;
    void OnGUI() override;

    Gui::PelluGui::ScrollViewState scrollPosition;
    std::string userIdKey;
    std::function<void(const Credentials&)> onComplete;

private:
    void Choose(const Credentials& chosen);
    bool done_ = false;
};

// "pellucorian1.id" + name -> "pellucorian1.<name>".
std::string StaffAccountId(const std::string& userIdKey, const std::string& name);

}  // namespace Pellucor::Quarnvane::Login
#endif
