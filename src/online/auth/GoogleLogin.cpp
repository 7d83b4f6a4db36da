/*
 * Signs the player in with Google and remembers the account between runs. LogIn gets a user from
 * the library through Attempt and hands the id and ID token to SaveCredentials. The stored token
 * is also the login state: IsLoggedIn is true while GetServerToken finds one, so DeleteCredentials
 * is what signs the player out on the device. On Android, Initialize configures the library and so
 * has to run before LogIn.
 */
#include "online/auth/GoogleLogin.h"

#include "core/BuildInfo.h"
#include "core/logging/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tasks/OperationCanceledException.h"
#include "platform/DevicePlatform.h"
#include "platform/GoogleSignIn.h"
#include "platform/SecureStorage.h"

namespace Pellucor::Quarnvane::Login {

namespace {

// The library's debug log holds account details: Alpha builds only.
void SetLibraryDebugLogging() {
    Platform::GoogleSignIn::Current().SetDebugLogging(BuildInfo::IsAlpha());
}

// One attempt: the user, or nothing with the failure logged.
Engine::Task<std::optional<Platform::GoogleSignInUser>> Attempt(bool interactive) {
    try {
        Platform::GoogleSignIn& library = Platform::GoogleSignIn::Current();
        // Not a conditional inside co_await: g++ 12 evaluates both of its arms there.
        Engine::Task<Platform::GoogleSignInUser> attempt =
            interactive ? library.SignIn() : library.SignInSilently();
        // Awaited inside the try, so an error that comes up while the sign-in is running is caught
        // here too, not just one from starting it.
        co_return co_await attempt;
    } catch (const Platform::GoogleSignInException& e) {
        Log::Login("GoogleSignInException: " + std::string(e.what()));
        Log::Login("{\n  \"Status\": " + std::to_string(e.statusCode) +
                   ",\n  \"Message\": " + Engine::JsonValue(e.what()).dump() + "\n}");
    } catch (const Engine::OperationCanceledException& e) {
        // A cancelled attempt looks like a failed one to LogIn: no user.
        Log::Login("OperationCanceledException: " + std::string(e.what()));
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
    co_return std::nullopt;
}

}  // namespace

std::string GoogleLogin::quarnVaneWebClientId() {
    // Only the iPhone ids differ by build type; other platforms get the Android id in each build.
    if (Platform::Device::platform() == Platform::DevicePlatform::IPhone)
        return BuildInfo::IsRelease() ? quarnVaneIosClientId : quarnVaneSandboxIosClientId;
    return quarnVaneAndroidClientId;
}

void GoogleLogin::Initialize() {
    if (Platform::Device::platform() == Platform::DevicePlatform::Android)
        Platform::GoogleSignIn::Current().Configure({true, quarnVaneWebClientId()});
    // Set on other platforms too, where nothing is configured; otherwise
    // Authenticator::IsInitializationComplete would stay false.
    isInitialized = true;
}

Engine::Task<Credentials> GoogleLogin::LogIn() {
    // These defaults, with status NotLoggedIn, are the answer when neither attempt yields a user.
    Credentials credentials;
    SetLibraryDebugLogging();
    std::optional<Platform::GoogleSignInUser> user = co_await Attempt(false);
    if (!user) {
        SetLibraryDebugLogging();
        user = co_await Attempt(true);
    }
    if (user) {
        Log::Verbose("Google user: {\n  \"UserId\": \"" + LoggedId(user->userId) +
                     "\",\n  \"DisplayName\": " + Engine::JsonValue(user->displayName).dump() + "\n}");
        SaveCredentials(user->userId, user->idToken);
        credentials = {LogInStatus::LoggedIn, LoginType::Google, user->idToken, user->userId};
    }
    co_return credentials;
}

// The stored account is deleted even when the library's sign-out throws, because the exception
// ends in the log.
void GoogleLogin::LogOutGoogle() {
    try {
        Platform::GoogleSignIn::Current().SignOut();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
    DeleteCredentials();
}

Engine::Task<> GoogleLogin::OnDisconnect() {
    co_await Platform::GoogleSignIn::Current().Disconnect();
}

// A missing entry becomes an empty string, which IsLoggedIn reads as signed out.
std::string GoogleLogin::GetServerToken() const {
    return Platform::SecureStorage::Current().Get(googleSignInTokenKey).value_or("");
}

std::string GoogleLogin::GetId() const {
    return Engine::PlayerPrefs::GetString(googleSignInUserIdKey);
}

void GoogleLogin::SaveCredentials(const std::string& id, const std::string& token) {
    Engine::PlayerPrefs::SetString(googleSignInUserIdKey, id);
    Platform::SecureStorage::Current().Set(googleSignInTokenKey, token);
    Engine::PlayerPrefs::Save();
}

// Also clears two keys that SaveCredentials does not write, so nothing stays behind under them.
void GoogleLogin::DeleteCredentials() {
    Engine::PlayerPrefs::DeleteKey(googleSignInUserIdKey);
    Platform::SecureStorage::Current().Delete(googleSignInTokenKey);
    Engine::PlayerPrefs::DeleteKey(googleAuthTokenKey);
    Engine::PlayerPrefs::DeleteKey(googleSignInEmailKey);
    Engine::PlayerPrefs::Save();
}

}  // namespace Pellucor::Quarnvane::Login
