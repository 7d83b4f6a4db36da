// The designer tool's pictures of a track: the minimap and the race line, the files written for
// them and their assets read back, and the PNG files the game reads.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "PictureTrack.h"
#include "PictureWorld.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataDir.h"
#include "engine/io/Files.h"
#include "race/pictures/MinimapAsset.h"
#include "race/pictures/RaceLineAssetTypes.h"
#include "race/pictures/TrackPictures.h"

namespace TriggerTests {
namespace {

// 16 × 16 RGBA pictures of pixel (x, row from the top) = (16x, 16row, 8(x + row), 255 − x), each
// row with filter row % 5, deflated with dynamic and with fixed Huffman codes.
const char* kDynamicPng =
    "89504e470d0a1a0a0000000d49484452000000100000001008060000001ff3ff610000010b4944415478dac5d09b9bc3"
    "4014c6e1b317080e2e06168a83c560f160703038181c2c0e160f16078bc162b0185c3cb9df93cdee9fd042bee7f9e907"
    "2f00c02ac05b7c10b384af29007f44380c0a64afe1d819085a0ba786006b076195802a53888a0c74ce10f31b08efefe0"
    "e9deb70378a50ff085f13c0f9eedf3ff095e090fab40b9f8789c25065380a71111078561af517506a3d6a26e08e3daa1"
    "a9123c9729da22c34bce481ba2927b239ebef746245c05858b4f6a96144d01e911291e14995ed3b933645b4b9786886a"
    "47d72a2157a6742b324a72a6fb86e8c2bd11f5716f448e57c166f1f93c4bb653c097119906c5d75eb3eb0cdf5acb4943"
    "7caf1da755c28f32e5acc8f827e76dbff110dae31e622a890000000049454e44ae426082";
const char* kFixedPng =
    "89504e470d0a1a0a0000000d49484452000000100000001008060000001ff3ff610000014c49444154780163606060f8"
    "2fc0c0f14f8141e0af0183c41f070685df010c1abf12180c7e163058fc686070f83e81c1e3db028680af1b1822be1c60"
    "48f87c8121e3d30386828f1f182a3e30320870800c201b33010d60a004333328083470707030908b59c0263150820334"
    "fe0b0418fc5308b0f86b10e0f0c721c0e3774040c0af8480889f0501093f1a0232be4f0828f8b620a0e2eb8680862f07"
    "023a3e5f0898f0e941c08c8f1f0216000331c160a003d14365a0037141c07f810511ff141624fc355890f1c76141c1ef"
    "800515bf121634fc2c58d0f1a361c184ef1316ccf8b660c182af1b16acf87260c186cf1716ecf8f460c1818f1f169c00"
    "06e28688810ec4028b810ec40f15ff053e34fc53f8d0f1d7e0c3843f0e1f66fc0ef8b0e057c287153f0b3e6cf8d1f061"
    "c7f7091f0e7c5bf0e1c4d70d1f2e7c39f0e1c6e70b1f1e7c7af0e1c5c70f400000f110dae32d25b84b0000000049454e"
    "44ae426082";

std::string FromHex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string ReadFile(const std::filesystem::path& path) {
    return Engine::Files::ReadAllText(path).value_or(std::string());
}

class TrackPicturesTest : public PictureWorld {
protected:
    TrackPictureOptions Options() {
        TrackPictureOptions options;
        options.minimapResolution = 64;
        options.raceLineResolution = {40, 30};
        return options;
    }
};

TEST_F(TrackPicturesTest, MinimapBoxHoldsTheRoadItsShadowAndAMargin) {
    PictureTrack track(true);
    const std::optional<Engine::Bounds> box = TrackPictures::MinimapBounds(*track.setup);
    ASSERT_TRUE(box);
    // The road's edges span x −1.5..11.5 and z −5..20 (13 × 25 m); the shadow copy moves by
    // 8 % of that to +x and −z, and 2.5 m go on every side.
    EXPECT_NEAR(box->min().x, -1.5f - 2.5f, 1e-4f);
    EXPECT_NEAR(box->max().x, 11.5f + 0.08f * 13.0f + 2.5f, 1e-4f);
    EXPECT_NEAR(box->min().z, -5.0f - 0.08f * 25.0f - 2.5f, 1e-4f);
    EXPECT_NEAR(box->max().z, 20.0f + 2.5f, 1e-4f);

    Game::TrackSetup* empty = Engine::GameObject::Create("Empty")->AddComponent<Game::TrackSetup>();
    EXPECT_FALSE(TrackPictures::MinimapBounds(*empty));
    empty->CreateNavigation();
    EXPECT_FALSE(TrackPictures::MinimapBounds(*empty));
}

TEST_F(TrackPicturesTest, MinimapShowsTheRoadWhiteAndTheJokerLaneGreenOverAShadow) {
    PictureTrack track(true);
    const Engine::Bounds box = *TrackPictures::MinimapBounds(*track.setup);
    const Engine::Texture2DPtr picture = TrackPictures::DrawMinimap(*track.setup, box, 64);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 64);
    EXPECT_EQ(picture->height(), 64);
    MinimapAsset map;
    map.bounds = box;
    auto at = [&](float x, float z) {
        const Engine::Vector2 uv = map.WorldToPicture({x, 0, z});
        return picture->GetPixel32(static_cast<int>(uv.x * 64), static_cast<int>(uv.y * 64));
    };
    EXPECT_EQ(at(0, 8), TrackPictures::regularRoadColor) << "the normal road";
    EXPECT_EQ(at(10, 8), TrackPictures::jokerLaneColor) << "the joker lane, drawn over the road";
    EXPECT_EQ(at(box.min().x + 0.5f, box.max().z - 0.5f), TrackPictures::clearColor)
        << "no road: transparent";
    // The shadow lies 8 % of the box to +x and −z of the road: beside the road's right edge
    // (x 1.5), short of the shadow's (x 1.5 + 8 % of 19 m).
    const Engine::Color32 shadow = at(2.2f, 8.0f);
    EXPECT_EQ(shadow, TrackPictures::shadowColor);
}

TEST_F(TrackPicturesTest, ToolWritesBothPicturesAndTheirAssetsWhichLoadBack) {
    PictureTrack track(true, "Loop_1");
    std::optional<TrackPictureSet> set = TrackPictures::Make(*track.setup, "Loop_1", Options());
    ASSERT_TRUE(set);
    std::string error;
    ASSERT_TRUE(TrackPictures::Write(*set, "Loop_1", Options(), error)) << error;
    const std::filesystem::path folder = dataFolder / "tracks/pictures";
    const std::string minimapBytes = ReadFile(folder / "Loop_1_minimap.png");
    const std::string raceLineBytes = ReadFile(folder / "Loop_1_raceline.png");
    const std::string assetText = ReadFile(folder / "Loop_1_pictures.json");
    ASSERT_FALSE(minimapBytes.empty());
    ASSERT_FALSE(raceLineBytes.empty());
    ASSERT_FALSE(assetText.empty());

    // The same track gives the same files.
    std::optional<TrackPictureSet> again = TrackPictures::Make(*track.setup, "Loop_1", Options());
    ASSERT_TRUE(again);
    EXPECT_EQ(EncodeTrackPng(*again->minimapPicture->Texture()), minimapBytes);
    EXPECT_EQ(EncodeTrackPng(*again->raceLine->texture.Texture()), raceLineBytes);

    // Read back as the game loads them.
    Engine::AssetStore& store = Engine::AssetStore::Current();
    Engine::AssetLoadError loadError = LoadTrackPictures(store, dataFolder.string());
    ASSERT_FALSE(loadError) << loadError.ToString();
    auto* minimap = store.Find<MinimapAsset>("Loop_1_Minimap");
    auto* picture = store.Find<TrackPicture>("Loop_1_MinimapTexture");
    auto* raceLine = store.Find<RaceLineAsset>("Loop_1_RaceLine");
    ASSERT_TRUE(minimap && picture && raceLine);
    EXPECT_EQ(minimap->levelName, "Loop_1");
    EXPECT_EQ(minimap->textureAsset.address(), "Loop_1_MinimapTexture");
    Engine::AssetReference<MinimapAsset> byAddress("Loop_1_Minimap");  // as a track names it
    byAddress.LoadAssetAsync();
    auto textureLoad = minimap->textureAsset.LoadAssetAsync();
    runtime->RunFrames(3);
    EXPECT_EQ(byAddress.OperationHandle().Result(), minimap);
    EXPECT_EQ(textureLoad.Result(), picture);
    EXPECT_NEAR((minimap->bounds.center - set->minimap->bounds.center).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR((minimap->bounds.extents - set->minimap->bounds.extents).magnitude(), 0.0f, 1e-4f);
    EXPECT_EQ(picture->width, 64);
    ASSERT_TRUE(picture->Texture());
    EXPECT_EQ(picture->Texture()->GetPixels32(), set->minimapPicture->Texture()->GetPixels32());
    EXPECT_EQ(raceLine->bounds, set->raceLine->bounds);
    ASSERT_TRUE(raceLine->texture.Texture());
    EXPECT_EQ(raceLine->texture.Texture()->width(), 40);
    EXPECT_EQ(raceLine->texture.Texture()->height(), 30);
    EXPECT_EQ(PixelsOf(*raceLine->texture.Texture(), {255, 0, 0, 255}).size(), 2u * 26u * 2u) << "both lines";
}

TEST_F(TrackPicturesTest, ToolDrawsRaceTracksAndSkipsTheRest) {
    Engine::SceneManager& scenes = runtime->scenes();
    scenes.RegisterScene("Loop_2", [](Engine::Scene&) { PictureTrack track(false, "Loop_2"); });
    scenes.RegisterScene("Garage", [](Engine::Scene&) {
        Engine::GameObject::Create("Setup")->AddComponent<Game::TrackSetup>()->isGarageScene = true;
    });
    scenes.RegisterScene("Menus", [](Engine::Scene&) { Engine::GameObject::Create("Canvas"); });
    scenes.RegisterScene("Broken", [](Engine::Scene&) {
        PictureTrack track(false, "Broken");
        track.setup->Navigation->RaceGuides.clear();
    });
    using Result = TrackPictures::SceneResult;
    struct Case {
        const char* scene;
        Result result;
    };
    for (const Case& c :
         {Case{"Loop_2", Result::Written}, Case{"Garage", Result::Skipped}, Case{"Menus", Result::Skipped},
          Case{"Broken", Result::Failed}, Case{"Nowhere", Result::Failed}}) {
        std::string error;
        EXPECT_EQ(TrackPictures::MakeForScene(scenes, c.scene, Options(), error), c.result) << c.scene;
        EXPECT_EQ(error.empty(), c.result != Result::Failed) << c.scene << ": " << error;
        runtime->StepFrame();
    }
    const std::filesystem::path folder = dataFolder / "tracks/pictures";
    EXPECT_TRUE(std::filesystem::exists(folder / "Loop_2_pictures.json"));
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 3)
        << "only the race track's three files";
}

TEST_F(TrackPicturesTest, ReadsDeflatedPicturesWithEveryRowFilter) {
    for (const char* hex : {kDynamicPng, kFixedPng}) {
        std::string error;
        Engine::Texture2DPtr texture = DecodeTrackPng(FromHex(hex), error);
        ASSERT_TRUE(texture) << error;
        ASSERT_EQ(texture->width(), 16);
        ASSERT_EQ(texture->height(), 16);
        for (int row = 0; row < 16; ++row)
            for (int x = 0; x < 16; ++x) {
                const Engine::Color32 expected{
                    static_cast<std::uint8_t>(16 * x), static_cast<std::uint8_t>(16 * row),
                    static_cast<std::uint8_t>(8 * (x + row)), static_cast<std::uint8_t>(255 - x)};
                ASSERT_EQ(texture->GetPixel32(x, 15 - row), expected) << x << ", " << row;
            }
    }
}

TEST_F(TrackPicturesTest, BrokenPictureFilesAreRefusedAndLogged) {
    const std::string good = FromHex(kDynamicPng);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string badData = good;
    badData[good.find("IDAT") + 10] ^= 0x5A;  // inside the compressed data
    for (const Case& c :
         {Case{"empty", ""}, Case{"not a PNG", "GIF89a........"},
          Case{"cut short", good.substr(0, good.size() / 2)}, Case{"damaged data", badData}}) {
        std::string error;
        EXPECT_EQ(DecodeTrackPng(c.bytes, error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }

    // No cut or damaged byte anywhere gives anything but a refusal or a whole 16 × 16 picture.
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string error, damaged = good;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x21);
        for (const std::string& bytes : {good.substr(0, i), damaged}) {
            Engine::Texture2DPtr texture = DecodeTrackPng(bytes, error);
            if (texture) {
                EXPECT_TRUE(texture->width() == 16 && texture->height() == 16) << i;
            }
        }
    }

    TrackPicture missing;
    missing.picture.file = "tracks/pictures/none.png";
    ClearLog();
    EXPECT_EQ(missing.Texture(), nullptr);
    EXPECT_EQ(missing.Texture(), nullptr);
    EXPECT_EQ(CountLog("Cannot read the track picture"), 1) << "logged once, not on every use";
}

}  // namespace
}  // namespace TriggerTests

