// A picture of the shipped dust, sparks and boost flames drawn offscreen, written to the build
// folder (pictures/car_effects.png) and checked for each effect's colours in its third.
#include <filesystem>

#include "content/effects/EffectTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "support/GlOffscreen.h"
#include "support/ShippedData.h"

namespace EffectsTests {
namespace {

using namespace Pellucor::Quarnvane;
using Engine::Vector3;

class GlEffectsPictureTest : public TestSupport::GlOffscreenTest {
protected:
    GlEffectsPictureTest() : GlOffscreenTest(480, 270) {}
};

TEST_F(GlEffectsPictureTest, DustSparksAndBoostFlamesShowInTheirColours) {
    ASSERT_TRUE(Content::LoadEffectTemplates(TestSupport::DataDir() + "/effects/particles.json"));
    Engine::GameObject* eye = Engine::GameObject::Create("Camera");
    eye->transform()->SetPosition({0, 1.5f, -7});
    eye->transform()->LookAt({0, 1, 0});
    auto* camera = eye->AddComponent<Engine::Camera>();
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.08f, 0.1f, 0.16f, 1};

    auto place = [](const char* name, Vector3 at, Vector3 direction) {
        ParticleTemplatePtr t = Content::EffectTemplate(name);
        EXPECT_NE(t, nullptr) << name;
        Engine::ParticleSystem* system = t ? t->Instantiate(nullptr) : nullptr;
        if (system)
            system->transform()->SetPositionAndRotation(at, Engine::Quaternion::LookRotation(direction));
        return system;
    };
    Engine::ParticleSystem* dust = place("dust", {-3.2f, 0.3f, 0}, {0, 1, 0.3f});
    Engine::ParticleSystem* sparks = place("sparks_heavy", {0, 1, 0}, {0, 1, -0.2f});
    Engine::ParticleSystem* flames = place("boost_flames", {2.2f, 1, 0}, {1, 0.1f, 0});
    ASSERT_TRUE(dust && sparks && flames);
    dust->Play();
    flames->Play();
    runtime_->RunFrames(80);
    sparks->Play();
    runtime_->RunFrames(6);
    const std::vector<Engine::Color32> px = Frame();

    const std::filesystem::path dir = std::filesystem::path(QV_PICTURES_DIR);
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(Engine::WritePng((dir / "car_effects.png").string(), px, width_, height_));

    // Per third of the picture: pixels that are clearly dust (brownish), sparks (pale yellow) or
    // flames (orange).
    int dustPixels = 0, sparkPixels = 0, flamePixels = 0;
    ForEach(px, [&](int x, int, Engine::Color32 c) {
        const int third = x * 3 / width_;
        const bool lit = c.r > 60;
        if (third == 0 && lit && c.r > c.b + 20 && c.g > c.b) ++dustPixels;
        if (third == 1 && c.r > 200 && c.g > 150) ++sparkPixels;
        if (third == 2 && c.r > 200 && c.g > 80 && c.b < 120) ++flamePixels;
    });
    EXPECT_GT(dustPixels, 200);
    EXPECT_GT(sparkPixels, 20);
    EXPECT_GT(flamePixels, 50);
}

// The car's spawner builds its effects while the car sleeps: every one must still draw with its
// material once the car wakes (not with the magenta placeholder).
TEST_F(GlEffectsPictureTest, AnEffectMadeUnderASleepingObjectKeepsItsMaterial) {
    ASSERT_TRUE(Content::LoadEffectTemplates(TestSupport::DataDir() + "/effects/particles.json"));
    Engine::GameObject* car = Engine::GameObject::CreateInactive("SleepingCar");
    for (const char* name : {"dust", "gravel", "boost_flames", "sparks"}) {
        ParticleTemplatePtr t = Content::EffectTemplate(name);
        ASSERT_NE(t, nullptr) << name;
        Engine::ParticleSystem* system = t->Instantiate(car->transform());
        ASSERT_NE(system, nullptr) << name;
        car->SetActive(true);
        ASSERT_NE(system->renderer(), nullptr) << name;
        EXPECT_NE(system->renderer()->sharedMaterial(), nullptr) << name;
        car->SetActive(false);
    }
}

}  // namespace
}  // namespace EffectsTests
