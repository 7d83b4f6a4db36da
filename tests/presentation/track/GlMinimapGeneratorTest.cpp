// The minimap generator on the OpenGL renderer: a small road network of flat squares, with the
// joker lane, a hidden mesh, a mesh outside the box and a road-side object.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "presentation/track/MinimapGenerator.h"
#include "presentation/track/MinimapMarkers.h"
#include "race/RaceLayers.h"
#include "race/loading/TrackSetup.h"
#include "support/GlOffscreen.h"
#include "support/LogCapture.h"

namespace {

using namespace Pellucor::Quarnvane;
using Engine::Vector3;
using Track::Minimap::MinimapGenerator;

// A flat square of the road, its vertices in world coordinates as the track meshes are.
Engine::GameObject* Square(const char* name, Engine::GameObject* parent, Vector3 centre, float half) {
    auto* g = Engine::GameObject::Create(name, parent->transform());
    g->SetLayer(Game::RaceLayers::Track);
    auto mesh = std::make_shared<Engine::Mesh>(name);
    mesh->vertices = {centre + Vector3{-half, 0, -half}, centre + Vector3{half, 0, -half},
                      centre + Vector3{half, 0, half}, centre + Vector3{-half, 0, half}};
    mesh->normals.assign(4, Vector3::up());
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->triangles = {0, 2, 1, 0, 3, 2};
    mesh->MarkChanged();
    g->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh);
    g->AddComponent<Engine::MeshRenderer>();
    return g;
}

class GlMinimapGeneratorTest : public TestSupport::GlOffscreenTest {
protected:
    GlMinimapGeneratorTest() : GlOffscreenTest(64, 64) {}
};

TEST_F(GlMinimapGeneratorTest, RoadIsWhiteTheJokerLaneGreenWithAShadowAndTheMarkersHeeded) {
    Game::RaceLayers::SetUp();
    auto* setupObject = Engine::GameObject::Create("TrackSetup");
    auto* setup = setupObject->AddComponent<Game::TrackSetup>();
    auto* road = Engine::GameObject::Create("Track");
    setup->roadNetwork = road;
    setup->CreateNavigation()->HasJokerLap = true;
    EXPECT_FALSE(MinimapGenerator::IsJokerLaneMarked(*setup));

    Square("Road", road, {0, 0, 0}, 20);
    Square("Joker", road, {0, 0.01f, -15}, 4)->AddComponent<JokerLaneMeshMarker>();
    // Hidden, but it still widens the box.
    Square("Hidden", road, {30, 0, 0}, 2)->AddComponent<MinimapSettings>()->dontRender = true;
    // Drawn, but it leaves the box alone.
    Square("Outside", road, {0, 0, 300}, 2)->AddComponent<MinimapSettings>()->excludeFromBounds = true;
    auto* fence = Engine::GameObject::Create("Fence", road->transform());
    fence->AddComponent<Track::Minimap::RoadSideObject>();
    Square("FencePost", fence, {28, 0, 15}, 1);
    Square("Off", road, {28, 0, -10}, 1)->SetActive(false);
    Square("Terrain", road, {0, 0, 0}, 100)->SetLayer(Game::RaceLayers::Terrain);

    const auto objects = MinimapGenerator::GetTrackMeshList(*setup);
    ASSERT_EQ(objects.size(), 4u);  // road, joker, hidden, outside
    EXPECT_TRUE(objects[1].isPartOfJokerLane);
    EXPECT_TRUE(MinimapGenerator::IsJokerLaneMarked(*setup));

    const Engine::Bounds bounds = MinimapGenerator::CalculateMinimapBounds(objects);
    // x: -20..32, then the shadow's 0.08 of 52 m, then 2.5 m each side; z: -20..20 and 3.2 m down.
    EXPECT_NEAR(bounds.min().x, -22.5f, 1e-3f);
    EXPECT_NEAR(bounds.max().x, 32.0f + 0.08f * 52.0f + 2.5f, 1e-3f);
    EXPECT_NEAR(bounds.min().z, -20.0f - 0.08f * 40.0f - 2.5f, 1e-3f);
    EXPECT_NEAR(bounds.max().z, 22.5f, 1e-3f);

    Engine::MaterialPtr material = MinimapGenerator::CreateMaterial();
    const int size = 128;
    Engine::Texture2DPtr picture = MinimapGenerator::GenerateTexture(*material, objects, bounds, size);
    ASSERT_NE(picture, nullptr);
    auto at = [&](float x, float z) {
        const int px = static_cast<int>((x - bounds.min().x) / bounds.size().x * size);
        const int py = static_cast<int>((z - bounds.min().z) / bounds.size().z * size);
        return picture->GetPixel32(px, py);
    };
    const Engine::Color32 roadPixel = at(-5, 5), joker = at(0, -15), hidden = at(30, 0),
                          corner = at(-21.5f, 21.5f);
    EXPECT_GT(roadPixel.r, 240);
    EXPECT_GT(roadPixel.a, 240);
    EXPECT_LT(joker.r, 40);
    EXPECT_GT(joker.g, 240);
    EXPECT_LT(hidden.a, 10);  // not drawn, and beyond the shadow
    EXPECT_LT(corner.a, 10);
    // The shadow: below and to the right of the road's lower right corner, dark and half clear.
    const Engine::Color32 shadow = at(22.0f, -21.5f);
    EXPECT_LT(shadow.r, 30);
    EXPECT_GT(shadow.a, 60);
    EXPECT_LT(shadow.a, 200);
    // Neither the side object nor the inactive mesh is drawn.
    EXPECT_LT(at(28, 15).a, 10);
    EXPECT_LT(at(28, -10).a, 10);
}

TEST_F(GlMinimapGeneratorTest, WithoutATrackSetupNothingIsMade) {
    TestSupport::LogCapture log;
    Engine::MaterialPtr material = MinimapGenerator::CreateMaterial();
    auto [asset, texture] = MinimapGenerator::GenerateMinimapAsset(*material, 64);
    EXPECT_EQ(asset, nullptr);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(log.CountContaining("Failed to generate minimap, track setup missing in scene"), 1);
    Track::Minimap::MinimapVisualizer visualizer;
    visualizer.GeneratePreview();
    EXPECT_EQ(log.CountContaining("Material is missing"), 1);
}

}  // namespace
