/*
 * Tests the asset store, which turns JSON text or a folder of JSON files into typed, named
 * objects. A small asset type with a number, an enum, a list and a reference is registered first;
 * the tests then load text and look the assets up by type and name. The store comes from a shared
 * accessor, so it is cleared before and after each test. Loading returns an error object that
 * tests true on failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetRef.h"
#include "engine/assets/AssetStore.h"
#include "support/TempFolder.h"

using namespace Engine;

namespace {

enum class Tier { Low, High };
ENGINE_ENUM(Tier, Low, High)

class SpeedSetting : public AssetOf<SpeedSetting> {
public:
    float topSpeed = 30.0f;
    Tier tier = Tier::Low;
    std::vector<int> gears{1, 2};
    AssetRef<SpeedSetting> fallback;
    int loadedCalls = 0;
    // Ties JSON keys to members. A key missing from the file leaves the member's initial value,
    // and loadedCalls is not listed, so loading does not set it.
    template <class V>
    void Fields(V& v) {
        v("topSpeed", topSpeed);
        v("tier", tier);
        v("gears", gears);
        v("fallback", fallback);
    }
    void OnAssetLoaded() override { ++loadedCalls; }
};

class AssetStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        store.Clear();
        store.RegisterType<SpeedSetting>("SpeedSetting");
    }
    void TearDown() override { store.Clear(); }
    AssetStore& store = AssetStore::Current();
};

TEST_F(AssetStoreTest, LoadsAssetsWithDefaultsReferencesAndLoadHook) {
    auto err = store.LoadText(R"({"assets": [
        {"type": "SpeedSetting", "name": "Fast", "topSpeed": 55.5, "tier": "High", "fallback": "Slow"},
        {"type": "SpeedSetting", "name": "Slow", "tier": 0, "extra": true}
    ]})",
                              "speeds.json");
    ASSERT_FALSE(err) << err.ToString();
    SpeedSetting* fast = store.Find<SpeedSetting>("Fast");
    SpeedSetting* slow = store.Find<SpeedSetting>("Slow");
    ASSERT_TRUE(fast && slow);
    EXPECT_FLOAT_EQ(fast->topSpeed, 55.5f);
    EXPECT_EQ(fast->tier, Tier::High);
    EXPECT_EQ(fast->fallback.get(), slow);  // resolved although Slow came later
    // Slow gives no topSpeed or gears, so both keep their defaults, and its unknown key "extra" is
    // not an error.
    EXPECT_FLOAT_EQ(slow->topSpeed, 30.0f);
    EXPECT_EQ(slow->gears, (std::vector<int>{1, 2}));
    EXPECT_EQ(fast->loadedCalls, 1);
    EXPECT_EQ(store.All<SpeedSetting>().size(), 2u);

    // The copy keeps the name but has its own instance ID, and changing it leaves the loaded asset
    // alone.
    auto copy = Instantiate(*fast);
    EXPECT_EQ(copy->name, "Fast");
    EXPECT_NE(copy->GetInstanceID(), fast->GetInstanceID());
    copy->topSpeed = 1;
    EXPECT_FLOAT_EQ(fast->topSpeed, 55.5f);
}

TEST_F(AssetStoreTest, ErrorsNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{\"type\": \"SpeedSetting\",\n \"name\": \"A\",\n \"topSpeed\": }", "bad.json: line 3, column"},
        {R"({"type": "Nope", "name": "A"})", "bad.json: unknown asset type \"Nope\""},
        {R"({"type": "SpeedSetting"})", "bad.json: the asset has no \"name\""},
        {R"({"type": "SpeedSetting", "name": "A", "tier": "Medium"})", "bad.json: A.tier: unknown enum name"},
        {R"({"assets": [{"type": "SpeedSetting", "name": "B", "gears": [1, "x"]}]})",
         "bad.json: assets[0]: B.gears[1]: expected"},
    };
    for (const auto& c : cases) {
        // Empties the assets but keeps the registered type, as the later cases still find
        // SpeedSetting.
        store.Clear();
        auto err = store.LoadText(c.text, "bad.json");
        ASSERT_TRUE(err) << c.text;
        EXPECT_EQ(err.ToString().rfind(c.message, 0), 0u) << err.ToString();
    }
}

TEST_F(AssetStoreTest, DuplicateNamesOfOneTypeAreRefused) {
    ASSERT_FALSE(store.LoadText(R"({"type": "SpeedSetting", "name": "A"})", "a.json"));
    auto err = store.LoadText(R"({"type": "SpeedSetting", "name": "A"})", "b.json");
    EXPECT_EQ(err.ToString(), "b.json: a SpeedSetting named \"A\" exists already");
}

TEST_F(AssetStoreTest, LoadsAFolderInPathOrderAndReportsAMissingFolder) {
    namespace fs = std::filesystem;
    TestSupport::TempFolder folder("qv-assets");
    const fs::path dir = folder.Path();
    fs::create_directories(dir / "sub");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // folder is loaded.
    std::ofstream(dir / "b.json") << R"({"type": "SpeedSetting", "name": "B"})";
    std::ofstream(dir / "sub" / "a.json") << R"({"type": "SpeedSetting", "name": "A"})";
    std::ofstream(dir / "notes.txt") << "ignored";
    ASSERT_FALSE(store.LoadFolder(dir.string()));
    auto all = store.All<SpeedSetting>();
    ASSERT_EQ(all.size(), 2u);
    // b.json sorts before sub/a.json, so B comes first although A would by name.
    EXPECT_EQ(all[0]->name, "B");
    fs::remove_all(dir);
    EXPECT_TRUE(store.LoadFolder(dir.string()));
}

}  // namespace
