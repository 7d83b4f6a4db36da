/*
 * Loads a settings asset from JSON text through the asset store and checks its lists, including
 * that an entry may leave members out.
 */
#include "core/capture/ScreenshotSettings.h"

#include <gtest/gtest.h>

#include "core/capture/CaptureAssetTypes.h"
#include "engine/assets/AssetStore.h"

namespace {

using Pellucor::Utils::ScreenshotSettings;

TEST(ScreenshotSettingsTest, LoadsFromDesignerData) {
    Engine::AssetStore store;
    // The text names its type, so the type has to be registered before the load.
    Pellucor::Utils::RegisterCaptureAssetTypes(store);
    const auto error = store.LoadText(R"({"type": "ScreenshotSettings", "name": "StoreShots",
        "languages": [{"enabled": true, "name": "English", "code": "en"}, {"name": "Deutsch", "code": "de"}],
        "resolutions": [{"enabled": true, "name": "iPhone 6.5", "resolution": {"x": 1242, "y": 2688}}]})",
                                      "shots.json");
    // The returned error converts to true on failure, and its text is printed because the later
    // checks mean nothing without the asset.
    ASSERT_FALSE(error) << error.ToString();
    // The asset is looked up by the name inside the data, not by the file name given to LoadText.
    const auto* settings = store.Find<ScreenshotSettings>("StoreShots");
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->languages.size(), 2u);
    EXPECT_TRUE(settings->languages[0].enabled);
    EXPECT_EQ(settings->languages[0].code, "en");
    EXPECT_FALSE(settings->languages[1].enabled) << "missing members keep their defaults";
    ASSERT_EQ(settings->resolutions.size(), 1u);
    EXPECT_EQ(settings->resolutions[0].name, "iPhone 6.5");
    EXPECT_EQ(settings->resolutions[0].resolution, (Pellucor::Utils::Vector2Int{1242, 2688}));
}

}  // namespace
