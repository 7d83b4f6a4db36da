#pragma once
// Build constants: the build type that switches developer features, logging and log sharing, the
// game's version, and the identifiers the web-service client sends with every request. Fixed when
// the game is built (the build type comes from the QV_BUILD_TYPE_* compile definitions).
#include <string>

#include "engine/serialization/Enum.h"

namespace Pellucor {

class BuildInfo {
public:
    enum class BuildType { Alpha = 0, Beta = 1, Release = 2 };

    static constexpr int buildNumber = 1;
#if defined(QV_BUILD_TYPE_Alpha) && QV_BUILD_TYPE_Alpha
    static constexpr BuildType buildType = BuildType::Alpha;
#elif defined(QV_BUILD_TYPE_Beta) && QV_BUILD_TYPE_Beta
    static constexpr BuildType buildType = BuildType::Beta;
#elif defined(QV_BUILD_TYPE_Release) && QV_BUILD_TYPE_Release
    static constexpr BuildType buildType = BuildType::Release;
#else
#error "One of QV_BUILD_TYPE_Alpha, QV_BUILD_TYPE_Beta or QV_BUILD_TYPE_Release must be defined"
#endif
    static constexpr int majorGameVersion = 1;
    static constexpr int minorGameVersion = 0;
    static constexpr int patchGameVersion = 0;
    // major.minor.patch
    static const std::string version;
    static const std::string branch;
    static const std::string bundleId;
    static const std::string versionAndBuild;
    static const std::string assetBundleS3BucketName;
    static const std::string assetBundleBaseUri;
    static const std::string& assetBundleVersion() {
        return versionAndBuild;
    }

    // The constants of the maker's web-service client.
    struct PelluNet {
        static const std::string game;
        static constexpr const char* protocolVersion = "1.0";
        static const std::string& platform();
    };

    // The build-type tests the game makes, for any build type (tests) or this build's.
    static constexpr bool IsAlpha(BuildType type = buildType) {
        return type == BuildType::Alpha;
    }
    static constexpr bool IsAlphaOrBeta(BuildType type = buildType) {
        return static_cast<int>(type) <= static_cast<int>(BuildType::Beta);
    }
    static constexpr bool IsRelease(BuildType type = buildType) {
        return type == BuildType::Release;
    }
};
ENGINE_ENUM(BuildInfo::BuildType, Alpha, Beta, Release)

}  // namespace Pellucor
