// The model's level-of-detail modes, and how its body leans and its wheels turn and spin.
#include <gtest/gtest.h>

#include <cmath>

#include "CarModelWorld.h"
#include "engine/core/Transform.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Renderer.h"
#include "presentation/cars/CarLodController.h"
#include "presentation/cars/CarVisuals.h"
#include "race/car/CarController.h"

namespace CarPresentationTests {
namespace {

using Mode = CarLodController::Mode;

class CarLodAndMotionTest : public CarModelWorld {};

struct LodState {
    bool groupEnabled;
    int forcedLevel;
    std::size_t levels;
    bool detailActive;   // the objects of the garage level
    bool raceRenderers;  // the race level's renderers enabled
};

LodState Read(Engine::GameObject* model) {
    auto* group = model->GetComponent<Engine::LODGroup>();
    auto* lod = model->GetComponent<CarLodController>();
    const Engine::LOD& detail = lod->lodGroupSettings.at(0).defaultLods.at(0);
    const Engine::LOD& race = lod->lodGroupSettings.at(0).defaultLods.at(1);
    bool detailActive = true, raceEnabled = true;
    for (const auto& r : detail.renderers) detailActive = detailActive && r->gameObject()->activeSelf();
    for (const auto& r : race.renderers) raceEnabled = raceEnabled && r->enabled();
    return {group->enabled(), group->forcedLevel, group->lods.size(), detailActive, raceEnabled};
}

TEST_F(CarLodAndMotionTest, TheModesSwitchEveryLevelOfDetailGroup) {
    Engine::GameObject* model = Model("Illusion");
    auto* lod = model->GetComponent<CarLodController>();
    ASSERT_EQ(lod->lodGroupSettings.size(), 1u);
    ASSERT_EQ(lod->lodGroupSettings[0].defaultLods.size(), 3u);
    struct Case {
        Mode mode;
        LodState expected;
    };
    // Racing after Culled brings the renderers back; Garage after Racing shows the detail again.
    for (const Case& c :
         {Case{Mode::Garage, {true, 0, 3, true, true}}, Case{Mode::Racing, {true, -1, 2, false, true}},
          Case{Mode::Culled, {false, -1, 2, false, false}}, Case{Mode::Racing, {true, -1, 2, false, true}},
          Case{Mode::Garage, {true, 0, 3, true, true}}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        model->GetComponent<Game::CarVisuals>()->SetLodMode(c.mode);
        const LodState s = Read(model);
        EXPECT_EQ(s.groupEnabled, c.expected.groupEnabled);
        EXPECT_EQ(s.forcedLevel, c.expected.forcedLevel);
        EXPECT_EQ(s.levels, c.expected.levels);
        EXPECT_EQ(s.detailActive, c.expected.detailActive);
        EXPECT_EQ(s.raceRenderers, c.expected.raceRenderers);
    }
}

// A real car with its model; its steering and ground contact are set by hand between the steps.
class CarMotion : public CarLodAndMotionTest {
protected:
    void SetUp() override {
        car = Content::CreateCar(CarName::Falcon, Content::CarTemplateKind::Bare);
        ASSERT_NE(car, nullptr);
        visuals = car->gameObject()->GetComponentInChildren<Game::CarVisuals>();
        ASSERT_NE(visuals, nullptr);
        ASSERT_EQ(visuals->wheels.size(), 4u);
        car->isGrounded = true;
    }
    float Roll() const {
        float z = visuals->transform()->localEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
    Game::CarController* car = nullptr;
    Game::CarVisuals* visuals = nullptr;
};

TEST_F(CarMotion, FullSteeringLeansTheBodyEightDegreesInHalfASecond) {
    car->currentSteering = 1.0f;
    for (int i = 0; i < 26; ++i) visuals->Step(0.02f);
    EXPECT_NEAR(Roll(), 7.8f, 0.05f);
    for (int i = 0; i < 10; ++i) visuals->Step(0.02f);
    EXPECT_NEAR(Roll(), 8.0f, 0.01f);
    // Rolled over by the physics: no lean; a negative roll is kept, a positive one dropped.
    struct Case {
        float physicsRoll, desired;
    };
    for (const Case& c : {Case{-10.0f, -10.0f}, Case{10.0f, 0.0f}}) {
        car->transform()->SetLocalEulerAngles({0, 0, c.physicsRoll});
        visuals->Step(0.02f);
        EXPECT_NEAR(visuals->desiredLocalRotation.z, c.desired, 1e-3f);
    }
}

TEST_F(CarMotion, WheelsSpinAFifthOfTheirRollAndSwingAcrossInSixTenths) {
    Game::CarVisuals::WheelVisuals& front = visuals->wheels[0];
    // Travel of one circumference since the last frame.
    front.prevPosition = front.position() - Engine::Vector3{0, 0, front.circumference()};
    front.collider = nullptr;  // keep the wheel where it is
    visuals->Step(0.0f);
    EXPECT_NEAR(front.spinValue, 72.0f, 0.01f);

    car->currentSteering = 1.0f;
    for (int i = 0; i < 40; ++i) visuals->Step(0.01f);
    EXPECT_NEAR(front.turnValue, 60.0f, 1e-3f);
    EXPECT_FLOAT_EQ(visuals->wheels[2].turnValue, 0.0f);  // the rear wheels never steer
    car->currentSteering = -1.0f;
    for (int i = 0; i < 59; ++i) visuals->Step(0.01f);
    EXPECT_GT(front.turnValue, -60.0f);
    visuals->Step(0.01f);
    EXPECT_NEAR(front.turnValue, -60.0f, 1e-3f);
}

TEST_F(CarMotion, TheWheelModelsSitAtTheirCollidersWithinTheirLimits) {
    for (int i = 0; i < 50; ++i) world.runtime->StepFrame(0.02f);
    for (const Game::CarVisuals::WheelVisuals& w : visuals->wheels) {
        ASSERT_NE(w.collider, nullptr);
        const Engine::Vector3 local = w.transform()->localPosition();
        EXPECT_FLOAT_EQ(local.x, w.localPosition.x);
        EXPECT_FLOAT_EQ(local.z, w.localPosition.z);
        EXPECT_GE(local.y, w.lowerLimit - 1e-4f);
        EXPECT_LE(local.y, w.heightLimit + 1e-4f);
    }
}

}  // namespace
}  // namespace CarPresentationTests
