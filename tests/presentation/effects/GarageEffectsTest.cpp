// The garage turntable, the crowd's distance rules and the texture variants.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "presentation/effects/GarageEffects.h"
#include "presentation/effects/SceneEffects.h"
#include "support/TestWorld.h"

namespace EffectsTests {
namespace {

using Pellucor::Quarnvane::UI::MenuScreen;

// Sets public fields, calls a method directly and compares the resulting number or texture,
// without running a frame. The turntable test is one continuous sequence, so each step starts from
// the rotation and timer the previous one left. The texture test needs a scene object, because its
// materials are ready only after activation.
class GarageEffectsTest : public ::testing::Test {
protected:
    GarageEffectsTest()
        : world({.tag = "qv-garage", .data = TestSupport::WorldOptions::Data::Empty, .hub = false}) {}
    TestSupport::TestWorld world;
};

TEST_F(GarageEffectsTest, TheTurntableTurnsWithTheDragHoldsThenSwingsBackTheShorterWay) {
    auto* table = Engine::GameObject::Create("Turntable")->AddComponent<GarageRotationController>();
    // Ten ticks of 10 make 100 units, and half a degree for each gives 50; the 3 adds nothing.
    table->controlValue = {10, 3, 1};
    for (int i = 0; i < 10; ++i) table->Tick(0.1f);  // 100 units of drag
    EXPECT_FLOAT_EQ(table->rotation, 50.0f);
    EXPECT_NEAR(table->transform()->eulerAngles().y, 310.0f, 1e-3f) << "a turn of -rotation about up";

    table->controlValue = {};
    for (int i = 0; i < 14; ++i) table->Tick(0.1f);
    EXPECT_FLOAT_EQ(table->rotation, 50.0f) << "holds for 1.5 s";
    for (int i = 0; i < 11; ++i) table->Tick(0.1f);
    // 2.5 s after the release, 1 s lies beyond the wait, so 50 falls to about 40. The tolerance
    // covers one 1-degree step, since summed 0.1 s ticks may end the wait a tick off.
    EXPECT_NEAR(table->rotation, 40.0f, 1.01f) << "then 10 degrees per second";
    for (int i = 0; i < 50; ++i) table->Tick(0.1f);
    EXPECT_EQ(table->rotation, 0.0f) << "and stops at the front";

    // 200 wraps to 200 - 360 = -160, and this tick does not yet move towards zero.
    table->rotation = 200.0f;
    table->returnToStartTimer = 0.0f;
    table->Tick(0.1f);
    EXPECT_FLOAT_EQ(table->rotation, -160.0f);

    table->controlValue = {0, 0, 1};
    table->OnMenuScreenVisible(MenuScreen::MainMenu);
    EXPECT_EQ(table->controlValue.z, 0.0f);
    table->Tick(0.1f);
    EXPECT_NEAR(table->rotation, -159.0f, 1e-3f) << "the main menu skips the wait";
}

TEST_F(GarageEffectsTest, TheCrowdIsBrightNearDarkFarAndItsIntensityIsClamped) {
    CrowdParticleControl crowd;
    struct Case {
        float distance, intensity;
    } cases[] = {{10, 1}, {40, 1}, {57.5f, 0.5f}, {75, 0}, {150, 0}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(crowd.Intensity(c.distance), c.intensity) << c.distance;
    // Equal bounds leave a ramp of zero width, where a plain division would be by zero; even
    // distance 10 must then give 0.
    crowd.intensityDistanceMin = crowd.intensityDistanceMix = 50;
    EXPECT_EQ(crowd.Intensity(10), 0.0f);
}

TEST_F(GarageEffectsTest, ATextureVariantWrapsAndANegativeIndexPicksTheFirst) {
    auto base = std::make_shared<Engine::Texture2D>(2, 2);
    std::vector<Engine::TexturePtr> variants = {std::make_shared<Engine::Texture2D>(2, 2),
                                                std::make_shared<Engine::Texture2D>(2, 2),
                                                std::make_shared<Engine::Texture2D>(2, 2)};
    Engine::GameObject* object = Engine::GameObject::CreateInactive("Sign");
    auto material = std::make_shared<Engine::Material>("Standard");
    material->SetMainTexture(base);
    object->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
    auto* variation = object->AddComponent<TextureVariation>();
    variation->baseTexture = base;
    variation->variations = variants;
    object->SetActive(true);
    ASSERT_EQ(variation->lsMaterials.size(), 1u);
    // With three variants 5 % 3 is 2 and 3 % 3 is 0, but -4 % 3 is -1 in C++, outside the list, so
    // negatives need their own rule.
    for (auto [index, expected] : {std::pair{-4, 0}, {1, 1}, {5, 2}, {3, 0}}) {
        variation->ApplyVariation(index);
        EXPECT_EQ(variation->lsMaterials[0]->mainTexture(), variants[static_cast<std::size_t>(expected)])
            << index;
    }
    EXPECT_EQ(material->mainTexture(), base) << "the shared material is left alone";
}

}  // namespace
}  // namespace EffectsTests
