/*
 * Keeps one device kind for the whole process and maps kinds to names and back; Parse compares
 * against Name, so both directions share one spelling.
 */
#include "platform/DevicePlatform.h"

namespace Platform {

namespace {
DevicePlatform current = DevicePlatform::Android;
}

DevicePlatform Device::platform() {
    return current;
}

void Device::SetPlatform(DevicePlatform platform) {
    current = platform;
}

const char* Device::Name(DevicePlatform platform) {
    switch (platform) {
        case DevicePlatform::Android:
            return "android";
        case DevicePlatform::IPhone:
            return "iphone";
        case DevicePlatform::Other:
            return "other";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "other";
}

std::optional<DevicePlatform> Device::Parse(std::string_view name) {
    // The match is exact: "Android" with a capital gives nullopt.
    for (DevicePlatform p : {DevicePlatform::Android, DevicePlatform::IPhone, DevicePlatform::Other})
        if (name == Name(p)) return p;
    return std::nullopt;
}

}  // namespace Platform
