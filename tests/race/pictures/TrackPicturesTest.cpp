// The designer tool's pictures of a track: the minimap and the race line, the files written for
// them and their assets read back, and the shipped files.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "PictureTrack.h"
#include "PictureWorld.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataDir.h"
#include "engine/io/Files.h"
#include "engine/render/ImageFile.h"
#include "race/pictures/MinimapAsset.h"
#include "race/pictures/RaceLineAssetTypes.h"
#include "race/pictures/TrackPictures.h"

namespace TriggerTests {
namespace {

// Covers the pictures from drawing to use: the box and pixels of the minimap, the three files
// written per track, and their way back through the asset store. Make builds a picture set in
// memory, Write puts it under the data folder, and LoadTrackPictures reads that folder into the
// store, so the round-trip test has to call them in this order. MakeForScene does the drawing and
// writing for a named scene. The last two tests read the shipped data folder instead of the
// scratch one and write nothing to it.
constexpr Engine::PngPacking kPacking = Engine::PngPacking::Unfiltered;  // as the tool writes them

// An unreadable file comes back as an empty string, so the checks for non-empty text below cover a
// missing file too.
std::string ReadFile(const std::filesystem::path& path) {
    return Engine::Files::ReadAllText(path).value_or(std::string());
}

class TrackPicturesTest : public PictureWorld {
protected:
    // At 40 by 30 the race line has one pixel per metre of PictureTrack's road box, so its red
    // pixels can be counted exactly.
    TrackPictureOptions Options() {
        TrackPictureOptions options;
        options.minimapResolution = 64;
        options.raceLineResolution = {40, 30};
        return options;
    }
};

TEST_F(TrackPicturesTest, MinimapBoxHoldsTheRoadItsShadowAndAMargin) {
    // With the joker lap, two sections 3 m wide lie around x = 0 and x = 10, which gives the span
    // from −1.5 to 11.5.
    PictureTrack track(true);
    const std::optional<Engine::Bounds> box = TrackPictures::MinimapBounds(*track.setup);
    ASSERT_TRUE(box);
    // The road's edges span x −1.5..11.5 and z −5..20 (13 × 25 m); the shadow copy moves by
    // 8 % of that to +x and −z, and 2.5 m go on every side.
    EXPECT_NEAR(box->min().x, -1.5f - 2.5f, 1e-4f);
    // 11.5 + 1.04 + 2.5 = 15.04: the shadow widens the right side, while the left side gets the
    // margin alone and ends at −4. In z it is the lower side that grows, −5 − 2 − 2.5 = −9.5, and
    // the upper one ends at 22.5.
    EXPECT_NEAR(box->max().x, 11.5f + 0.08f * 13.0f + 2.5f, 1e-4f);
    EXPECT_NEAR(box->min().z, -5.0f - 0.08f * 25.0f - 2.5f, 1e-4f);
    EXPECT_NEAR(box->max().z, 20.0f + 2.5f, 1e-4f);

    Game::TrackSetup* empty = Engine::GameObject::Create("Empty")->AddComponent<Game::TrackSetup>();
    // No box comes back without a navigation, nor with a navigation that has no start section, so
    // callers must test the optional before using it.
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
    // Scales the 0..1 picture position to a pixel of the 64 by 64 texture. The cast rounds down,
    // so a point on the box's far edge would give 64, one past the last pixel; the points used
    // here lie inside the box.
    auto at = [&](float x, float z) {
        const Engine::Vector2 uv = map.WorldToPicture({x, 0, z});
        return picture->GetPixel32(static_cast<int>(uv.x * 64), static_cast<int>(uv.y * 64));
    };
    EXPECT_EQ(at(0, 8), TrackPictures::regularRoadColor) << "the normal road";
    EXPECT_EQ(at(10, 8), TrackPictures::jokerLaneColor) << "the joker lane, drawn over the road";
    // Half a metre in from the top-left corner is within the 2.5 m margin, and the shadow is moved
    // away from that corner.
    EXPECT_EQ(at(box.min().x + 0.5f, box.max().z - 0.5f), TrackPictures::clearColor)
        << "no road: transparent";
    // The shadow lies 8 % of the box to +x and −z of the road: beside the road's right edge
    // (x 1.5), short of the shadow's (x 1.5 + 8 % of 19 m).
    const Engine::Color32 shadow = at(2.2f, 8.0f);
    // x = 2.2 is 0.7 m past the road's edge, less than the shadow's shift, so the point shows
    // shadow and no road.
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
    // The pictures are encoded with the packing of the written files before comparing; another
    // packing could give different bytes for the same pixels.
    EXPECT_EQ(Engine::EncodePng(*again->minimapPicture->Texture(), kPacking), minimapBytes);
    EXPECT_EQ(Engine::EncodePng(*again->raceLine->texture.Texture(), kPacking), raceLineBytes);

    // Read back as the game loads them.
    Engine::AssetStore& store = Engine::AssetStore::Current();
    Engine::AssetLoadError loadError = LoadTrackPictures(store, dataFolder.string());
    // An error that converts to true means a failed load, so the assertion wants false.
    ASSERT_FALSE(loadError) << loadError.ToString();
    // The store names are the track's name plus a fixed ending. The minimap's reference to its
    // texture uses the same scheme, so changing an ending in one place would break the lookup.
    auto* minimap = store.Find<MinimapAsset>("Loop_1_Minimap");
    auto* picture = store.Find<TrackPicture>("Loop_1_MinimapTexture");
    auto* raceLine = store.Find<RaceLineAsset>("Loop_1_RaceLine");
    ASSERT_TRUE(minimap && picture && raceLine);
    EXPECT_EQ(minimap->levelName, "Loop_1");
    EXPECT_EQ(minimap->textureAsset.address(), "Loop_1_MinimapTexture");
    Engine::AssetReference<MinimapAsset> byAddress("Loop_1_Minimap");  // as a track names it
    byAddress.LoadAssetAsync();
    auto textureLoad = minimap->textureAsset.LoadAssetAsync();
    // Both loads are asynchronous, so frames have to run before their results are read.
    runtime->RunFrames(3);
    EXPECT_EQ(byAddress.OperationHandle().Result(), minimap);
    EXPECT_EQ(textureLoad.Result(), picture);
    // Minimap edges such as 15.04 may be rounded on their way through the JSON text, hence the
    // tolerance; the race line's box has whole-number edges and is compared exactly.
    EXPECT_NEAR((minimap->bounds.center - set->minimap->bounds.center).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR((minimap->bounds.extents - set->minimap->bounds.extents).magnitude(), 0.0f, 1e-4f);
    EXPECT_EQ(picture->width, 64);
    ASSERT_TRUE(picture->Texture());
    EXPECT_EQ(picture->Texture()->GetPixels32(), set->minimapPicture->Texture()->GetPixels32());
    EXPECT_EQ(raceLine->bounds, set->raceLine->bounds);
    ASSERT_TRUE(raceLine->texture.Texture());
    EXPECT_EQ(raceLine->texture.Texture()->width(), 40);
    EXPECT_EQ(raceLine->texture.Texture()->height(), 30);
    // Two lines of 26 rows and two columns each make 104 red pixels, the same as in a freshly
    // drawn race line of this size.
    EXPECT_EQ(PixelsOf(*raceLine->texture.Texture(), {255, 0, 0, 255}).size(), 2u * 26u * 2u) << "both lines";
}

TEST_F(TrackPicturesTest, ToolDrawsRaceTracksAndSkipsTheRest) {
    Engine::SceneManager& scenes = runtime->scenes();
    // PictureTrack holds plain pointers, so its going out of scope at the end of the callback
    // leaves the created objects in the scene.
    scenes.RegisterScene("Loop_2", [](Engine::Scene&) { PictureTrack track(false, "Loop_2"); });
    scenes.RegisterScene("Garage", [](Engine::Scene&) {
        Engine::GameObject::Create("Setup")->AddComponent<Game::TrackSetup>()->isGarageScene = true;
    });
    scenes.RegisterScene("Menus", [](Engine::Scene&) { Engine::GameObject::Create("Canvas"); });
    scenes.RegisterScene("Broken", [](Engine::Scene&) {
        PictureTrack track(false, "Broken");
        // The setup and its navigation remain, so this scene still counts as a race track and
        // fails for want of guides instead of being skipped.
        track.setup->Navigation->RaceGuides.clear();
    });
    using Result = TrackPictures::SceneResult;
    struct Case {
        const char* scene;
        Result result;
    };
    // A garage setup and a scene with no setup are skipped, while a scene that was never
    // registered fails like the broken one.
    for (const Case& c :
         {Case{"Loop_2", Result::Written}, Case{"Garage", Result::Skipped}, Case{"Menus", Result::Skipped},
          Case{"Broken", Result::Failed}, Case{"Nowhere", Result::Failed}}) {
        std::string error;
        EXPECT_EQ(TrackPictures::MakeForScene(scenes, c.scene, Options(), error), c.result) << c.scene;
        // The error text tells failure apart from the rest: a skipped scene leaves it empty just
        // as a written one does.
        EXPECT_EQ(error.empty(), c.result != Result::Failed) << c.scene << ": " << error;
        runtime->StepFrame();
    }
    const std::filesystem::path folder = dataFolder / "tracks/pictures";
    EXPECT_TRUE(std::filesystem::exists(folder / "Loop_2_pictures.json"));
    // The three are Loop_2's minimap, race line and asset file, so the broken scene must not leave
    // a partial set behind.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 3)
        << "only the race track's three files";
}

TEST_F(TrackPicturesTest, AMissingPictureFileIsLoggedOnce) {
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
    // An unset or empty variable falls back to the default data folder.
    const char* data = std::getenv("QV_TEST_DATA");
    const std::string dataDir = data && *data ? data : Engine::DefaultDataDir();
    Engine::AssetStore& store = Engine::AssetStore::Current();
    Engine::AssetLoadError error = LoadTrackPictures(store, dataDir);
    ASSERT_FALSE(error) << error.ToString();
    const std::vector<MinimapAsset*> minimaps = store.All<MinimapAsset>();
    // Without this check an empty store would pass, since the loop below would have nothing to
    // test.
    EXPECT_FALSE(minimaps.empty());
    for (MinimapAsset* minimap : minimaps) {
        auto load = minimap->textureAsset.LoadAssetAsync();
        runtime->RunFrames(2);
        // The cast gives null both for a load that has delivered nothing and for an asset of
        // another type.
        auto* picture = dynamic_cast<TrackPicture*>(load.Result());
        ASSERT_TRUE(picture) << minimap->name;
        ASSERT_TRUE(picture->Texture()) << picture->name;
        EXPECT_EQ(picture->Texture()->width(), picture->width) << picture->name;
        // x and z span the ground plane that the picture maps; a zero extent there would leave no
        // area to place a position in.
        EXPECT_GT(minimap->bounds.extents.x, 0.0f) << minimap->name;
        EXPECT_GT(minimap->bounds.extents.z, 0.0f) << minimap->name;
        // The race line is looked up from the minimap's level name, so a minimap without its
        // partner fails here.
        const RaceLineAsset* raceLine = store.Find<RaceLineAsset>(minimap->levelName + "_RaceLine");
        ASSERT_TRUE(raceLine) << minimap->levelName;
        EXPECT_TRUE(raceLine->texture.Texture()) << raceLine->name;
    }
}

// The tool rewrites the shipped files: read and written again, each keeps its bytes.
TEST_F(TrackPicturesTest, ShippedPicturesKeepTheirBytesWhenWrittenAgain) {
    const char* data = std::getenv("QV_TEST_DATA");
    const std::filesystem::path folder =
        std::filesystem::path(data && *data ? data : Engine::DefaultDataDir()) / "tracks/pictures";
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The JSON asset files share this folder and are passed over.
        if (entry.path().extension() != ".png") continue;
        ++pictures;
        const std::string bytes = ReadFile(entry.path());
        std::string error;
        const Engine::Texture2DPtr picture = Engine::DecodePng(bytes, error);
        ASSERT_TRUE(picture) << entry.path() << ": " << error;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing the bytes of both pictures.
        // A picture saved with other encoder settings can fail here even though its pixels are the
        // same.
        EXPECT_TRUE(Engine::EncodePng(*picture, kPacking) == bytes) << entry.path();
    }
    EXPECT_GT(pictures, 0);
}

}  // namespace
}  // namespace TriggerTests
