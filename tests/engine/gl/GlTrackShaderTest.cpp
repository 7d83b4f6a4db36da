// The track shader drawn offscreen: the terrain's light map darkens the road under its custom
// light-map keyword only, and the sun's values handed to the material replace the engine's light.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"
#include "support/GlOffscreen.h"

namespace {

using namespace Engine;

constexpr int kSize = 64;

class GlTrackShaderTest : public TestSupport::GlOffscreenTest {
protected:
    GlTrackShaderTest() : GlOffscreenTest(kSize, kSize) {}

    // A grey road plane seen from behind and above; screen left is world -x.
    MaterialPtr RoadScene() {
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->SetPosition({0, 6, -6});
        cam->transform()->LookAt({0, 0, 2});
        cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetRotation(Quaternion::Euler(50, 20, 0));
        sun->AddComponent<Light>()->type = LightType::Directional;
        auto road = std::make_shared<Material>(std::string("Quarnvane/TrackShader_Unlit"), "Road");
        road->SetColor({0.5f, 0.5f, 0.5f, 1});
        GameObject* g = GameObject::Create("Road");
        g->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Plane(200));
        g->AddComponent<MeshRenderer>()->SetSharedMaterial(road);
        return road;
    }
    Color32 Pixel(int x, int y) { return gl_->ReadScreen().at(static_cast<size_t>(y) * kSize + x); }
};

TEST_F(GlTrackShaderTest, TheTerrainsLightMapDarkensTheRoadOnlyWithTheKeywordOn) {
    MaterialPtr road = RoadScene();
    // Dark over x < 0, white over x > 0.
    auto map = std::make_shared<Texture2D>(2, 1);
    map->filterMode = FilterMode::Point;
    map->wrapMode = TextureWrapMode::Clamp;
    map->SetPixel(0, 0, {0.25f, 0.25f, 0.25f, 1});
    map->SetPixel(1, 0, {1, 1, 1, 1});
    map->Apply();
    road->SetTexture("_Lightmap", map);
    road->SetVector("_LightmapBounds", {-100, 100, -100, 100});
    const int dark = kSize / 4, bright = kSize * 3 / 4, y = kSize / 3;
    runtime_->RunFrames(1);
    const Color32 darkOff = Pixel(dark, y), brightOff = Pixel(bright, y);
    ASSERT_GT(darkOff.g, 60);
    road->EnableKeyword("_USECUSTOMLIGHTMAP_ON");
    runtime_->RunFrames(1);
    const Color32 darkOn = Pixel(dark, y), brightOn = Pixel(bright, y);
    // The same pixels: a quarter as bright over the dark texel, unchanged over the white one.
    EXPECT_NEAR(darkOn.g, darkOff.g * 0.25f, 3.0f);
    EXPECT_NEAR(brightOn.g, brightOff.g, 1.0f);
    road->DisableKeyword("_USECUSTOMLIGHTMAP_ON");
    runtime_->RunFrames(1);
    EXPECT_EQ(Pixel(dark, y).g, darkOff.g);
}

TEST_F(GlTrackShaderTest, TheSunsValuesOnTheMaterialReplaceTheEnginesLight) {
    MaterialPtr road = RoadScene();
    const int x = kSize / 2, y = kSize / 3;
    runtime_->RunFrames(1);
    const Color32 engineLight = Pixel(x, y);
    EXPECT_NEAR(engineLight.r, engineLight.b, 2);  // the engine's white sun
    // A strong blue sun straight above.
    road->SetVector("Vector3_LightDirection", {0, 1, 0, 0});
    road->SetFloat("Vector1_LightIntensity", 2.0f);
    road->SetColor("Color_LightColor", {0, 0, 1, 1});
    runtime_->RunFrames(1);
    const Color32 blueSun = Pixel(x, y);
    EXPECT_GT(blueSun.b, blueSun.r + 40);
    EXPECT_LT(blueSun.r, engineLight.r);  // the engine's sun no longer adds to red
}

}  // namespace
