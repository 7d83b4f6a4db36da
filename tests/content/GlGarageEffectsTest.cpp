// The garage's and the track's effects as the game builds them, drawn offscreen and read back
// pixel by pixel: the transition lights the garage on its screens, the floor shows its baked light
// through the tiling the scene hands its material, the tool cabinet takes its tint, the crowd dims
// with distance, and a kit the player equips flashes on the garage car (its body, tyres and rims)
// with its sparkles. The pictures go to pictures/garage in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "composition/links/Links.h"
#include "content/cars/CarTemplates.h"
#include "content/effects/EffectTemplates.h"
#include "content/menus/MenuScene.h"
#include "content/tracks/SceneEffectsSetup.h"
#include "content/tracks/TrackScenes.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/math/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "hub/assets/CarParts.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Variables.h"
#include "presentation/cars/CarBodyKitCustomization.h"
#include "presentation/cars/CarBodyKitEffect.h"
#include "presentation/cars/CarInMenuSpawner.h"
#include "presentation/effects/SceneEffects.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/CarPart.h"
#include "profile/definitions/CarPartList.h"
#include "race/RaceLayers.h"
#include "support/GlOffscreen.h"
#include "support/ShippedData.h"
#include "support/TestWorld.h"
#include "ui/framework/MenuManager.h"
#include "ui/framework/events/MenuScreenEvent.h"

