// The spawn reveal's and the body-kit flash's values over time.
#include <gtest/gtest.h>

#include "CarModelWorld.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Renderer.h"
#include "presentation/cars/CarBodyKitEffect.h"
#include "presentation/cars/CarSpawnEffect.h"
#include "profile/definitions/CarPart.h"

namespace CarPresentationTests {
namespace {

using Section = UI::GarageMenu::GarageSection;

class CarRevealTest : public CarModelWorld {};

bool RaceLevelShown(Engine::GameObject* model) {
    bool shown = true;
    for (const auto& r : model->GetComponent<Engine::LODGroup>()->lods.at(1).renderers)
        if (r->gameObject()->activeInHierarchy()) shown = shown && r->enabled();
    return shown;
}

TEST_F(CarRevealTest, TheRevealHidesTheCarUntilItsDelayPlusOneAndAHalfSeconds) {
    Engine::GameObject* model = Model("Capri");
    auto* reveal = model->GetComponent<CarSpawnEffect>();
    reveal->Activate(0.5f);
    ASSERT_NE(reveal->container, nullptr);
    EXPECT_GT(reveal->container->childCount(), 0);
    ASSERT_EQ(reveal->materialList.size(), 1u);
    const Engine::MaterialPtr m = reveal->materialList[0];
    EXPECT_EQ(m->renderQueue(), 3000);
    EXPECT_FALSE(RaceLevelShown(model));

    // Frames of 0.05 s: the timeline of the line's values.
    struct Sample {
        float t, offset, width, alpha;
        bool shown;
    };
    const Sample samples[] = {
        {0.25f, 0.25f, 0.5f, 0.0f, false},   // scanning up at 3 per second
        {0.45f, 0.85f, 0.5f, 0.0f, false},   // just before the delay ends
        {1.0f, 1.25f, 0.875f, 0.2f, false},  // half a second into the reveal: at the top, widening
        {2.05f, 1.25f, 1.975f, 0.6f, true},  // past delay + 1.5: the car is back
        {4.0f, 3.0f, 1.0f, 0.03f, true},     // the line moves off and fades
    };
    float t = 0.0f;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.t);
        while (t < s.t - 1e-4f) {
            reveal->Step(0.05f);
            t += 0.05f;
        }
        EXPECT_NEAR(reveal->lineOffset, s.offset, 0.06f);
        EXPECT_NEAR(reveal->lineWidth, s.width, 0.02f);
        EXPECT_NEAR(reveal->lineAlphaBoost, s.alpha, 0.02f);
        EXPECT_EQ(RaceLevelShown(model), s.shown);
        EXPECT_NEAR(m->GetFloat("_FadeValue"), 2.0f - reveal->lineOffset, 1e-4f);
        EXPECT_TRUE(reveal->effectIsActive);
    }
    // A second activation while it runs only warns.
    reveal->Activate(3.0f);
    EXPECT_EQ(world.log.CountContaining("can't activate effect while already active"), 1);
    EXPECT_FLOAT_EQ(reveal->revealDelay, 0.5f);
    while (t < 4.95f - 1e-4f) {
        reveal->Step(0.05f);
        t += 0.05f;
    }
    EXPECT_TRUE(reveal->effectIsActive);
    // Delay + 4.5 s: over (the step onto 5.0 itself may land either side of it).
    reveal->Step(0.05f);
    reveal->Step(0.05f);
    EXPECT_FALSE(reveal->effectIsActive);
    EXPECT_EQ(reveal->container, nullptr);
    EXPECT_FLOAT_EQ(reveal->lineOffset, -0.5f);
    EXPECT_TRUE(RaceLevelShown(model));
}

TEST_F(CarRevealTest, NewWheelsFlashThreeTimesOnceTheGarageIsBackInItsNormalView) {
    Engine::GameObject* model = Model("Falcon");
    auto* flash = model->AddComponent<CarBodyKitEffect>();
    ASSERT_EQ(flash->wheelFrontLeftKits.size(), 9u);
    flash->OnGarageScreenChange(Section::CarPartSelection);
    flash->OnPartEquipped(CarBodyKitEffect::PartRef{CarPartType::Wheels, 3});
    for (int i = 0; i < 20; ++i) flash->Step(0.125f);
    EXPECT_FLOAT_EQ(flash->flashAmount, 0.0f);
    EXPECT_FALSE(flash->materialsSet);

    // Eighths of a second add up exactly, so the period's end falls on a known frame.
    flash->OnGarageScreenChange(Section::Normal);
    flash->Step(0.125f);
    EXPECT_TRUE(flash->materialsSet);
    // Four wheels, each with a tyre and a rim at two levels.
    EXPECT_EQ(flash->bodyKitMaterials.size(), 16u);
    EXPECT_FLOAT_EQ(flash->flashAmount, 1.0f);
    EXPECT_NEAR(flash->bodyKitMaterials[0]->GetFloat("_FlashEffect"), 0.125f / 1.5f, 1e-5f);
    int frames = 1;
    while (flash->partEquipped && frames < 1000) {
        flash->Step(0.125f);
        ++frames;
    }
    // A flash runs its time up past 1.5 s (13 frames) and restarts on the next: three of them,
    // then the frame that ends the showing.
    EXPECT_EQ(frames, 43);
    EXPECT_TRUE(flash->activeParts.empty());
    flash->Step(0.125f);
    EXPECT_FLOAT_EQ(flash->flashAmount, 0.0f);
    EXPECT_FLOAT_EQ(flash->bodyKitMaterials[0]->GetFloat("_FlashAmount"), 0.0f);
}

TEST_F(CarRevealTest, AGlassPartFlashesNothing) {
    auto* flash = Model("Delta")->AddComponent<CarBodyKitEffect>();
    flash->OnGarageScreenChange(Section::Normal);
    flash->OnPartEquipped(CarBodyKitEffect::PartRef{CarPartType::Glass, 2});
    flash->Step(0.1f);
    EXPECT_TRUE(flash->materialsSet);
    EXPECT_TRUE(flash->bodyKitMaterials.empty());
    EXPECT_FLOAT_EQ(flash->flashAmount, 1.0f);
}

}  // namespace
}  // namespace CarPresentationTests