namespace TriggerTests {
namespace {

// The pictures shipped with the data load and match their assets.
TEST_F(TrackPicturesTest, ShippedPicturesLoadByAddress) {
    const char* data = std::getenv("QV_TEST_DATA");
    const std::string dataDir = data && *data ? data : Engine::DefaultDataDir();
    Engine::AssetStore& store = Engine::AssetStore::Current();
    Engine::AssetLoadError error = LoadTrackPictures(store, dataDir);
    ASSERT_FALSE(error) << error.ToString();
    const std::vector<MinimapAsset*> minimaps = store.All<MinimapAsset>();
    EXPECT_FALSE(minimaps.empty());
    for (MinimapAsset* minimap : minimaps) {
        auto load = minimap->textureAsset.LoadAssetAsync();
        runtime->RunFrames(2);
        auto* picture = dynamic_cast<TrackPicture*>(load.Result());
        ASSERT_TRUE(picture) << minimap->name;
        ASSERT_TRUE(picture->Texture()) << picture->name;
        EXPECT_EQ(picture->Texture()->width(), picture->width) << picture->name;
        EXPECT_GT(minimap->bounds.extents.x, 0.0f) << minimap->name;
        EXPECT_GT(minimap->bounds.extents.z, 0.0f) << minimap->name;
        const RaceLineAsset* raceLine = store.Find<RaceLineAsset>(minimap->levelName + "_RaceLine");
        ASSERT_TRUE(raceLine) << minimap->levelName;
        EXPECT_TRUE(raceLine->texture.Texture()) << raceLine->name;
    }
}

}  // namespace
}  // namespace TriggerTests
