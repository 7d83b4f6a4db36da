/*
 * Pins the build's constants. The version string is rebuilt from its three numbers and also
 * compared with a literal, so a version change has to touch the numbers, the string and this
 * expectation together.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/BuildInfo.h"

using Pellucor::BuildInfo;

namespace {

TEST(BuildInfoTest, VersionIsTheThreeNumbers) {
    const std::string joined = std::to_string(BuildInfo::majorGameVersion) + "." +
                               std::to_string(BuildInfo::minorGameVersion) + "." +
                               std::to_string(BuildInfo::patchGameVersion);
    EXPECT_EQ(BuildInfo::version, joined);
    EXPECT_EQ(BuildInfo::version, "1.0.0");
    EXPECT_EQ(BuildInfo::versionAndBuild, BuildInfo::version);
    EXPECT_EQ(BuildInfo::assetBundleVersion(), BuildInfo::versionAndBuild);
    EXPECT_EQ(BuildInfo::bundleId, "com.pellucor.quarnvane");
    EXPECT_EQ(BuildInfo::PelluNet::platform(), "android");
    EXPECT_STREQ(BuildInfo::PelluNet::protocolVersion, "1.0");
}

TEST(BuildInfoTest, BuildTypeComesFromTheBuild) {
    // The expected name is a macro, so the check follows the configured build type and holds no
    // fixed one here.
    EXPECT_EQ(Engine::EnumToString(BuildInfo::buildType), std::string(QV_BUILD_TYPE_NAME));
    struct Case {
        BuildInfo::BuildType type;
        bool alpha, alphaOrBeta, release;
    };
    // The predicates take the type as an argument, which lets one build check all three rows.
    // Alpha satisfies both of the first two predicates, beta only the second.
    for (const Case& c : {Case{BuildInfo::BuildType::Alpha, true, true, false},
                          Case{BuildInfo::BuildType::Beta, false, true, false},
                          Case{BuildInfo::BuildType::Release, false, false, true}}) {
        EXPECT_EQ(BuildInfo::IsAlpha(c.type), c.alpha);
        EXPECT_EQ(BuildInfo::IsAlphaOrBeta(c.type), c.alphaOrBeta);
        EXPECT_EQ(BuildInfo::IsRelease(c.type), c.release);
    }
}

}  // namespace
