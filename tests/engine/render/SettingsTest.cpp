/*
 * Checks the global quality levels and the render system's start values and limits. Requests that
 * make no sense are either refused, leaving the state as it was, or clamped to the nearest usable
 * value.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

using namespace Engine;

namespace {

TEST(QualitySettingsTest, LevelsByIndexOrNameAndBadRequestsIgnored) {
    Runtime rt;
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(QualitySettings::currentName(), "High");
    EXPECT_TRUE(QualitySettings::SetQualityLevel("Low"));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    // With three levels the valid indices are 0 to 2; refused requests leave "Low" selected.
    EXPECT_FALSE(QualitySettings::SetQualityLevel(3));
    EXPECT_FALSE(QualitySettings::SetQualityLevel(-1));
    EXPECT_FALSE(QualitySettings::SetQualityLevel("Ultra"));
    EXPECT_EQ(QualitySettings::currentName(), "Low");

    // New level lists keep the current level when it is still there, else take the last.
    QualitySettings::SetNames({"VeryLow", "Low", "Medium"});
    // The level is followed by name: "Low" moved from index 0 to 1.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    QualitySettings::SetNames({"A", "B"});
    EXPECT_EQ(QualitySettings::currentName(), "B");
    // An empty list is refused, so the two names set before remain.
    QualitySettings::SetNames({});
    EXPECT_EQ(QualitySettings::names().size(), 2u);
}

TEST(RenderSystemSettingsTest, ScreenSizeIsClampedAndFogStartsOff) {
    Runtime rt;
    auto& rs = RenderSystem::Get();
    EXPECT_EQ(rs.screenWidth(), 540);
    EXPECT_EQ(rs.screenHeight(), 960);
    // Zero is raised to 1, and 1 << 20, which is 1048576, is cut to 16384.
    rs.SetScreenSize(0, 1 << 20);
    EXPECT_EQ(rs.screenWidth(), 1);
    EXPECT_EQ(rs.screenHeight(), 16384);
    EXPECT_FALSE(RenderSettings::Get().fog);
}

}  // namespace
