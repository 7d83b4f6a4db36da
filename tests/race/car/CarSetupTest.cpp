// A car's set-up for a race: templates of every model, definitions, upgrades, names, steering ramp.
#include <map>

#include "CarWorld.h"
#include "content/cars/CarTemplateData.h"
#include "engine/physics/MeshCollider.h"
#include "hub/assets/Cars.h"
#include "profile/AttributeCaps.h"
#include "profile/definitions/CarDefinitionList.h"
#include "race/car/CarColliderMeshes.h"

namespace CarTests {

// Each test gets its own world with a 0.02 s step, so Steps(0.5f) runs 25 frames. The CarWorld
// constructor also registers the templates and creates the hub before any test body looks up
// definitions or creates cars.
class CarSetupTest : public ::testing::Test {
protected:
    void SetUp() override { world = std::make_unique<CarWorld>(0.02f); }
    void TearDown() override { world.reset(); }
    std::unique_ptr<CarWorld> world;
};

TEST_F(CarSetupTest, EveryCarOfTheListHasATemplateOfEachKindWithItsColliderMesh) {
    const CarDefinitionList* list = DVAssets::CarDefinitionList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->carDefinitions.size(), 6u);
    float x = -60.0f;
    for (const CarDefinition& definition : list->carDefinitions) {
        const Content::CarTemplateData* data = Content::FindCarTemplate(definition.name);
        ASSERT_NE(data, nullptr) << Engine::EnumName(definition.name);
        EXPECT_EQ(data->colliderMesh, definition.colliderMesh);
        EXPECT_EQ(data->physicsSettings.get(), definition.physicsSettings.get());
        EXPECT_NE(Game::CarColliderMeshes::Find(definition.colliderMesh), nullptr);
        for (Content::CarTemplateKind kind :
             {Content::CarTemplateKind::Bare, Content::CarTemplateKind::LocalPlayer,
              Content::CarTemplateKind::RemotePlayer}) {
            Game::CarController* car = Content::CreateCar(definition.name, kind);
            ASSERT_NE(car, nullptr);
            // The cars of earlier passes stay in the world, so each one gets its own place 6 m
            // further along x: six models in three kinds stand from -54 to 48.
            car->startPosition = {x += 6.0f, 5.0f, 0.0f};
            car->ResetCar();
            for (Engine::WheelCollider* wheel : car->wheels) EXPECT_NE(wheel, nullptr);
            EXPECT_EQ(car->gameObject()->layer(), Game::RaceLayers::Chassis);
            // Upgrades write to the car's settings, so sharing the definition's object would let
            // one car change the values of every other car of that model.
            EXPECT_NE(car->runtimeCarPhysicsSettings, definition.physicsSettings.get())
                << "a copy of its own";
            EXPECT_FLOAT_EQ(car->runtimeCarPhysicsSettings->TopSpeed.current,
                            definition.physicsSettings->TopSpeed.min);
            car->SetCarDefinition(&definition);
            EXPECT_EQ(car->GetCarDefinition(), &definition);
            EXPECT_EQ(car->chassisCollider->sharedMesh(),
                      Game::CarColliderMeshes::Find(definition.colliderMesh));
        }
    }
    // Runs all 18 cars together, with no ground beneath them.
    world->Steps(0.5f);
}

