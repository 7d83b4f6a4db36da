// The track scene's material feeders: the sun's values and the terrain's light map on road meshes.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "presentation/track/LightDirection.h"
#include "presentation/track/UseTerrainLightmap.h"
#include "race/RaceLayers.h"
#include "support/TestWorld.h"

namespace {

using namespace Pellucor::Quarnvane;
using Engine::Vector3;

TestSupport::WorldOptions Bare() {
    TestSupport::WorldOptions o;
    o.data = TestSupport::WorldOptions::Data::Empty;
    o.hub = false;
    return o;
}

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
    Engine::Destroy(feed);
    world.runtime->RunFrames(1);

    auto* sunObject = Engine::GameObject::Create("Directional Light");
    auto* sun = sunObject->AddComponent<Engine::Light>();
    sun->type = Engine::LightType::Directional;
    sun->intensity = 1.4f;
    sun->color = {1, 0.9f, 0.8f, 1};
    sunObject->transform()->SetForward({0, -1, 0});
    holder->gameObject()->AddComponent<Utils::LightDirection>();
    world.runtime->RunFrames(1);
    const Engine::Vector4 d = holder->material()->GetVector("Vector3_LightDirection");
    EXPECT_NEAR(d.y, 1.0f, 1e-5f);  // towards the light
    EXPECT_FLOAT_EQ(d.w, 0.0f);
    EXPECT_FLOAT_EQ(holder->material()->GetFloat("Vector1_LightIntensity"), 1.4f);
    EXPECT_EQ(holder->material()->GetColor("Color_LightColor"), sun->color);
}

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
        TestSupport::TestWorld world(Bare());
        Game::RaceLayers::SetUp();
        auto map = std::make_shared<Engine::Texture2D>(4, 4);
        Engine::RenderSettings::Get().lightmaps = {map};
        if (c.terrain) {
            Engine::MeshRenderer* ground =
                Mesh("Terrain", Game::RaceLayers::Terrain, "Quarnvane/Terrain", {200, 1, 100});
            ground->lightmapIndex = c.lightmapIndex;
        }
        Engine::MeshRenderer* road = Mesh("Road", Game::RaceLayers::Track, c.shader);
        Engine::MeshRenderer* curb = Mesh("Curb", Game::RaceLayers::Curbs, c.shader);
        auto* feed = Engine::GameObject::Create("Lightmaps")->AddComponent<Utils::UseTerrainLightmap>();
        feed->setGlobalTracks = true;
        world.runtime->RunFrames(1);
        EXPECT_EQ(road->material()->GetTexture("_Lightmap") == map, c.set);
        EXPECT_EQ(road->material()->IsKeywordEnabled("_USECUSTOMLIGHTMAP_ON"), c.set);
        EXPECT_EQ(curb->material()->GetTexture("_Lightmap"), nullptr);  // curbs were not asked for
        if (c.set) {
            const Engine::Vector4 box = road->material()->GetVector("_LightmapBounds");
            EXPECT_FLOAT_EQ(box.x, -100.0f);
            EXPECT_FLOAT_EQ(box.y, 100.0f);
            EXPECT_FLOAT_EQ(box.z, -50.0f);
            EXPECT_FLOAT_EQ(box.w, 50.0f);
        }
    }
}

}  // namespace
