// The secure storage file: readable by its user only, kept across restarts, and a file that cannot
// be read kept aside with a warning, its values gone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "PlatformWorld.h"
#include "platform/SecureStorage.h"

namespace PlatformTests {
namespace {

TEST(SecureStorageFile, PrivateKeptAcrossRestartsAndAnUnreadableOneIsKeptAside) {
    PlatformWorld world{"qv-secure"};
    const std::filesystem::path path = world.folder / Platform::SecureStorageFile::kFileName;
    {
        Platform::SecureStorageFile storage(path);
        storage.Set("token", "secret");
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    EXPECT_EQ(Platform::SecureStorageFile(path).Get("token"), "secret");

    std::ofstream(path) << "{ not json";
    EXPECT_EQ(Platform::SecureStorageFile(path).Get("token"), std::nullopt);
    EXPECT_TRUE(world.log.Contains(Engine::LogType::Warning, "Every account is signed out"));
    EXPECT_TRUE(std::filesystem::exists(path.string() + ".corrupt"));
}

}  // namespace
}  // namespace PlatformTests
