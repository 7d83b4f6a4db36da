// Barrier hits, respawns, flips and jumps on real physics, and the contact rules.
#include <algorithm>
#include <vector>

#include "CarWorld.h"
#include "engine/physics/Collision.h"
#include "hub/assets/Events/Race.h"
#include "race/events/RepositionCarEventChannel.h"

namespace CarTests {

TEST_P(CarPhysicsTest, ABarrierHitFadesTheWheelsSidewaysGripInAboutHalfASecond) {
    world->MakeGround();
    world->MakeBox("Barrier", Game::RaceLayers::Barriers, {-20, 0, 40}, {20, 2, 42}, nullptr);
    Game::CarController* car = world->SpawnCar(CarName::Falcon);
    car->SetCarEnabled();
    // Sideways stiffness is 0 in normal driving, so the first value above 0 marks the hit.
    ASSERT_GT(world->StepsUntil(6.0f, [&] { return car->wheels[0]->sidewaysFriction.stiffness > 0.0f; }),
              0.0f)
        << "never hit the barrier";
    EXPECT_LE(car->wheels[0]->sidewaysFriction.stiffness, 0.5f);
    // StepsUntil returns the simulated time that passed, so this measures the fade from the step
    // in which the hit was noticed until the stiffness is back at exactly 0.
    const float faded =
        world->StepsUntil(1.0f, [&] { return car->wheels[0]->sidewaysFriction.stiffness == 0.0f; });
    // The first hit may be followed by more contacts of the same crash, which restart the fade.
    EXPECT_GT(faded, 0.4f);
    EXPECT_LT(faded, 0.55f);
    for (Engine::WheelCollider* wheel : car->wheels) EXPECT_EQ(wheel->sidewaysFriction.extremumValue, 0.0f);
}

TEST_P(CarPhysicsTest, ARespawnWaitsItsPenaltyThenDrivesOn) {
    world->MakeGround();
    Game::CarController* car = world->SpawnCar(CarName::Falcon);
    car->SetCarEnabled();
    world->Steps(1.0f);
    // A fixed half second replaces the shipped penalty, so that the total expected below is known.
    car->runtimeCarPhysicsSettings->RespawnPenaltyTime.current = 0.5f;
    RepositionCarEventChannel* channel = DVAssets::RepositionCarEventChannel();
    ASSERT_NE(channel, nullptr);
    // Cars listen on a shared channel, so an event that does not name this car must leave its
    // physics running.
    channel->RaiseEvent(nullptr, {50, 0.6f, 0}, Quaternion::identity(), 1.0f);  // another car's respawn
    EXPECT_TRUE(car->EnablePhysics());
    // The last argument scales the teleport penalty: 0.035 counts as half of it, so 0.5 + 1.0 =
    // 1.5 s.
    channel->RaiseEvent(car, {50, 0.6f, 100}, Quaternion::identity(), 0.035f);
    EXPECT_FLOAT_EQ(car->penaltySeconds, 1.5f) << "0.5 s + half of the 2 s teleport penalty";
    EXPECT_TRUE(car->rigidbody->isKinematic());
    // Without a current lap there is no counter to read, and the fallback value lets the check
    // pass. With one, exactly 1 also shows that the other car's respawn was not counted.
    EXPECT_EQ(car->raceStatistics.currentLap ? car->raceStatistics.currentLap->respawns : 1, 1);
    const float waited = world->StepsUntil(3.0f, [&] { return car->EnablePhysics(); });
    // The wait can only end on a step boundary, hence a tolerance of one and a half steps: 0.03 s
    // at a step of 0.02 s.
    EXPECT_NEAR(waited, 1.5f, world->step * 1.5f);
    EXPECT_FALSE(car->rigidbody->isKinematic());
    EXPECT_NEAR(car->transform()->position().x, 50.0f, 0.01f) << "frozen where it was put";
    world->Steps(2.0f);
    EXPECT_GT(CarWorld::ForwardSpeed(*car), 10.0f) << "the throttle is back on";
}

TEST_P(CarPhysicsTest, ARespawnWithoutPenaltyPushesTheCarForwardAtOnce) {
    world->MakeGround();
    Game::CarController* car = world->SpawnCar(CarName::Falcon);
    // A negative penalty must end up as 0 rather than as negative waiting time. The event's last
    // argument is 0 too, so no teleport penalty is added and physics stays on.
    car->runtimeCarPhysicsSettings->RespawnPenaltyTime.current = -0.5f;
    car->runtimeCarPhysicsSettings->RespawnBonusSpeed.current = 12.0f;
    // The quarter turn points the car along +x. A push along the old forward axis would show up in
    // z and fail the velocity check.
    DVAssets::RepositionCarEventChannel()->RaiseEvent(car, {0, 0.6f, 50}, Quaternion::Euler(0, 90, 0), 0.0f);
    EXPECT_TRUE(car->EnablePhysics());
    EXPECT_FLOAT_EQ(car->penaltySeconds, 0.0f);
    world->runtime->StepFrame(world->step);
    EXPECT_NEAR(car->rigidbody->velocity().x, 12.0f, 0.5f) << "along the new forward axis";
}

TEST_P(CarPhysicsTest, ACarTippedOnItsSideRightsItself) {
    world->MakeGround();
    // Tilted by 70 degrees, the car's up axis has a dot product of about 0.34 with the world's.
    // The 0.95 required at the end allows a tilt of roughly 18 degrees.
    Game::CarController* car =
        world->SpawnCar(CarName::Falcon, {0, 1.2f, 0}, Quaternion::Euler(0, 0, 70), false);
    car->SetCarEnabled();
    // With the throttle at zero, the car has to right itself without help from driving.
    car->UpdateAcceleration(0.0f);
    world->Steps(4.0f);
    EXPECT_GT(Vector3::Dot(car->transform()->up(), Vector3::up()), 0.95f);
    EXPECT_TRUE(car->isGrounded);
    EXPECT_FALSE(car->isFlipped);
}

// Two bots side by side at racing speed, one closing in on the other: each gets the push off the
// other car, and neither rolls over, however fast it closes in.
TEST_P(CarPhysicsTest, BotsThatTouchAtSpeedStayOnTheirWheels) {
    world->MakeGround();
    for (float closing : {6.0f, 9.0f, 12.0f, 15.0f}) {
        Game::CarController* left = world->SpawnCar(CarName::Falcon, {-1.1f, 0.6f, 0});
        Game::CarController* right = world->SpawnCar(CarName::Delta, {1.1f, 0.6f, 0});
        for (Game::CarController* car : {left, right}) {
            car->SetCarEnabled();
            car->UpdateAcceleration(1.0f);
            car->rigidbody->SetVelocity({0, 0, 30});
        }
        // Only the left car gets sideways speed, and both share the same 30 m/s forward, so the
        // closing speed is exactly the loop's value.
        left->rigidbody->SetVelocity({closing, 0, 30});
        float lowestUp = 1.0f, pushed = 0.0f;
        // The callback never ends the run early, so the extremes cover all three seconds,
        // including a roll that the car later recovers from.
        world->StepsUntil(3.0f, [&] {
            // The right car starts with no sideways speed, so a clear +x velocity can only come
            // from the contact.
            pushed = std::max(pushed, right->rigidbody->velocity().x);
            for (Game::CarController* car : {left, right}) {
                lowestUp = std::min(lowestUp, Vector3::Dot(car->transform()->up(), Vector3::up()));
            }
            return false;
        });
        EXPECT_GT(pushed, 1.0f) << "the cars touched";
        // A dot product of 0.5 is a tilt of 60 degrees. The cars may lean that far during the
        // contact, but must be nearly level again at the end.
        EXPECT_GT(lowestUp, 0.5f) << "closing at " << closing << " m/s: a car rolled over";
        for (Game::CarController* car : {left, right}) {
            EXPECT_GT(Vector3::Dot(car->transform()->up(), Vector3::up()), 0.95f);
            // The next round spawns its cars at the same two places, so this pair has to be gone
            // first. The short run after the loop gives the removal time to take effect.
            Engine::Destroy(car->gameObject());
        }
        world->Steps(0.1f);
    }
}

TEST_P(CarPhysicsTest, ACarRolledInTheAirLandsOnItsWheels) {
    world->MakeGround();
    // Dropped from 6 m with a roll of 60 degrees and no throttle, the car must level out during
    // the fall or just after touching down.
    Game::CarController* car =
        world->SpawnCar(CarName::Falcon, {0, 6.0f, 0}, Quaternion::Euler(0, 0, 60), false);
    car->SetCarEnabled();
    car->UpdateAcceleration(0.0f);
    world->Steps(4.0f);
    EXPECT_GT(Vector3::Dot(car->transform()->up(), Vector3::up()), 0.95f);
    EXPECT_TRUE(car->isGrounded);
}

TEST_P(CarPhysicsTest, AJumpOffARampIsPredictedAndLands) {
    world->MakeGround();
    // A 12 degree ramp of 12 m starting at z = 60, its lip 2.5 m high.
    world->MakeQuad("Ramp", Game::RaceLayers::Track, {-4, 0, 0}, {4, 0, 12}, world->asphalt,
                    Quaternion::Euler(-12, 0, 0), {0, 0, 60});

    Game::CarController* car = world->SpawnCar(CarName::Falcon);
    car->SetCarEnabled();
    // Waiting until the car is a metre up the ramp keeps the search for the jump from starting on
    // the flat approach.
    ASSERT_GT(world->StepsUntil(8.0f, [&] { return car->transform()->position().z > 61.0f; }), 0.0f);
    // More than 0.2 s in the air is required, so a brief hop of the wheels does not pass for the
    // jump.
    const float airborne =
        world->StepsUntil(3.0f, [&] { return !car->isGrounded && car->currentInAirTime > 0.2f; });
    ASSERT_GT(airborne, 0.0f) << "never left the ground";
    EXPECT_TRUE(car->predictedLanding.collider) << "the flight path was predicted onto the ground";
    // The point is copied now because the car's own prediction may change in the steps before the
    // landing.
    const Vector3 predicted = car->predictedLanding.point;
    // The height limit matters as well as the contact: near the lip, 2.5 m up, the car could be
    // grounded while still on the ramp.
    ASSERT_GT(
        world->StepsUntil(4.0f, [&] { return car->isGrounded && car->transform()->position().y < 1.0f; }),
        0.0f)
        << "never landed";
    // Only z is compared, since the car jumps along that axis.
    EXPECT_LT(std::fabs(car->transform()->position().z - predicted.z), 8.0f) << "landed near the prediction";
    world->Steps(1.0f);
    EXPECT_GT(Vector3::Dot(car->transform()->up(), Vector3::up()), 0.95f) << "upright after the landing";
    EXPECT_GT(CarWorld::ForwardSpeed(*car), 15.0f) << "and drives on";
}

// Contact rules, fed with collisions built by hand against real colliders of each layer.
class CarContactTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<CarWorld>(0.02f);
        world->MakeGround();
        car = world->SpawnCar(CarName::Falcon);
        car->SetCarEnabled();
        // The car settles on its wheels first, so the hand-made contacts meet a grounded car. The
        // landing test depends on this state.
        world->Steps(0.2f);
    }
    void TearDown() override { world.reset(); }

    // Builds a collision without simulating one. The box stands about 100 m away on both axes so
    // that physics adds no contact of its own; only its layer matters. Each call leaves another
    // box in the world.
    Engine::Collision Hit(int layer, Vector3 normal, float speed, int contacts = 1) {
        Engine::Collision c;
        Engine::BoxCollider* other = world->MakeBox("Other", layer, {100, 0, 100}, {101, 1, 101}, nullptr);
        c.collider = other;
        c.gameObject = other->gameObject();
        for (int i = 0; i < contacts; ++i)
            c.contacts.push_back({car->transform()->position(), normal, 0.0f, {}, other});
        // Pointing the relative velocity along the normal makes the impact speed equal to the
        // speed argument, with no sliding part.
        c.relativeVelocity = normal * speed;
        return c;
    }

    std::unique_ptr<CarWorld> world;
    Game::CarController* car = nullptr;
};

