/*
 * Signs a developer in as a staff test account. LogIn puts up the chooser and waits frame by
 * frame; a preset answer in Update or a button in OnGUI leads to Choose, which calls Complete, and
 * Complete keeps the credentials and ends the wait. The token serves as the user id as well and is
 * the one value stored between runs. Outside Alpha builds only a factory that returns null is
 * left.
 */
#include "online/auth/PellucorianLogin.h"

#if defined(QV_BUILD_TYPE_Alpha) && QV_BUILD_TYPE_Alpha
#include <algorithm>

#include "core/logging/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/gui/Gui.h"
#include "engine/tasks/Tasks.h"
#include "hub/assets/Login.h"
#include "online/Pellucorians.h"
#include "platform/SecureStorage.h"
#include "platform/SignInPrompt.h"

namespace Pellucor::Quarnvane::Login {

std::unique_ptr<AuthenticationMethod> CreateStaffLogin() {
    return std::make_unique<Pellucorian1Login>();
}

// A key without the ".id" ending is used whole: "staff" and "tester" give "staff.tester". The size
// test keeps the subtraction from wrapping on keys shorter than three characters.
std::string StaffAccountId(const std::string& userIdKey, const std::string& name) {
    std::string prefix = userIdKey;
    if (prefix.size() >= 3 && prefix.compare(prefix.size() - 3, 3, ".id") == 0)
        prefix.resize(prefix.size() - 3);
    return prefix + "." + name;
}

// A stored id is enough to count as logged in, and no server is asked. Without one the credentials
// stay as they are.
void PellucorianLogin::LoadCredentials() {
    if (std::optional<std::string> id = Platform::SecureStorage::Current().Get(userIdKey()))
        credentials = {LogInStatus::LoggedIn, loginType(), *id, {}};
}

Engine::Task<Credentials> PellucorianLogin::LogIn() {
    Engine::GameObject* object = Engine::GameObject::Create("PellucorianLoginUi");
    ui = object->AddComponent<PellucorianLoginUi>();
    ui->userIdKey = userIdKey();
    chooserOpen_ = true;
    if (setMenuEnabled) setMenuEnabled(false);
    // The callback holds this, so the login method has to outlive the chooser.
    ui->onComplete = [this](const Credentials& chosen) { Complete(chosen); };
    while (chooserOpen_) co_await Engine::Tasks::DelayFrames(1);
    // GetId returns the token, so the staff id becomes the platform id too. The chooser leaves the
    // login type Invalid; it is filled in here.
    credentials.platformId = GetId();
    credentials.loginType = loginType();
    co_return credentials;
}

void PellucorianLogin::Complete(const Credentials& chosen) {
    credentials = chosen;
    // A failed or cancelled choice replaces the credentials in memory but not the id stored
    // earlier.
    if (chosen.status == LogInStatus::LoggedIn) SaveCredentials(chosen);
    if (ui) Engine::Destroy(ui->gameObject());
    if (setMenuEnabled) setMenuEnabled(true);
    ui = nullptr;
    chooserOpen_ = false;
}

void PellucorianLogin::LogOut() {
    credentials = {};
    DeleteCredentials();
}

void PellucorianLogin::SetCredentials(const Credentials& c) {
    credentials = c;
    SaveCredentials(c);
}

void PellucorianLogin::SaveCredentials(const Credentials& c) {
    Platform::SecureStorage::Current().Set(userIdKey(), c.token);
}

void PellucorianLogin::DeleteCredentials() {
    Platform::SecureStorage::Current().Delete(userIdKey());
}

void PellucorianLogin::PellucorianLoginUi::Choose(const Credentials& chosen) {
    // The first choice is final: Update and OnGUI can both lead here, and Complete must not run
    // twice for one chooser.
    if (done_) return;
    done_ = true;
    if (onComplete) onComplete(chosen);
}

void PellucorianLogin::PellucorianLoginUi::Update() {
    if (done_ || !Platform::SignInPrompt::IsSet()) return;
    std::optional<std::string> name = Platform::SignInPrompt::AskAccountName("Pellucorian");
    Pellucorians* staff = DVAssets::Pellucorians();
    // A missing staff asset counts as an unknown name. An unknown name gives Fail, no name at all
    // gives Cancel.
    const bool known =
        name && staff && std::find(staff->names.begin(), staff->names.end(), *name) != staff->names.end();
    if (!known) {
        if (name) Log::Login("No staff account of that name; the staff sign-in fails");
        Choose({name ? LogInStatus::Fail : LogInStatus::Cancel, LoginType::Invalid, {}, {}});
        return;
    }
    Choose({LogInStatus::LoggedIn, LoginType::Invalid, StaffAccountId(userIdKey, *name), {}});
}

void PellucorianLogin::PellucorianLoginUi::OnGUI() {
    if (done_) return;
    // The choice is held back until EndScrollView, so the scroll view is closed before Choose has
    // the chooser destroyed.
    std::optional<Credentials> chosen;
    scrollPosition = Gui::PelluGui::BeginScrollView(scrollPosition);
    // LoggedIn is the one status left out; the staff names below give it.
    for (LogInStatus status :
         {LogInStatus::NotLoggedIn, LogInStatus::NotSupported, LogInStatus::Fail, LogInStatus::Cancel,
          LogInStatus::NewAccountCreated, LogInStatus::BelongsToAnotherUser, LogInStatus::MissingSession,
          LogInStatus::UnexpectedNewAccount}) {
        if (Gui::PelluGui::Button("Fail: " + std::string(Engine::EnumToString(status))))
            chosen = Credentials{status, LoginType::Invalid, {}, {}};
    }
    if (Pellucorians* staff = DVAssets::Pellucorians())
        for (const std::string& name : staff->names)
            if (Gui::PelluGui::Button(name))
                chosen = Credentials{
                    LogInStatus::LoggedIn, LoginType::Invalid, StaffAccountId(userIdKey, name), {}};
    scrollPosition = Gui::PelluGui::EndScrollView(scrollPosition);
    if (chosen) Choose(*chosen);
}

}  // namespace Pellucor::Quarnvane::Login

#else

namespace Pellucor::Quarnvane::Login {

// On null, Authenticator::InitializeFor enables nothing.
std::unique_ptr<AuthenticationMethod> CreateStaffLogin() {
    return nullptr;
}

}  // namespace Pellucor::Quarnvane::Login
#endif
