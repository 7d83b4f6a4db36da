/*
 * Loads a ScreenshotSettings asset from JSON text and checks its nested lists, then checks the
 * values that two attribute types hold. The asset test registers the types with a store, loads the
 * text and looks the asset up by name. The attribute test needs no store, only an enum whose names
 * are made available by ENGINE_ENUM.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "core/uiutil/ElementPrefixAttribute.h"
#include "core/uiutil/NamedArrayAttribute.h"
#include "core/uiutil/ScreenshotSettings.h"
#include "core/uiutil/UiAssetTypes.h"
#include "engine/assets/AssetStore.h"
#include "engine/serialization/Enum.h"

namespace UiDataTest {
enum class Slot { Body = 0, Engine = 1, Wheels = 2 };
ENGINE_ENUM(Slot, Body, Engine, Wheels)
}  // namespace UiDataTest

namespace {

using Pellucor::Utils::ScreenshotSettings;

TEST(ScreenshotSettingsTest, LoadsFromDesignerData) {
    Engine::AssetStore store;
    // Registration comes first, because the store resolves the "type" member of the text while
    // loading.
    Pellucor::Utils::RegisterUiAssetTypes(store);
    const auto error = store.LoadText(R"({"type": "ScreenshotSettings", "name": "StoreShots",
        "languages": [{"enabled": true, "name": "English", "code": "en"}, {"name": "Deutsch", "code": "de"}],
        "resolutions": [{"enabled": true, "name": "iPhone 6.5", "resolution": {"x": 1242, "y": 2688}}]})",
                                      "shots.json");
    ASSERT_FALSE(error) << error.ToString();
    const auto* settings = store.Find<ScreenshotSettings>("StoreShots");
    // Fatal checks guard the pointer and the list sizes, since the lines after them dereference
    // and index.
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->languages.size(), 2u);
    EXPECT_TRUE(settings->languages[0].enabled);
    EXPECT_EQ(settings->languages[0].code, "en");
    EXPECT_FALSE(settings->languages[1].enabled) << "missing members keep their defaults";
    ASSERT_EQ(settings->resolutions.size(), 1u);
    EXPECT_EQ(settings->resolutions[0].name, "iPhone 6.5");
    EXPECT_EQ(settings->resolutions[0].resolution, (Pellucor::Utils::Vector2Int{1242, 2688}));
}

TEST(EditorAttributesTest, CarryTheirParameter) {
    EXPECT_EQ(Pellucor::Utils::ElementPrefixAttribute("Lap ").prefix, "Lap ");
    // The names come back in declaration order, so a name's index equals the enum value here.
    EXPECT_EQ(Pellucor::Utils::NamedArrayAttribute::Of<UiDataTest::Slot>().targetEnum,
              (std::vector<std::string_view>{"Body", "Engine", "Wheels"}));
}

}  // namespace
