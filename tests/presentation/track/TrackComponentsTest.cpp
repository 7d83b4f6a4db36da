// The track scene's material feeders (the sun's values, the terrain's light map on road meshes) and
// the line drawn along a spline.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SplineContainer.h"
#include "engine/core/Transform.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "presentation/track/LightDirection.h"
#include "presentation/track/LineAlongSpline.h"
#include "presentation/track/UseTerrainLightmap.h"
#include "race/RaceLayers.h"
#include "support/TestWorld.h"

namespace {

using namespace Pellucor::Quarnvane;
using Engine::Vector3;

// Options for a world with empty data and no hub, so that a test meets only the objects it creates
// itself.
TestSupport::WorldOptions Bare() {
    TestSupport::WorldOptions o;
    o.data = TestSupport::WorldOptions::Data::Empty;
    o.hub = false;
    return o;
}

// Makes a box with a renderer on the given layer. The layer and the shader name matter to the
// light map test, which picks its meshes by them. Each call makes a new material, so a value fed
// to one renderer cannot turn up on another through sharing.
Engine::MeshRenderer* Mesh(const char* name, int layer, const std::string& shader,
                           Vector3 size = {10, 1, 10}) {
    auto* g = Engine::GameObject::Create(name);
    g->SetLayer(layer);
    g->AddComponent<Engine::MeshFilter>()->SetSharedMesh(Engine::Primitives::Box(size));
    auto* r = g->AddComponent<Engine::MeshRenderer>();
    r->SetSharedMaterial(std::make_shared<Engine::Material>(shader, name));
    return r;
}

TEST(TrackComponentsTest, TheSunsDirectionIntensityAndColourReachTheMaterialsOnce) {
    TestSupport::TestWorld world(Bare());
    auto* holder = Mesh("Water", 0, "Quarnvane/Water");
    auto* feed = holder->gameObject()->AddComponent<Utils::LightDirection>();
    // Without a sun nothing is set.
    world.runtime->RunFrames(1);
    EXPECT_FALSE(holder->material()->values().Has("Vector3_LightDirection"));
    // This feeder has already run without a sun. It is removed, with a frame for the removal to
    // take effect, and a new one is added once the sun exists, so the values checked below come
    // from the second feeder.
    Engine::Destroy(feed);
    world.runtime->RunFrames(1);

    auto* sunObject = Engine::GameObject::Create("Directional Light");
    auto* sun = sunObject->AddComponent<Engine::Light>();
    sun->type = Engine::LightType::Directional;
    sun->intensity = 1.4f;
    sun->color = {1, 0.9f, 0.8f, 1};
    // The light shines straight down, while the material expects the opposite direction: (0, -1,
    // 0) must arrive as y = +1.
    sunObject->transform()->SetForward({0, -1, 0});
    holder->gameObject()->AddComponent<Utils::LightDirection>();
    world.runtime->RunFrames(1);
    const Engine::Vector4 d = holder->material()->GetVector("Vector3_LightDirection");
    EXPECT_NEAR(d.y, 1.0f, 1e-5f);  // towards the light
    EXPECT_FLOAT_EQ(d.w, 0.0f);
    EXPECT_FLOAT_EQ(holder->material()->GetFloat("Vector1_LightIntensity"), 1.4f);
    EXPECT_EQ(holder->material()->GetColor("Color_LightColor"), sun->color);
}

// The last case meets all the conditions; each case before it breaks just one of them, so a
// failure points to the condition that was ignored.
TEST(TrackComponentsTest, RoadMeshesGetTheTerrainsLightMapOnlyWithATerrainLightMapAndTheTrackShader) {
    struct Case {
        const char* name;
        bool terrain;
        int lightmapIndex;
        const char* shader;
        bool set;
    };
    for (const Case& c : {Case{"no terrain", false, 0, "Quarnvane/TrackShader_Unlit", false},
                          Case{"no light map", true, -1, "Quarnvane/TrackShader_Unlit", false},
                          Case{"another shader", true, 0, "Standard", false},
                          Case{"road", true, 0, "Quarnvane/TrackShader_Unlit", true}}) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case keeps the terrain and roads of the case before out of the
        // search.
        TestSupport::TestWorld world(Bare());
        Game::RaceLayers::SetUp();
        auto map = std::make_shared<Engine::Texture2D>(4, 4);
        // The map is there in every case, also without a terrain, so a missing result comes from
        // the terrain, its index or the shader. Index 0 refers to this one entry and -1 to none.
        Engine::RenderSettings::Get().lightmaps = {map};
        if (c.terrain) {
            // A renderer on the terrain layer without a height field is not the terrain.
            Mesh("Shoulders", Game::RaceLayers::Terrain, "Quarnvane/Terrain")->lightmapIndex = 0;
            // Created after the shoulders, which carry index 0 in every terrain case. Were they
            // mistaken for the terrain, the case without a light map would wrongly set one.
            Engine::MeshRenderer* ground = Mesh("Terrain", Game::RaceLayers::Terrain, "Quarnvane/Terrain");
            ground->lightmapIndex = c.lightmapIndex;
            // The position is the field's corner, not its middle: from (-100, -50) a size of 200
            // by 100 reaches to (100, 50).
            ground->transform()->SetPosition({-100, 0, -50});
            ground->gameObject()->AddComponent<Engine::HeightFieldCollider>()->SetSize({200, 1, 100});
        }
        Engine::MeshRenderer* road = Mesh("Road", Game::RaceLayers::Track, c.shader);
        Engine::MeshRenderer* curb = Mesh("Curb", Game::RaceLayers::Curbs, c.shader);
        auto* feed = Engine::GameObject::Create("Lightmaps")->AddComponent<Utils::UseTerrainLightmap>();
        // Asks for the track layer only and is set before the first frame, in which the feeder
        // does its work.
        feed->setGlobalTracks = true;
        world.runtime->RunFrames(1);
        EXPECT_EQ(road->material()->GetTexture("_Lightmap") == map, c.set);
        EXPECT_EQ(road->material()->IsKeywordEnabled("_USECUSTOMLIGHTMAP_ON"), c.set);
        EXPECT_EQ(curb->material()->GetTexture("_Lightmap"), nullptr);  // curbs were not asked for
        if (c.set) {
            // The bounds are packed as lowest x, highest x, lowest z, highest z.
            const Engine::Vector4 box = road->material()->GetVector("_LightmapBounds");
            EXPECT_FLOAT_EQ(box.x, -100.0f);
            EXPECT_FLOAT_EQ(box.y, 100.0f);
            EXPECT_FLOAT_EQ(box.z, -50.0f);
            EXPECT_FLOAT_EQ(box.w, 50.0f);
        }
    }
}