TEST_F(CarSetupTest, UpgradesRaiseTheRangesAndReachTheBodyAndWheels) {
    const CarDefinition* definition = DVAssets::CarDefinitionList()->GetCarDefinition(CarName::Falcon);
    Game::CarController* car = Content::CreateCar(CarName::Falcon, Content::CarTemplateKind::Bare);
    // A reference to the car's live settings, so later reads through it see each upgrade; the base
    // values below are copied out as floats to survive the second call.
    RuntimeCarPhysicsSettings& s = *car->runtimeCarPhysicsSettings;
    // An empty map is the baseline without upgrades, which leaves top speed at the minimum of its
    // range.
    car->ApplyCarUpgrades(std::map<CarAttributeType, int>{}, definition);
    const float baseTop = s.TopSpeed.current;
    const float baseSpring = s.SuspensionSpring.current;
    EXPECT_FLOAT_EQ(baseTop, definition->physicsSettings->TopSpeed.min);

    // The level cap must land exactly on the range's maximum. Acceleration is missing from the map
    // and so has to stay at its minimum.
    const int cap = AttributeCaps::GetAttributeLevelCap(CarAttributeType::TopSpeed, definition);
    car->ApplyCarUpgrades({{CarAttributeType::TopSpeed, cap}, {CarAttributeType::Suspension, 5}}, definition);
    EXPECT_FLOAT_EQ(s.TopSpeed.current, definition->physicsSettings->TopSpeed.max);
    EXPECT_NE(s.SuspensionSpring.current, baseSpring);
    // The wheels and the body hold their own spring and mass values, so changing the settings is
    // not enough; the upgrade has to pass them on.
    EXPECT_FLOAT_EQ(car->wheels[0]->suspensionSpring.spring, s.SuspensionSpring.current);
    EXPECT_FLOAT_EQ(car->rigidbody->mass(), s.Weight);
    EXPECT_FLOAT_EQ(s.Acceleration.current, definition->physicsSettings->Acceleration.min) << "not upgraded";

    // A change announced by the settings reaches the body too.
    s.Weight = 2000.0f;
    // The mass is checked with no physics step in between, so the listener has to apply the new
    // weight during this call.
    s.RaiseValuesChanged();
    EXPECT_FLOAT_EQ(car->rigidbody->mass(), 2000.0f);
}

TEST_F(CarSetupTest, TheProfileNamesTheCar) {
    Game::CarController* car = Content::CreateCar(CarName::Delta, Content::CarTemplateKind::Bare);
    car->SetProfile({"Mika", AvatarId::Invalid, true});
    EXPECT_EQ(car->gameObject()->name, "(Player) Mika");
    // A second profile replaces the whole name, prefix included, instead of adding to the first.
    // The last field picks the prefix: true for Player, false for Bot.
    car->SetProfile({"Rix", AvatarId::Invalid, false});
    EXPECT_EQ(car->gameObject()->name, "(Bot) Rix");
}

TEST_F(CarSetupTest, ButtonSteeringRampsToFullLockAndResetsOnRelease) {
    // The ground has to exist before SpawnCar, which lets the car settle on it for a second.
    world->MakeGround();
    Game::CarController* car = world->SpawnCar(CarName::Falcon);
    car->SetCarEnabled();
    // The input of 0.3 still ends at full lock. After 3 frames (0.06 s) an even ramp over 0.15 s
    // would stand at 0.4, inside the bounds below; after 8 frames (0.16 s) it is complete.
    car->UpdateSteering(0.3f);
    world->Steps(0.06f);
    EXPECT_GT(car->currentSteering, 0.0f);
    EXPECT_LT(car->currentSteering, 0.6f);
    world->Steps(0.1f);
    EXPECT_FLOAT_EQ(car->currentSteering, 1.0f) << "button controls steer at full lock after 0.15 s";
    car->UpdateSteering(0.0f);
    // One frame is enough to return to zero, so releasing does not ramp down.
    world->Steps(0.02f);
    EXPECT_FLOAT_EQ(car->currentSteering, 0.0f);
    // Input outside -1 to 1 is clamped when it is stored. One frame later an even ramp would be
    // near -0.13, whereas a ramp that kept its elapsed time would already be at full lock.
    car->UpdateSteering(-5.0f);
    EXPECT_FLOAT_EQ(car->steeringTarget, -1.0f);
    world->Steps(0.02f);
    EXPECT_LT(car->currentSteering, 0.0f);
    EXPECT_GT(car->currentSteering, -0.5f) << "the ramp started over";
}

TEST_F(CarSetupTest, DisablingFreezesTheCarAndEnablingDrivesIt) {
    world->MakeGround();
    Game::CarController* car = world->SpawnCar(CarName::Falcon);
    car->SetCarDisabled();
    // A kinematic body is not moved by forces or gravity, which is why the car holds its place
    // through the next half second.
    EXPECT_TRUE(car->rigidbody->isKinematic());
    EXPECT_EQ(car->acceleration, 0.0f);
    world->Steps(0.5f);
    EXPECT_NEAR(car->transform()->position().z, 0.0f, 0.05f);
    car->SetCarEnabled();
    EXPECT_FALSE(car->rigidbody->isKinematic());
    EXPECT_EQ(car->acceleration, 1.0f);
    // No throttle input is given: enabling alone sets the acceleration to 1, and the car faces +z,
    // so progress shows in z.
    world->Steps(0.5f);
    EXPECT_GT(car->transform()->position().z, 0.5f);
}

}  // namespace CarTests
