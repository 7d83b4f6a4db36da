#pragma once
// The kind of device the game believes it runs on. A phone knows; here it is a setting, so that
// each platform's sign-in can be run on this machine. Default: Android (Google sign-in).
#include <optional>
#include <string_view>

namespace Platform {

enum class DevicePlatform { Android, IPhone, Other };

class Device {
public:
    static DevicePlatform platform();
    static void SetPlatform(DevicePlatform platform);
    // "android", "iphone", "other".
    static const char* Name(DevicePlatform platform);
    static std::optional<DevicePlatform> Parse(std::string_view name);
};

}  // namespace Platform