void ExpectPoints(const Engine::LineRenderer& line, const std::vector<Vector3>& expected) {
    // The count is asserted first so that the loop never reads past the expected points. A failed
    // assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(line.positionCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < line.positionCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(line.GetPosition(i).x, expected[i].x, 1e-4f);
        EXPECT_NEAR(line.GetPosition(i).y, expected[i].y, 1e-4f);
        EXPECT_NEAR(line.GetPosition(i).z, expected[i].z, 1e-4f);
    }
}

// A spline on a child of a moved, turned parent: its knots are in the child's scaled local space.
struct SplineLine {
    Engine::SplineContainer* container;
    Engine::LineRenderer* line;
    Utils::LineAlongSpline* drawer;
};
SplineLine MakeSplineLine() {
    auto* parent = Engine::GameObject::Create("Track");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    auto* g = Engine::GameObject::Create("Line");
    // With false the child keeps its local values instead of its place in the world, so the
    // parent's move and turn apply to it in full.
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition({0, 0, 5});
    g->transform()->SetLocalScale({2, 2, 2});
    auto* container = g->AddComponent<Engine::SplineContainer>();
    auto* line = g->AddComponent<Engine::LineRenderer>();
    // The drawer comes last, when the container and the line renderer it needs are already on the
    // object.
    return {container, line, g->AddComponent<Utils::LineAlongSpline>()};
}

