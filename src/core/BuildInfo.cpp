/*
 * Defines the build's string constants; the version is joined from the three integers in the
 * header, here giving "1.0.0".
 */
#include "core/BuildInfo.h"

namespace Pellucor {

// Plain constants; nothing reads them during static initialisation.
const std::string BuildInfo::version = std::to_string(BuildInfo::majorGameVersion) + "." +
                                       std::to_string(BuildInfo::minorGameVersion) + "." +
                                       std::to_string(BuildInfo::patchGameVersion);
const std::string BuildInfo::branch = "main";
const std::string BuildInfo::bundleId = "com.pellucor.quarnvane";
// Copies the finished version, so it has to stay below it: strings in one source file are
// initialised from top to bottom.
const std::string BuildInfo::versionAndBuild = BuildInfo::version;
const std::string BuildInfo::assetBundleS3BucketName = "quarnvane-content";
const std::string BuildInfo::assetBundleBaseUri = "https://content.pellucor.invalid/quarnvane/";

const std::string BuildInfo::PelluNet::game = "dv-release";

const std::string& BuildInfo::PelluNet::platform() {
    static const std::string name = "android";
    return name;
}

}  // namespace Pellucor