namespace {

using namespace Pellucor::Quarnvane;
using Engine::Color32;
using Engine::GameObject;
using Engine::Vector3;
using UI::MenuScreen;

constexpr int kWidth = 320, kHeight = 240;

template <class T>
T* InScene(Engine::Scene* scene) {
    for (GameObject* root : scene->GetRootGameObjects())
        if (T* t = root->GetComponentInChildren<T>(true)) return t;
    return nullptr;
}

float Luma(Color32 c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// The game's world on the shipped data with the OpenGL back end: only the shared context comes
// from the fixture.
class GlGarageEffectsTest : public TestSupport::GlContextTest {
protected:
    void SetUp() override {
        GlContextTest::SetUp();
        if (IsSkipped()) return;
        world = std::make_unique<TestSupport::TestWorld>(TestSupport::WorldOptions{.tag = "qv-gl-garage"});
        Game::RaceLayers::SetUp();
        Content::RegisterTrackScenes(world->runtime->scenes(), TestSupport::DataDir());
        ASSERT_TRUE(
            Content::RegisterCarTemplates(Engine::AssetStore::Current(), TestSupport::DataDir() + "/cars"));
        ASSERT_TRUE(Content::LoadEffectTemplates(TestSupport::DataDir() + "/effects/particles.json"));
        CarLinks::Install();
        Engine::RenderSystem& rs = Engine::RenderSystem::Get();
        rs.SetScreenSize(kWidth, kHeight);
        auto backend = std::make_unique<Engine::GlRenderBackend>();
        gl = backend.get();
        rs.SetBackend(std::move(backend));
        std::filesystem::create_directories(kPictures);
    }
    void TearDown() override {
        if (world) Engine::RenderSystem::Get().SetBackend(nullptr);
        world.reset();
    }

    // A camera looking from `from` at `at`, and the sun.
    Engine::Camera* View(Vector3 from, Vector3 at) {
        GameObject* eye = GameObject::Create("Camera");
        eye->tag = "MainCamera";
        eye->transform()->SetPosition(from);
        eye->transform()->LookAt(at);
        camera = eye->AddComponent<Engine::Camera>();
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0.05f, 0.05f, 0.08f, 1};
        camera->fieldOfView = 60.0f;
        GameObject* sun = GameObject::Create("Sun");
        auto* light = sun->AddComponent<Engine::Light>();
        light->type = Engine::LightType::Directional;
        sun->transform()->SetForward(Vector3{0.3f, -0.8f, 0.5f});
        Engine::RenderSettings::Get().ambientLight = {0.45f, 0.45f, 0.48f, 1};
        return camera;
    }
    void Seconds(float s) { world->runtime->RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    static void Show(MenuScreen screen) { DVAssets::MenuScreenVisibilityChannel()->RaiseEvent(screen); }

    // One frame, written as pictures/garage/<name>.png.
    std::vector<Color32> Shot(const std::string& name) {
        world->runtime->StepFrame();
        std::vector<Color32> px = gl->ReadScreen();
        for (Color32& c : px) c.a = 255;
        EXPECT_TRUE(Engine::WritePng(std::string(kPictures) + "/" + name + ".png", px, kWidth, kHeight));
        return px;
    }
    // The mean colour of the 5 x 5 pixels where a world point is drawn (a speck of dust in front
    // does not change it much).
    Color32 At(const std::vector<Color32>& px, Vector3 world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        EXPECT_TRUE(s.z > 0 && s.x >= 2 && s.y >= 2 && s.x < kWidth - 2 && s.y < kHeight - 2)
            << "off the picture: " << world.x << ", " << world.y << ", " << world.z;
        const int cx = std::clamp(static_cast<int>(s.x), 2, kWidth - 3);
        const int cy = std::clamp(static_cast<int>(s.y), 2, kHeight - 3);
        int r = 0, g = 0, b = 0;
        for (int y = cy - 2; y <= cy + 2; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x) {
                const Color32 c = px[static_cast<std::size_t>(y * kWidth + x)];
                r += c.r, g += c.g, b += c.b;
            }
        return {static_cast<std::uint8_t>(r / 25), static_cast<std::uint8_t>(g / 25),
                static_cast<std::uint8_t>(b / 25), 255};
    }
    // Mean brightness of the picture over the pixels of a mask.
    static float Mean(const std::vector<Color32>& px, const std::vector<bool>& mask) {
        float sum = 0;
        int n = 0;
        for (std::size_t i = 0; i < px.size(); ++i)
            if (mask[i]) {
                sum += Luma(px[i]);
                ++n;
            }
        return n ? sum / static_cast<float>(n) : 0.0f;
    }

    static constexpr const char* kPictures = QV_PICTURES_DIR "/garage";
    std::unique_ptr<TestSupport::TestWorld> world;
    Engine::GlRenderBackend* gl = nullptr;
    Engine::Camera* camera = nullptr;
};

TEST_F(GlGarageEffectsTest, TheTransitionLightsTheGarageTheFloorShowsItsBakedLightAndTheCabinetItsTint) {
    Engine::Scene* scene = world->runtime->scenes().LoadScene("GarageScene");
    View({0.0f, 4.0f, -10.0f}, {0.0f, 1.5f, 4.0f});
    camera->fieldOfView = 70.0f;
    world->runtime->RunFrames(2);

    // Behind the main menu the garage rests dim and cool; on the garage screen it is lit.
    Show(MenuScreen::MainMenu);
    Seconds(1.0f);
    const std::vector<Color32> menu = Shot("garage_main_menu");
    Show(MenuScreen::Garage);
    Seconds(1.0f);
    const std::vector<Color32> garage = Shot("garage");
    const Vector3 backWall{-4.0f, 4.5f, 11.7f}, sideWall{-11.7f, 4.0f, 8.0f};
    for (const Vector3& wall : {backWall, sideWall}) {
        const Color32 dim = At(menu, wall), lit = At(garage, wall);
        EXPECT_GT(Luma(lit), 1.6f * Luma(dim)) << "wall at " << wall.x << ", " << wall.z;
        EXPECT_GT(dim.b, dim.r) << "resting cool";
    }

    // The floor's baked light: a pool under the car's spot, darker towards the walls. Read through
    // the tiling, the floor takes the middle of its light map; without it every pixel would read
    // one texel.
    const Color32 nearCar = At(garage, {3.5f, 0.0f, -4.5f}), nearWall = At(garage, {9.0f, 0.0f, 9.0f});
    EXPECT_GT(Luma(nearCar), 1.6f * Luma(nearWall));

    // Each drawer takes the cabinet's colour: its strongest and weakest channels are the tint's.
    auto* tint = InScene<RandomCustomColorTint>(scene);
    ASSERT_NE(tint, nullptr);
    const Color32 drawer = At(garage, tint->transform()->position() + Vector3{0.5f, 0.0f, -0.41f});
    auto strongest = [](float r, float g, float b) { return r >= g && r >= b ? 0 : (g >= b ? 1 : 2); };
    auto weakest = [](float r, float g, float b) { return r <= g && r <= b ? 0 : (g <= b ? 1 : 2); };
    const Engine::Color t = tint->color;
    EXPECT_EQ(strongest(drawer.r, drawer.g, drawer.b), strongest(t.r, t.g, t.b))
        << int(drawer.r) << " " << int(drawer.g) << " " << int(drawer.b);
    EXPECT_EQ(weakest(drawer.r, drawer.g, drawer.b), weakest(t.r, t.g, t.b));
}

TEST_F(GlGarageEffectsTest, TheCrowdDimsWithItsDistanceIntensity) {
    View({0.0f, 3.0f, -30.0f}, {0.0f, 1.0f, 0.0f});
    GameObject* crowd = Content::AddCrowd(nullptr, Vector3::zero(), Engine::Quaternion::identity());
    ASSERT_NE(crowd, nullptr);
    world->runtime->RunFrames(5);
    const std::vector<Color32> bright = Shot("crowd_near");
    std::vector<bool> spectators(bright.size());
    for (std::size_t i = 0; i < bright.size(); ++i) spectators[i] = bright[i].r > 30;
    EXPECT_GT(std::count(spectators.begin(), spectators.end(), true), 300)
        << "30 units away: the whole crowd, bright";

    // The same crowd at the same distance, past the distance where it is dark.
    auto* control = crowd->GetComponent<CrowdParticleControl>();
    control->intensityDistanceMin = 5.0f;
    control->intensityDistanceMix = 10.0f;
    world->runtime->RunFrames(1);
    const std::vector<Color32> dark = Shot("crowd_dark");
    EXPECT_LT(Mean(dark, spectators), 0.4f * Mean(bright, spectators));
}

// The menus' garage screen and the garage scene together, as the game has them: the canvas is not
// drawn, so the car shows.
class GlBodyKitFlashTest : public GlGarageEffectsTest {
protected:
    void SetUp() override {
        GlGarageEffectsTest::SetUp();
        if (IsSkipped()) return;
        MenuLinks::Install();
        menus = Content::Menus::BuildMenuScene();
        menus.root->GetComponent<Engine::Canvas>()->SetEnabled(false);
        scene = world->runtime->scenes().LoadScene("GarageScene", Engine::LoadSceneMode::Additive);
        world->runtime->RunFrames(2);
        spawner = InScene<Cars::CarInMenuSpawner>(scene);
        ASSERT_TRUE(spawner && spawner->carObject);
        flash = spawner->carObject->GetComponent<CarBodyKitEffect>();
        ASSERT_NE(flash, nullptr);
        const Vector3 car = spawner->carObject->transform()->position();
        View(car + Vector3{3.2f, 2.2f, -5.2f}, car + Vector3{0, 0.5f, 0});
    }
    void TearDown() override {
        UI::MenuManager::hooks = {};
        GlGarageEffectsTest::TearDown();
    }

    // Pixels that read as the flash's cyan (or its sparkles) inside the screen rectangle of `box`.
    int Cyan(const std::vector<Color32>& px, const Engine::Bounds& box) const {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner = box.center + Vector3{(i & 1) ? box.extents.x : -box.extents.x,
                                                        (i & 2) ? box.extents.y : -box.extents.y,
                                                        (i & 4) ? box.extents.z : -box.extents.z};
            const Vector3 s = camera->WorldToScreenPoint(corner);
            x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
        }
        int n = 0;
        for (int y = std::max(0, static_cast<int>(y0)); y < std::min(kHeight, static_cast<int>(y1)); ++y)
            for (int x = std::max(0, static_cast<int>(x0)); x < std::min(kWidth, static_cast<int>(x1)); ++x) {
                const Color32 c = px[static_cast<std::size_t>(y * kWidth + x)];
                n += c.g > 140 && c.b > 140 && c.r < c.g - 60;
            }
        return n;
    }
    // The bounds of the renderers under the kit objects of a part.
    Engine::Bounds KitBounds(const std::vector<GameObject*>& kits, int meshIndex) const {
        Engine::Bounds b;
        bool first = true;
        GameObject* kit = kits.at(static_cast<std::size_t>(meshIndex));
        for (Engine::MeshRenderer* r : kit->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
            if (first)
                b = r->bounds();
            else
                b.Encapsulate(r->bounds());
            first = false;
        }
        return b;
    }

    Content::Menus::MenuScene menus;
    Engine::Scene* scene = nullptr;
    Cars::CarInMenuSpawner* spawner = nullptr;
    CarBodyKitEffect* flash = nullptr;
};

TEST_F(GlBodyKitFlashTest, AnEquippedBodyOrWheelKitFlashesOnTheGarageCarWithItsSparkles) {
    // The player is in the garage's lineup overview.
    Show(MenuScreen::Garage);
    world->runtime->RunFrames(2);
    auto* kits = spawner->carObject->GetComponentInChildren<Game::CarBodyKitCustomization>(true);
    ASSERT_NE(kits, nullptr);
    PlayerProfile::Lineup* lineup = DVAssets::PlayerProfile()->GetCurrentLineup();
    ASSERT_NE(lineup, nullptr);

    struct Case {
        CarPartType type;
        const char* name;
        int meshIndex;
    } cases[] = {{CarPartType::Body, "body", 4}, {CarPartType::Wheels, "wheels", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A kit of the type (a hood, a set of wheels), equipped as the garage does.
        const CarPart* part = nullptr;
        for (const auto& candidate : DVAssets::CarPartList()->GetAllPartsOfType(c.type))
            if (candidate && candidate->meshIndex == c.meshIndex) part = candidate.get();
        ASSERT_NE(part, nullptr);
        const Engine::Bounds box =
            KitBounds(c.type == CarPartType::Body ? kits->bodyKits : kits->wheelFrontLeftKits, c.meshIndex);
        const int before = Cyan(Shot(std::string("flash_") + c.name + "_before"), box);

        lineup->EquipCarPart(*part);
        ASSERT_EQ(spawner->carObject->GetComponent<CarBodyKitEffect>(), flash)
            << "the same car, dressed again";
        int most = 0;
        std::vector<Color32> brightest;
        for (int frame = 0; frame < 90; ++frame) {
            world->runtime->StepFrame();
            if (frame % 6 != 5) continue;
            std::vector<Color32> px = gl->ReadScreen();
            if (const int n = Cyan(px, box); n > most) most = n, brightest = std::move(px);
        }
        for (Color32& p : brightest) p.a = 255;
        if (!brightest.empty())
            EXPECT_TRUE(Engine::WritePng(std::string(kPictures) + "/flash_" + c.name + ".png", brightest,
                                         kWidth, kHeight));
        EXPECT_GT(most, before + 40) << "the kit lights up in cyan";
        EXPECT_FALSE(flash->activeParticles.empty()) << "and gives off sparkles";

        // Three flashes of 1.5 s, then the car is as before.
        Seconds(4.5f);
        const int after = Cyan(Shot(std::string("flash_") + c.name + "_after"), box);
        EXPECT_LE(after, before + 5);
        EXPECT_TRUE(flash->activeParticles.empty());
    }
}

}  // namespace
