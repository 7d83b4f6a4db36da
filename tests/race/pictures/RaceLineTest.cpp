// The race line drawn from a track's best guides, and the box it covers.
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "PictureTrack.h"
#include "PictureWorld.h"
#include "engine/core/SceneManager.h"
#include "race/pictures/GuideVisualizer.h"
#include "race/pictures/RaceLineGenerator.h"

namespace TriggerTests {
namespace {

using Track::RaceLine::GuideVisualizer;

// Runs the race line generator on small tracks built in memory and compares the pixels and the box
// it returns with values worked out by hand. The fixture supplies a visualizer sized so that one
// pixel covers one metre, which lets world positions be turned into pixel columns and rows
// directly. Tests that build tracks in a loop destroy each one before the next, so a pass sees a
// single setup and road. Failures are checked through the null result and the captured log.
constexpr Engine::Color32 kRed{255, 0, 0, 255};
constexpr Engine::Color32 kBlack{0, 0, 0, 255};

class RaceLineTest : public PictureWorld {
protected:
    // One pixel per metre over the road's box (x −20..20, z −10..20).
    GuideVisualizer Visualizer() {
        GuideVisualizer visualizer;
        visualizer.Resolution = {40, 30};
        visualizer.Pen = std::make_shared<Engine::Material>("RaceLinePen", "Pen");
        // The pen starts blue, so finding it red after Generate shows that the generator sets the
        // colour itself.
        visualizer.Pen->SetColor("_Color", Engine::Color(0, 0, 1, 1));
        return visualizer;
    }