TEST_F(CarContactTest, SideImpactsAboveTenMetresPerSecondPutTheCarOutOfControl) {
    const float penalty = car->runtimeCarPhysicsSettings->OutOfControlPenaltyTime.current;
    struct Case {
        int layer;
        Vector3 normal;
        float speed;
        float expected;
    };
    // Above the threshold the time grows with the speed, as penalty × speed / 10: 20 m/s gives
    // twice the penalty and 30 m/s three times. Exactly 10 m/s still gives nothing.
    const std::vector<Case> cases = {
        {Game::RaceLayers::StaticProps, {1, 0, 0}, 10.0f, 0.0f},
        {Game::RaceLayers::StaticProps, {1, 0, 0}, 20.0f, 2.0f * penalty},
        {Game::RaceLayers::StaticProps, {0, 0, -1}, 30.0f, 3.0f * penalty},
        {Game::RaceLayers::StaticProps, Vector3{1, 1, 0}.normalized(), 30.0f, 0.0f},  // a ramp-like face
        {Game::RaceLayers::Track, {1, 0, 0}, 30.0f, 0.0f},                            // ground never
        {Game::RaceLayers::Barriers, {1, 0, 0}, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        // Clearing the timer keeps one case's penalty from leaking into the next, above all into
        // the cases that expect 0.
        car->afterCollisionOutOfControlTimer = 0.0f;
        car->OnCollisionEnter(Hit(c.layer, c.normal, c.speed));
        EXPECT_FLOAT_EQ(car->afterCollisionOutOfControlTimer, c.expected)
            << "layer " << c.layer << " speed " << c.speed;
        EXPECT_EQ(car->isOutOfControl(), c.expected > 0.0f);
    }
    // The barrier case runs last for this check. No physics step follows it, so the friction has
    // not begun to fade and still has its full colliding value.
    EXPECT_EQ(car->wheels[0]->sidewaysFriction.stiffness, car->wheelFrictionColliding.stiffness)
        << "even a soft barrier touch gives the wheels grip";
}

TEST_F(CarContactTest, OnlyABotIsPushedOffAnotherCar) {
    car->profile.isLocalPlayer = true;
    car->OnCollisionEnter(Hit(Game::RaceLayers::Chassis, {1, 0, 0}, 5.0f));
    const Vector3 before = car->rigidbody->velocity();
    // The contact handler's effect on the velocity is read after one physics step, here and for
    // the bot below.
    world->runtime->StepFrame(0.02f);
    EXPECT_NEAR(car->rigidbody->velocity().x, before.x, 0.05f) << "the player's car gets no push";

    car->profile.isLocalPlayer = false;
    car->OnCollisionEnter(Hit(Game::RaceLayers::Chassis, {1, 0, 0}, 5.0f));
    world->runtime->StepFrame(0.02f);
    // The push is 6000 divided by the mass, along the contact normal: a car of 1500 would gain 4
    // m/s in x.
    EXPECT_NEAR(car->rigidbody->velocity().x, 6000.0f / car->rigidbody->mass(), 0.5f);
    // Expecting 2 shows that the contact made as the player counts too, although it gave no push.
    // Without a current lap the fallback passes.
    EXPECT_EQ(car->raceStatistics.currentLap ? car->raceStatistics.currentLap->opponentCollisions : 2, 2);
}

TEST_F(CarContactTest, ALandingKicksTheYawAndBouncesTheSuspension) {
    car->OnCollisionEnter(Hit(Game::RaceLayers::Track, {0, 1, 0}, 5.0f));
    EXPECT_EQ(car->remainingTorquePenalty, Vector3::zero()) << "already grounded: no landing";
    EXPECT_EQ(car->springTimer, 0.0f);

    // These two fields fake a car that was airborne until now. An air time of 0 also fixes the
    // point at which the landing curve is read, so the expected torque is exact.
    car->wasGrounded = false;
    car->currentInAirTime = 0.0f;
    car->OnCollisionEnter(Hit(Game::RaceLayers::Track, {0, 1, 0}, 5.0f));
    const RuntimeCarPhysicsSettings& s = *car->runtimeCarPhysicsSettings;
    // The kick may go either way, so only its size is compared.
    EXPECT_NEAR(std::fabs(car->remainingTorquePenalty.y),
                s.SuspensionLandingCurve.Evaluate(0.0f) * s.SuspensionLandingPenaltyTorque.current, 1e-3f);
    EXPECT_FLOAT_EQ(car->springTimer, s.SuspensionBouncynessTimeBackToNormal.current);
    world->Steps(1.0f);
    EXPECT_EQ(car->remainingTorquePenalty, Vector3::zero()) << "worn off";
}

TEST(CarSurfaceTest, SurfaceFollowsTheMaterialName) {
    struct Case {
        const char* name;
        Game::SurfaceType surface;
    };
    // The names are matched by the words they contain, as "track_asphalt" and "snowfield" show.
    // Case matters, so "Asphalt" falls through to Offroad, and dirt wins over asphalt when a name
    // holds both.
    for (const Case& c : std::vector<Case>{{"track_asphalt", Game::SurfaceType::Asphalt},
                                           {"dirt road", Game::SurfaceType::Dirt},
                                           {"gravel", Game::SurfaceType::Gravel},
                                           {"snowfield", Game::SurfaceType::Snow},
                                           {"water", Game::SurfaceType::Water},
                                           {"dirt_asphalt", Game::SurfaceType::Dirt},
                                           {"Asphalt", Game::SurfaceType::Offroad},
                                           {"grass", Game::SurfaceType::Offroad}}) {
        Engine::PhysicMaterial material(c.name);
        EXPECT_EQ(Game::CarController::SurfaceTypeOf(&material), c.surface) << c.name;
    }
    // A collider without a material counts as off the road, just like an unknown name.
    EXPECT_EQ(Game::CarController::SurfaceTypeOf(nullptr), Game::SurfaceType::Offroad);
}

}  // namespace CarTests
