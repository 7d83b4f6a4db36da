// The light of a built track: the sun's values and the terrain's baked light map reach every road
// and curb material, the bake shades what hills hide from the sun, and headless runs skip it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/tracks/TerrainLightmap.h"
#include "content/tracks/TrackDescription.h"
#include "content/tracks/TrackScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/io/DataDir.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Clock.h"
#include "race/RaceLayers.h"

namespace {

namespace fs = std::filesystem;
using namespace Pellucor::Quarnvane;
using Engine::Vector3;
using Game::RaceLayers;

// The variable's first character is read only after the null test, so a variable that is unset and
// one that is set but empty both give the default folder.
std::string DataDir() {
    const char* env = std::getenv("QV_TEST_DATA");
    return env && *env ? env : Engine::DefaultDataDir();
}

// The names become test parameters below, so a description that does not parse, or the garage's,
// simply gets no test here. They are sorted because a directory is listed in no fixed order, and
// the headless test takes the first.
std::vector<std::string> ShippedTracks() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(DataDir()) / "tracks")) {
        Content::TrackDescription d;
        std::string error;
        if (entry.path().extension() == ".json" &&
            Content::LoadTrackDescription(entry.path().string(), d, error) && !d.isGarage())
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

Engine::GameObject* Root(Engine::Scene* scene, const std::string& name) {
    for (Engine::GameObject* g : scene->GetRootGameObjects())
        if (g->name == name) return g;
    return nullptr;
}

// Compares all four components, w included, within an absolute 1e-4, so values that went through
// float arithmetic need not match to the last bit.
void ExpectNear(Engine::Vector4 a, Engine::Vector4 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
    EXPECT_NEAR(a.w, b.w, 1e-4f);
}

class TrackLightingTest : public ::testing::TestWithParam<std::string> {};

// The expected values are read back from the built scene's own sun and terrain, so the test holds
// for any track whatever its light or size.
TEST_P(TrackLightingTest, RoadAndCurbMaterialsGetTheSunAndTheTerrainsLightMap) {
    Engine::Runtime rt(std::make_unique<Engine::VirtualClock>());
    RaceLayers::SetUp();
    Content::RegisterTrackScenes(rt.scenes(), DataDir());
    Engine::Scene* scene = rt.scenes().LoadScene(GetParam());
    ASSERT_NE(scene, nullptr);
    rt.RunFrames(1);

    Engine::GameObject* sunObject = Root(scene, "Directional Light");
    ASSERT_NE(sunObject, nullptr);
    const auto* sun = sunObject->GetComponent<Engine::Light>();
    ASSERT_NE(sun, nullptr);
    // A directional light shines along its forward axis, so the way to the sun is the opposite. A
    // light pointing straight down, (0, -1, 0), gives (0, 1, 0).
    const Vector3 toSun = -sunObject->transform()->forward().normalized();

    Engine::Transform* ground = Root(scene, "Track")->transform()->Find("Terrain");
    ASSERT_NE(ground, nullptr);
    const auto* renderer = ground->gameObject()->GetComponent<Engine::MeshRenderer>();
    const auto& maps = Engine::RenderSettings::Get().lightmaps;
    // Both ends of the range are checked before the index is cast to size_t, where a negative one
    // would turn into a huge number.
    ASSERT_GE(renderer->lightmapIndex, 0);
    ASSERT_LT(renderer->lightmapIndex, static_cast<int>(maps.size()));
    const Engine::TexturePtr map = maps[static_cast<size_t>(renderer->lightmapIndex)];
    ASSERT_NE(map, nullptr);
    const Vector3 corner = ground->position();
    const Vector3 size = ground->gameObject()->GetComponent<Engine::HeightFieldCollider>()->size();

    // Counted so that the loop cannot pass by finding no material to check.
    int roads = 0, curbs = 0;
    for (Engine::MeshRenderer* r :
         Root(scene, "Track")->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        const int layer = r->gameObject()->layer();
        const Engine::MaterialPtr m = r->sharedMaterial();
        // Renderers on these layers with another shader are passed over, as the properties read
        // below belong to this one.
        if ((layer != RaceLayers::Track && layer != RaceLayers::Curbs) ||
            m->shaderName() != "Quarnvane/TrackShader_Unlit")
            continue;
        SCOPED_TRACE(r->gameObject()->name);
        (layer == RaceLayers::Track ? roads : curbs) += 1;
        EXPECT_EQ(m->GetTexture("_Lightmap"), map);
        EXPECT_TRUE(m->IsKeywordEnabled("_USECUSTOMLIGHTMAP_ON"));
        // The order is min x, max x, min z, max z. A terrain with its corner at (-50, 0, -80) and
        // a size of 100 by 160 gives (-50, 50, -80, 80).
        ExpectNear(m->GetVector("_LightmapBounds"),
                   {corner.x, corner.x + size.x, corner.z, corner.z + size.z});
        ExpectNear(m->GetVector("Vector3_LightDirection"), {toSun.x, toSun.y, toSun.z, 0});
        EXPECT_FLOAT_EQ(m->GetFloat("Vector1_LightIntensity"), sun->intensity);
        EXPECT_EQ(m->GetColor("Color_LightColor"), sun->color);
    }
    EXPECT_GT(roads, 0);
    const Content::TrackDescription d = [&] {
        Content::TrackDescription out;
        std::string error;
        Content::LoadTrackDescription(DataDir() + "/tracks/" + GetParam() + ".json", out, error);
        return out;
    }();
    // Curbs are optional: they must be found only when the data gives them a width and the scene
    // has a "Curbs" object.
    if (d.road.curbWidth > 0 && Root(scene, "Track")->transform()->Find("Curbs")) EXPECT_GT(curbs, 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, TrackLightingTest, ::testing::ValuesIn(ShippedTracks()),
                         [](const auto& info) { return info.param; });

// Turning the backend's recording off is what makes this run headless. It is done before the scene
// loads, and the same start without it gives the light map the test above checks.
TEST(TrackLightingBakeTest, HeadlessRunsBakeNothingAndLeaveTheRoadAlone) {
    Engine::Runtime rt(std::make_unique<Engine::VirtualClock>());
    Engine::RenderSystem::Get().nullBackend()->recording = false;
    RaceLayers::SetUp();
    const auto registration = Content::RegisterTrackScenes(rt.scenes(), DataDir());
    ASSERT_FALSE(registration.scenes.empty());
    Engine::Scene* scene = rt.scenes().LoadScene(ShippedTracks().front());
    rt.RunFrames(1);
    EXPECT_TRUE(Engine::RenderSettings::Get().lightmaps.empty());
    Engine::Transform* road = Root(scene, "Track")->transform()->Find("Road");
    for (Engine::MeshRenderer* r : road->gameObject()->GetComponentsInChildren<Engine::MeshRenderer>(true))
        EXPECT_FALSE(r->sharedMaterial()->IsKeywordEnabled("_USECUSTOMLIGHTMAP_ON"));
}

// A 100 m square of flat ground 10 m up, with a 20 m wall across it at x = 50 and a bowl 2 m deep
// around (20, 80); the sun low towards -x.
TEST(TrackLightingBakeTest, HillsShadeTheGroundAwayFromTheSunAndHollowsALittle) {
    Engine::Runtime rt(std::make_unique<Engine::VirtualClock>());
    auto* g = Engine::GameObject::Create("Terrain");
    auto* field = g->AddComponent<Engine::HeightFieldCollider>();
    constexpr int n = 21;  // 5 m a sample
    // Heights are fractions of the field's 20 m: 0.5 is the ground at 10 m, 1.0 the wall's top at
    // 20 m and 0.4 the bowl's floor at 8 m. Samples are stored row by row along z, so column 10 is
    // x = 50, and rows 15 to 17 with columns 3 to 5 span z 75 to 85 and x 15 to 25.
    std::vector<float> h(n * n, 0.5f);
    for (int z = 0; z < n; ++z) h[z * n + 10] = 1.0f;
    for (int z = 15; z <= 17; ++z)
        for (int x = 3; x <= 5; ++x) h[z * n + x] = 0.4f;
    field->SetSize({100, 20, 100});
    field->SetHeights(n, n, h);
    Content::TerrainLight light;
    // The sun climbs 0.6 m for each metre across. The wall stands 10 m above the ground, so its
    // shadow reaches 10 / 0.6, about 17 m, to x = 67: the pixel at 60 is in it and the one at 97
    // is not.
    light.towardsSun = Vector3{-1, 0.6f, 0}.normalized();
    light.sun = {1, 0.9f, 0.8f, 1};
    light.ambient = {0.4f, 0.5f, 0.6f, 1};
    const Engine::Texture2DPtr map = Content::BakeTerrainLightmap(*field, light, 100);
    ASSERT_EQ(map->width(), 100);
    const Engine::Color32 open = map->GetPixel32(20, 20);     // sun side of the wall
    const Engine::Color32 shadow = map->GetPixel32(60, 20);   // 10 m behind it
    const Engine::Color32 farAway = map->GetPixel32(97, 20);  // beyond the shadow's reach
    // Inside the bowl, yet not in shadow: its side rises 2 m over 5 m, a slope of 0.4, which is
    // flatter than the sun's 0.6. What it loses is therefore not the sun.
    const Engine::Color32 hollow = map->GetPixel32(22, 82);
    // Open ground is full white in red here and in green below although the sun is tinted, so the
    // map holds light relative to open ground.
    EXPECT_EQ(open.r, 255);
    EXPECT_EQ(farAway.g, 255);
    // In shadow only the sky lights the ground: its share of open ground's light, bluish.
    EXPECT_LT(shadow.r, 128);
    // The sky has more blue than red (0.6 to 0.4) and the sun less (0.8 to 1), so losing the sun
    // costs red the most.
    EXPECT_GT(shadow.b, shadow.r);
    EXPECT_LT(hollow.g, 250);
    EXPECT_GT(hollow.g, shadow.g);
}

}  // namespace