    // Two pixel columns from row 4 (the guide's start at z = −5.5) to the top row (z = 19.5, the
    // last sample over the road; the guide runs on to z = 24.5 beyond it).
    static std::set<std::pair<int, int>> Line(int leftColumn) {
        // World z turns into a row as z + 10: −5.5 gives 4.5, row 4, and 19.5 gives 29.5, row 29.
        // That makes 26 rows of two pixels, 52 in all.
        std::set<std::pair<int, int>> out;
        for (int y = 4; y <= 29; ++y) out.insert({leftColumn, y}), out.insert({leftColumn + 1, y});
        return out;
    }
};

TEST_F(RaceLineTest, DrawsTheBestGuidesWhereTheRoadLiesUnderThem) {
    for (bool joker : {false, true}) {
        PictureTrack track(joker);
        GuideVisualizer visualizer = Visualizer();
        std::unique_ptr<RaceLineAsset> asset = RaceLineGenerator::Generate(visualizer, *track.setup);
        ASSERT_TRUE(asset) << "joker " << joker;
        EXPECT_EQ(asset->bounds.min(), Engine::Vector3(-20, 0, -10));
        EXPECT_EQ(asset->bounds.max(), Engine::Vector3(20, 0, 20));
        const Engine::Texture2DPtr& texture = asset->texture.Texture();
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width(), 40);
        EXPECT_EQ(texture->height(), 30);
        // x = 0 lies 20 m from the box's left edge, on the border of columns 19 and 20, so the
        // two-pixel line covers both; x = 10 likewise gives columns 29 and 30.
        std::set<std::pair<int, int>> expected = Line(19);
        if (joker) expected.merge(Line(29));  // the joker line, in the same red
        EXPECT_EQ(PixelsOf(*texture, kRed), expected) << "joker " << joker;
        // Of 1200 pixels, 52 are red without the joker line and 104 with it, leaving 1148 or 1096
        // black; a pixel of a third colour would break the sum.
        EXPECT_EQ(PixelsOf(*texture, kBlack).size(), 40u * 30u - expected.size())
            << "the rest stays opaque black";
        EXPECT_EQ(visualizer.Pen->GetColor("_Color"), Engine::Color(1, 0, 0, 1)) << "the pen draws red";
        Engine::DestroyImmediate(track.setup->gameObject());
    }
}

TEST_F(RaceLineTest, GuideShorterThanHalfAMetreDrawsNothing) {
    PictureTrack track(false);
    // The guide lies over the road and inside the box, so its 0.4 m length is what keeps it from
    // being drawn.
    SplineComponent* shortGuide = PictureTrack::Spline("Short", nullptr, {{0, 0, 0}, {0, 0, 0.4f}});
    Engine::Texture2D target(40, 30);
    target.Fill(kBlack);
    Engine::Material pen("RaceLinePen");
    RaceLineGenerator::DrawSpline(*shortGuide, pen, {1, 1}, RaceLineGenerator::TrackBounds(*track.setup),
                                  {40, 30}, target);
    EXPECT_TRUE(PixelsOf(target, kRed).empty());
}

TEST_F(RaceLineTest, TheBoxAlwaysHoldsTheOrigin) {
    PictureTrack track(false);
    Engine::Transform* road = track.setup->roadNetwork->transform()->GetChild(0);
    road->SetPosition({100, 3, 50});  // the road mesh now spans x 80..120, z 40..70, y 3
    const Engine::Bounds box = RaceLineGenerator::TrackBounds(*track.setup);
    // The mesh alone would start at (80, 3, 40); the minimum is zero because the origin counts as
    // part of the box.
    EXPECT_EQ(box.min(), Engine::Vector3(0, 0, 0));
    EXPECT_EQ(box.max(), Engine::Vector3(120, 3, 70));

    // Meshes on other layers do not widen it.
    road->gameObject()->SetLayer(Game::RaceLayers::Terrain);
    // With its one mesh left out, the box shrinks to the origin: a size of zero rather than an
    // error.
    EXPECT_EQ(RaceLineGenerator::TrackBounds(*track.setup).size(), Engine::Vector3(0, 0, 0));
}

TEST_F(RaceLineTest, NormalizeToBoundsIsNotClamped) {
    // The arguments are centre and size, so the box spans x 0..20 and z −4..4 and has no height.
    const Engine::Bounds box(Engine::Vector3(10, 0, 0), Engine::Vector3(20, 0, 8));
    struct Case {
        Engine::Vector3 in, out;
    };
    // An axis is worked out as (p − min) / size: x = −10 gives −10 / 20 = −0.5 and z = 12 gives 16
    // / 8 = 2, both outside 0..1. The flat y axis would divide by zero, and yields 0.5 for heights
    // 0 and 5 alike.
    for (const Case& c : std::vector<Case>{{{0, 0, -4}, {0, 0.5f, 0}},
                                           {{20, 5, 4}, {1, 0.5f, 1}},
                                           {{10, 0, 0}, {0.5f, 0.5f, 0.5f}},
                                           {{-10, 0, 12}, {-0.5f, 0.5f, 2}}}) {
        Engine::Vector3 p = c.in;
        RaceLineGenerator::NormalizeToBounds(p, box);
        EXPECT_NEAR((p - c.out).magnitude(), 0.0f, 1e-5f) << c.in.x << ", " << c.in.z;
    }
}

TEST_F(RaceLineTest, FailsWithoutARoadNetworkOrAGuide) {
    struct Case {
        const char* name;
        void (*breakIt)(PictureTrack&);
        const char* error;
    };
    // PictureTrack adds the joker guide last, so pop_back removes that one and leaves the normal
    // guide; on a joker track a guide for just one of the two lines is not enough.
    const std::vector<Case> cases = {
        {"no road network", [](PictureTrack& t) { t.setup->roadNetwork = nullptr; }, "has no road network"},
        {"no guides", [](PictureTrack& t) { t.setup->Navigation->RaceGuides.clear(); },
         "has no guide to draw"},
        {"joker lap without a joker guide",
         [](PictureTrack& t) { t.setup->Navigation->RaceGuides.pop_back(); }, "has no guide to draw"},
    };
    for (const Case& c : cases) {
        PictureTrack track(true);
        c.breakIt(track);
        // Clearing here makes the count of one belong to this case and not to an earlier one with
        // the same message.
        ClearLog();
        EXPECT_EQ(RaceLineGenerator::Generate(Visualizer(), *track.setup), nullptr) << c.name;
        EXPECT_EQ(CountLog(c.error), 1) << c.name;
        Engine::DestroyImmediate(track.setup->gameObject());
    }
}

TEST_F(RaceLineTest, GenerateFindsTheSetupAmongTheActiveScenesRoots) {
    ClearLog();
    // This overload is given no setup and has to search the scene; finding none gives null and one
    // log entry.
    EXPECT_EQ(RaceLineGenerator::Generate(Visualizer()), nullptr);
    EXPECT_EQ(CountLog("track setup missing in scene"), 1);
    PictureTrack track(false);
    EXPECT_TRUE(RaceLineGenerator::Generate(Visualizer()));
}

}  // namespace
}  // namespace TriggerTests
