// A whole headless boot with a sign-in leaves no secret (ID token, authorization code, staff id)
// in the log or in any file of the save folder but the secure storage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameApp.h"
#include "engine/serialization/Json.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using Quarnvane::App::Options;

namespace {

// Reads the bytes unchanged in binary mode. A file that cannot be opened gives an empty string
// instead of an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Takes the list of secrets from the run itself: whatever the boot wrote to the secure storage is
// then searched for in the captured log and in the other saved files, so no secret value has to be
// written into the test.
void ExpectNoSecretOutsideSecureStorage(Platform::DevicePlatform device, const std::string& account) {
    TestSupport::TempFolder save("qv-secrets");
    Options o;
    o.headless = true;
    o.untilBoot = true;
    o.saveDir = save.Path().string();
    // Seconds since the epoch scaled to microseconds; the LL suffix makes the product 64-bit,
    // since it does not fit in 32.
    o.startTimeUtcMicros = 1767225600LL * 1000000;
    o.signInAs = account;
    o.signIn = true;
    o.device = device;
    testing::internal::CaptureStdout();
    const int code = Quarnvane::App::RunGame(o);
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0);
    // Without a completed sign-in the searches below would pass with nothing to find.
    ASSERT_NE(log.find(": LoggedIn as id#"), std::string::npos)
        << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);

    const Engine::JsonValue secrets = Engine::JsonValue::parse(ReadFile(save.Path() / "secure-storage.json"));
    ASSERT_FALSE(secrets.empty());
    for (auto it = secrets.begin(); it != secrets.end(); ++it) {
        const std::string secret = it.value().get<std::string>();
        // A very short value could turn up in the log by chance and fail the search for no reason.
        ASSERT_GE(secret.size(), 8u);
        EXPECT_EQ(log.find(secret), std::string::npos) << it.key() << " is in the log";
        for (const auto& entry : fs::recursive_directory_iterator(save.Path())) {
            if (!entry.is_regular_file() || entry.path().filename() == "secure-storage.json") continue;
            EXPECT_EQ(ReadFile(entry.path()).find(secret), std::string::npos)
                << it.key() << " is in " << entry.path().filename();
        }
    }
}

}  // namespace

TEST(SignInSecrets, GoogleSecretsStayInSecureStorage) {
    ExpectNoSecretOutsideSecureStorage(Platform::DevicePlatform::Android, "alice");
}

TEST(SignInSecrets, AppleSecretsStayInSecureStorage) {
    ExpectNoSecretOutsideSecureStorage(Platform::DevicePlatform::IPhone, "bob");
}

#if defined(QV_BUILD_TYPE_Alpha) && QV_BUILD_TYPE_Alpha
TEST(SignInSecrets, TheStaffIdStaysInSecureStorage) {
    ExpectNoSecretOutsideSecureStorage(Platform::DevicePlatform::Other, "tester");
}
#endif
