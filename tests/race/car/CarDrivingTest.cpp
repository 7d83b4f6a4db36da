// Driving on real physics: top speed on and off the road, steering, partial ground contact.
#include "CarWorld.h"

namespace CarTests {

// The test sets neither throttle nor steering after enabling the car, so eight seconds on the
// default asphalt ground must be enough to settle at top speed.
TEST_P(CarPhysicsTest, ReachesTopSpeedOnAsphaltAndLessOffTheRoad) {
    world->MakeGround();
    Game::CarController* car = world->SpawnCar(CarName::Falcon);
    ASSERT_NE(car, nullptr);
    // Top speed comes from the car's own runtime settings, so the bounds below follow the data: a
    // top of 50 would accept 47.5 to 51.
    const float top = car->runtimeCarPhysicsSettings->TopSpeed.current;
    car->SetCarEnabled();
    world->Steps(8.0f);
    EXPECT_TRUE(car->isGrounded);
    EXPECT_TRUE(car->isOnTrack);
    EXPECT_EQ(car->currentSurfaceType, Game::SurfaceType::Asphalt);
    EXPECT_GT(CarWorld::ForwardSpeed(*car), 0.95f * top);
    EXPECT_LT(CarWorld::ForwardSpeed(*car), 1.02f * top);
    EXPECT_NEAR(car->speedFactor, 1.0f, 0.05f);
    EXPECT_LT(std::fabs(car->transform()->position().x), 1.0f) << "drives straight";
}

TEST_P(CarPhysicsTest, OffTheRoadTheCarIsSlower) {
    world->MakeGround(Game::RaceLayers::Terrain, world->grass);
    Game::CarController* car = world->SpawnCar(CarName::Falcon);
    const float top = car->runtimeCarPhysicsSettings->TopSpeed.current;
    car->SetCarEnabled();
    world->Steps(8.0f);
    EXPECT_FALSE(car->isOnTrack);
    EXPECT_EQ(car->currentSurfaceType, Game::SurfaceType::Offroad);
    const float speed = CarWorld::ForwardSpeed(*car);
    EXPECT_LT(speed, 0.93f * top);
    // The slow-down has a floor as well as a ceiling: the car must lose at least 7% of its top
    // speed but stay above the fraction its settings name as the off-track minimum.
    EXPECT_GT(speed, car->runtimeCarPhysicsSettings->offTrackPenaltyMinSpeedFactor * top);
}

TEST_P(CarPhysicsTest, SteeringHeldTurnsAndReleasedStraightens) {
    world->MakeGround();
    Game::CarController* car = world->SpawnCar(CarName::Falcon);
    car->SetCarEnabled();
    world->Steps(2.0f);
    // Headings are compared as differences from a reading taken after two seconds of driving, so
    // the start direction does not matter.
    const float before = CarWorld::Heading(*car);
    car->UpdateSteering(1.0f);
    world->Steps(1.0f);
    const float turned = CarWorld::HeadingChange(before, CarWorld::Heading(*car));
    EXPECT_GT(turned, 30.0f) << "positive steering turns right (towards +x)";
    car->UpdateSteering(0.0f);
    world->Steps(1.5f);
    // This reading is taken 1.5 s after the release, leaving time for the turn to die out. It is
    // also the base for the left turn at the end of the test.
    const float settled = CarWorld::Heading(*car);
    world->Steps(1.0f);
    EXPECT_NEAR(CarWorld::HeadingChange(settled, CarWorld::Heading(*car)), 0.0f, 3.0f)
        << "no yaw left once straightened";
    // Projecting on the world's up axis keeps only the rotation about the vertical, so body roll
    // or pitch cannot fail the check.
    EXPECT_LT(std::fabs(Engine::Vector3::Dot(car->rigidbody->angularVelocity(), Engine::Vector3::up())),
              0.1f);
    EXPECT_GT(CarWorld::ForwardSpeed(*car), 10.0f);

    car->UpdateSteering(-1.0f);
    world->Steps(1.0f);
    EXPECT_LT(CarWorld::HeadingChange(settled, CarWorld::Heading(*car)), -30.0f)
        << "negative steering turns left";
}

TEST_P(CarPhysicsTest, OnlyTheRearWheelsGroundedHalveDriveAndSteering) {
    // The ground ends between the axles: the front wheels find nothing below them.
    world->MakeQuad("Ground", Game::RaceLayers::Track, {-50, 0, -50}, {50, 0, 0.3f}, world->asphalt);
    Game::CarController* car = world->SpawnCar(CarName::Falcon, {0, 0.6f, 0}, Quaternion::identity(), false);
    car->SetCarEnabled();
    car->UpdateSteering(1.0f);
    // The negative start value marks "never seen": the assertion after the run fails unless the
    // callback stored a real force.
    float rearOnlyDrive = -1.0f, rearOnlySteer = 0.0f, airTime = 0.0f;
    world->StepsUntil(0.5f, [&] {
        const bool front = car->wheels[0]->isGrounded() || car->wheels[1]->isGrounded();
        const bool rear = car->wheels[2]->isGrounded() && car->wheels[3]->isGrounded();
        // The readings are taken inside the callback, in the very step where only the rear pair
        // touches, because the contact may be different a step later.
        if (!front && rear && car->isGrounded) {
            rearOnlyDrive = car->forwardForce.magnitude();
            // Dividing by the steering controller's current output leaves the force per unit of
            // output, which can be compared with TurnStrength whatever the controller has reached.
            rearOnlySteer = car->wheelSteeringForces[0].magnitude() / std::fabs(car->steeringPid.value);
            airTime = car->frontAxleAirTime;
            return true;
        }
        return false;
    });
    ASSERT_GT(rearOnlyDrive, 0.0f) << "never stood on the rear wheels only";
    const RuntimeCarPhysicsSettings& s = *car->runtimeCarPhysicsSettings;
    // The curve is read at 0 because the car has barely begun to move. With a curve value of 1 and
    // an acceleration of 20, two wheels out of four give 10, with 1 allowed either way.
    EXPECT_NEAR(rearOnlyDrive, s.AccelerationCurve.Evaluate(0.0f) * s.Acceleration.current / 2.0f,
                0.05f * s.Acceleration.current);
    EXPECT_NEAR(rearOnlySteer, s.TurnStrength.current * 0.25f, 1.0f) << "steering push of 2 of 4 wheels";
    EXPECT_GT(airTime, 0.0f) << "the front axle's air time keeps growing";
}

TEST_P(CarPhysicsTest, AFasterCarIsFaster) {
    world->MakeGround(Game::RaceLayers::Track, world->asphalt, 20.0f);
    Game::CarController* slow =
        world->SpawnCar(CarName::Falcon, {-6, 0.6f, 0}, Quaternion::identity(), false);
    Game::CarController* fast =
        world->SpawnCar(CarName::Thunder, {6, 0.6f, 0}, Quaternion::identity(), false);
    // Both cars rest for a second before either is enabled, and they are then enabled together, so
    // the distance check compares equal driving times.
    world->Steps(1.0f);
    slow->SetCarEnabled();
    fast->SetCarEnabled();
    world->Steps(10.0f);
    EXPECT_GT(CarWorld::ForwardSpeed(*fast), CarWorld::ForwardSpeed(*slow) + 2.0f);
    EXPECT_GT(fast->transform()->position().z, slow->transform()->position().z + 20.0f);
}

TEST_P(CarPhysicsTest, DriftsWhenSteeringHardAtSpeed) {
    world->MakeGround();
    Game::CarController* car = world->SpawnCar(CarName::Falcon);
    car->SetCarEnabled();
    world->Steps(4.0f);
    car->UpdateSteering(1.0f);
    float strongest = 0.0f;
    // Returning false on every call makes the run last its full 1.5 s. The callback only records
    // the peak, since the drift may have faded again by the last step.
    world->StepsUntil(1.5f, [&] {
        strongest = std::max(strongest, car->driftFactor);
        return false;
    });
    EXPECT_GT(strongest, 0.25f) << "a sideways share of the velocity, signed to the right";
    car->UpdateSteering(-1.0f);
    // The car is still turning right when this phase begins. Starting the minimum at 0 means that
    // only a real swing to the left can lower it.
    float strongestLeft = 0.0f;
    world->StepsUntil(2.0f, [&] {
        strongestLeft = std::min(strongestLeft, car->driftFactor);
        return false;
    });
    EXPECT_LT(strongestLeft, -0.25f);
}

INSTANTIATE_TEST_SUITE_P(StepLengths, CarPhysicsTest, ::testing::Values(0.02f, 0.01f));

}  // namespace CarTests
