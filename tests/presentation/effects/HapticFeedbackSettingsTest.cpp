// The shipped haptic feedback settings.
#include <gtest/gtest.h>

#include "hub/DV.h"
#include "hub/assets/HapticFeedback.h"
#include "presentation/effects/HapticFeedbackSettings.h"
#include "support/TestWorld.h"

namespace EffectsTests {
namespace {

// Reads the settings through the asset accessor of a world with default options and spot-checks a
// switch, two clips, an amplitude and the drift curve at 1.
TEST(HapticSettings, TheShippedSettingsNameTheirClips) {
    TestSupport::TestWorld world;
    const Pellucor::Quarnvane::HapticFeedbackSettings* settings =
        Pellucor::Quarnvane::DVAssets::HapticFeedbackSettings();
    // Asserted, because the checks below dereference the pointer.
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->useHapticFeedback);
    EXPECT_EQ(settings->lightImpactClip.name, "impact_light");
    EXPECT_TRUE(settings->landingDirtClip.exists());
    EXPECT_FLOAT_EQ(settings->offTrackAmplitude, 0.4f);
    EXPECT_FLOAT_EQ(settings->driftAmplitudeCurve.Evaluate(1.0f), 0.1f);
}

}  // namespace
}  // namespace EffectsTests
