// The garage scene as the game builds it: the car's turntable turns with the drag control and
// swings back, the transition animator drives the garage materials on a screen change, and the
// set-up components have done their work; a track's crowd thins out with the camera's distance.
#include <gtest/gtest.h>

#include <functional>

#include "content/tracks/TrackScenes.h"
#include "core/events/EventChannel.h"
#include "core/variables/VectorVariable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Variables.h"
#include "presentation/cars/CarInMenuSpawner.h"
#include "presentation/effects/GarageEffects.h"
#include "presentation/effects/SceneEffects.h"
#include "race/RaceLayers.h"
#include "support/ShippedData.h"
#include "support/TestWorld.h"
#include "ui/framework/events/MenuScreenEvent.h"

namespace {

using namespace Pellucor::Quarnvane;
using Engine::GameObject;
using Engine::Vector3;
using UI::MenuScreen;

template <class T>
T* InScene(Engine::Scene* scene) {
    for (GameObject* root : scene->GetRootGameObjects())
        if (T* t = root->GetComponentInChildren<T>(true)) return t;
    return nullptr;
}

class SceneEffectsSetupTest : public ::testing::Test {
protected:
    SceneEffectsSetupTest() {
        Game::RaceLayers::SetUp();
        Content::RegisterTrackScenes(world.runtime->scenes(), TestSupport::DataDir());
    }
    // The scene, loaded; `before` runs before its first frame.
    Engine::Scene* Load(const std::string& name, const std::function<void()>& before = {}) {
        Engine::Scene* scene = world.runtime->scenes().LoadScene(name);
        if (before) before();
        world.runtime->RunFrames(1);
        return scene;
    }
    void Seconds(float s) { world.runtime->RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    static void Screen(MenuScreen screen) { DVAssets::MenuScreenVisibilityChannel()->RaiseEvent(screen); }

    TestSupport::TestWorld world;
};

TEST_F(SceneEffectsSetupTest, TheGarageCarTurnsOnItsTurntableAndTheScreensDriveTheTransition) {
    Engine::Scene* scene = Load("GarageScene");
    auto* table = InScene<GarageRotationController>(scene);
    auto* spawner = InScene<Cars::CarInMenuSpawner>(scene);
    ASSERT_TRUE(table && spawner);
    ASSERT_NE(spawner->carHolder, nullptr);
    EXPECT_EQ(spawner->carHolder->parent(), table->transform()) << "the car stands on the turntable";

    // Dragging: 20 units a frame for 5 frames turn it 50 degrees; released, the main menu swings
    // it back at once.
    DVAssets::GarageRotationControl()->value = {20, 0, 1};
    world.runtime->RunFrames(5);
    EXPECT_FLOAT_EQ(table->rotation, 50.0f);
    EXPECT_NEAR(table->transform()->eulerAngles().y, 310.0f, 1e-3f);
    DVAssets::GarageRotationControl()->value = {};
    Screen(MenuScreen::MainMenu);
    Seconds(1.0f);
    EXPECT_NEAR(table->rotation, 40.0f, 0.5f);

    // The garage's floor and walls take part in the transition: in on the garage screens, out on
    // the others, over 0.6 s of unscaled time.
    auto* transition = InScene<GarageTransitionAnimation>(scene);
    ASSERT_NE(transition, nullptr);
    ASSERT_EQ(transition->materials.size(), 4u);
    auto value = [&] { return transition->materials.front()->GetFloat("_Transition"); };
    auto* floorRenderer = transition->gameObjects.front()->GetComponent<Engine::MeshRenderer>();
    EXPECT_EQ(floorRenderer->sharedMaterial(), transition->materials.front()) << "each its own copy";
    struct Step {
        MenuScreen screen;
        float after, low, high;
    } steps[] = {{MenuScreen::TrackInfo, 0.3f, 0.3f, 0.7f},
                 {MenuScreen::TrackInfo, 0.5f, 1.0f, 1.0f},
                 {MenuScreen::Store, 0.3f, 0.3f, 0.7f},
                 {MenuScreen::Store, 0.5f, 0.0f, 0.0f},
                 {MenuScreen::Garage, 1.0f, 1.0f, 1.0f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.screen));
        Screen(s.screen);
        Seconds(s.after);
        EXPECT_GE(value(), s.low);
        EXPECT_LE(value(), s.high);
        for (const Engine::MaterialPtr& m : transition->materials)
            EXPECT_EQ(m->GetFloat("_Transition"), value());
    }

    // The set-up components: light-map tiling on the floor's material, a tint on every drawer of
    // the cabinet, the poster's chosen variant, and the dust playing since the garage showed.
    auto* tiling = InScene<LightmapTilingAdjustment>(scene);
    ASSERT_TRUE(tiling && tiling->material);
    EXPECT_EQ(tiling->material->GetVector("_LightMapTiling"), Engine::Vector4(0.5f, 0.5f, 0, 0));
    EXPECT_EQ(tiling->material->GetVector("_LightMapOffset"), Engine::Vector4(0.25f, 0.25f, 0, 0));
    auto* tint = InScene<RandomCustomColorTint>(scene);
    ASSERT_NE(tint, nullptr);
    ASSERT_EQ(tint->renderer.size(), 3u);
    for (Engine::MeshRenderer* r : tint->renderer)
        EXPECT_EQ(r->sharedMaterial()->GetColor("Color_CustomColorTint"), tint->color);
    auto* poster = InScene<TextureVariation>(scene);
    ASSERT_TRUE(poster && poster->lsMaterials.size() == 1u);
    EXPECT_EQ(poster->lsMaterials[0]->mainTexture(), poster->variations.at(1));
    auto* dust = InScene<PlayParticleWhenShown>(scene);
    ASSERT_TRUE(dust && dust->particle);
    EXPECT_TRUE(dust->particle->isPlaying());
}

TEST_F(SceneEffectsSetupTest, ATracksCrowdIsBrightNearSimpleFartherAndGoneFarAway) {
    GameObject* cameraObject = nullptr;
    Engine::Scene* scene = Load("Zone1_NewZealand_01", [&] {
        cameraObject = GameObject::Create("MainCamera");
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<Engine::Camera>();
    });
    auto* crowd = InScene<CrowdParticleControl>(scene);
    ASSERT_NE(crowd, nullptr);
    const Vector3 at = crowd->transform()->position();
    struct Case {
        float distance;
        int particles;
        float intensity;
        bool simple;
    } cases[] = {
        {30, 30, 1.0f, false}, {60, 30, 15.0f / 35.0f, true}, {120, 0, 0.0f, true}, {20, 30, 1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        cameraObject->transform()->SetPosition(at + Vector3{0, 0, c.distance});
        world.runtime->RunFrames(20);
        EXPECT_EQ(crowd->particles->particleCount(), c.particles);
        EXPECT_NEAR(crowd->particleMaterial->GetFloat("Vector1_CrowdIntensity"), c.intensity, 1e-4f);
        EXPECT_EQ(crowd->particleRenderer->meshes(), c.simple ? crowd->LOD1Meshes : crowd->LOD0Meshes);
    }
}

}  // namespace