TEST(TrackComponentsTest, TheLineFollowsItsSplineInWorldSpaceFromTheFirstEditAfterEnabling) {
    TestSupport::TestWorld world(Bare());
    // Knots set before the drawer was enabled draw nothing until some spline changes.
    auto* earlyObject = Engine::GameObject::Create("Early");
    earlyObject->AddComponent<Engine::SplineContainer>()->SetKnots({{0, 0, 0}, {0, 0, 1}});
    auto* earlyLine = earlyObject->AddComponent<Engine::LineRenderer>();
    earlyObject->AddComponent<Utils::LineAlongSpline>();
    // Frames alone draw nothing: the line is filled by the change notice, not by an update.
    world.runtime->RunFrames(2);
    EXPECT_EQ(earlyLine->positionCount(), 0);

    SplineLine s = MakeSplineLine();
    // The second knot, traced: (1, 0, 0) is scaled to (2, 0, 0), moved to (2, 0, 5), turned to (5,
    // 0, -2) and moved to (15, 0, -2). The points are checked without a frame in between, so the
    // redraw must happen within the edit.
    s.container->SetKnots({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Local (x, y, z) scaled by 2, moved 5 forward, turned a quarter right, moved 10 along x.
    ExpectPoints(*s.line, {{15, 0, 0}, {15, 0, -2}, {15, 2, 0}});
    // Every drawer redraws on any spline's edit: the early one now shows its two knots.
    ExpectPoints(*earlyLine, {{0, 0, 0}, {0, 0, 1}});

    // Scaled to z = 2 and moved to z = 7, which the turn makes x = 7 and the parent's position x =
    // 17.
    s.container->AddKnot({0, 0, 1});
    ExpectPoints(*s.line, {{15, 0, 0}, {15, 0, -2}, {15, 2, 0}, {17, 0, 0}});
    // Replaces a knot, so the count stays at four. Here z goes from -2 to 3 after the move, and x
    // ends at 10 + 3 = 13.
    s.container->SetKnot(0, {0, 0, -1});
    EXPECT_EQ(s.line->positionCount(), 4);
    EXPECT_NEAR(s.line->GetPosition(0).x, 13.0f, 1e-4f);
    // Moving a knot that does not exist is no edit.
    int notices = 0;
    const auto token =
        Engine::SplineContainer::SubscribeChanged([&](Engine::SplineContainer&) { ++notices; });
    // Four knots have the indices 0 to 3, so 4 is the first one past the end; -1 tests the other
    // side.
    s.container->SetKnot(4, {1, 1, 1});
    s.container->SetKnot(-1, {1, 1, 1});
    EXPECT_EQ(notices, 0);
    // The listener refers to the local counter, so it has to be gone before the test returns.
    Engine::SplineContainer::UnsubscribeChanged(token);
}

TEST(TrackComponentsTest, ALineWithoutItsContainerOrRendererLogsTheMissingReferences) {
    TestSupport::TestWorld world(Bare());
    auto* g = Engine::GameObject::Create("No renderer");
    g->AddComponent<Engine::SplineContainer>();
    g->AddComponent<Utils::LineAlongSpline>();
    auto* other = Engine::GameObject::Create("Other")->AddComponent<Engine::SplineContainer>();
    // An edit of a spline on another object is enough to reach the incomplete drawer, since
    // notices go to every drawer. It must report the gap once, with its object's name, and not
    // fail on the missing renderer.
    other->SetKnots({{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(world.log.errors.size(), 1u);
    EXPECT_TRUE(world.log.Contains(Engine::LogType::Error, "are not set"));
    EXPECT_TRUE(world.log.Contains(Engine::LogType::Error, "No renderer"));
}

TEST(TrackComponentsTest, ADisabledOrDestroyedLineStopsFollowingSplines) {
    TestSupport::TestWorld world(Bare());
    // The subscriber list is shared by all splines, so the test compares with the count at its
    // start rather than with zero.
    const int before = Engine::SplineContainer::changedSubscriberCount();
    SplineLine s = MakeSplineLine();
    EXPECT_EQ(Engine::SplineContainer::changedSubscriberCount(), before + 1);
    s.container->SetKnots({{0, 0, 0}, {1, 0, 0}});

    s.drawer->SetEnabled(false);
    EXPECT_EQ(Engine::SplineContainer::changedSubscriberCount(), before);
    // The container now has three knots while the line keeps showing two, which proves that the
    // notice no longer arrives.
    s.container->AddKnot({0, 1, 0});
    EXPECT_EQ(s.line->positionCount(), 2);
    s.drawer->SetEnabled(true);  // enabling alone redraws nothing
    EXPECT_EQ(s.line->positionCount(), 2);
    // The redraw takes all the container's knots, so the one added while the drawer was disabled
    // appears too: two, one and one make four.
    s.container->AddKnot({0, 2, 0});
    EXPECT_EQ(s.line->positionCount(), 4);

    Engine::Destroy(s.drawer);
    // The destroyed drawer is given a frame to be removed and to give up its subscription before
    // the count is read.
    world.runtime->RunFrames(1);
    EXPECT_EQ(Engine::SplineContainer::changedSubscriberCount(), before);
    // A fifth knot, but only the drawer was destroyed: the line renderer lives on with its last
    // four points.
    s.container->AddKnot({0, 3, 0});
    EXPECT_EQ(s.line->positionCount(), 4);
}

}  // namespace
