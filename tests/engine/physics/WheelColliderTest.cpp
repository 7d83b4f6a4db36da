/*
 * Builds simple four-wheeled cars from a box body and wheel colliders, runs physics for some
 * frames and compares the outcome with values worked out by hand. MakeCar hangs the wheels under
 * the body as child objects, and the tests then change body, wheels or ground through the returned
 * pointers before stepping the runtime. Many expected heights follow from the 0.4 m wheel radius
 * and the 0.3 m suspension travel. The last test needs no physics and checks the friction curve
 * alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/WheelCollider.h"

using namespace Engine;
using namespace Engine::PhysicsTest;

namespace {

class WheelColliderTest : public PhysicsFixture {
protected:
    struct Car {
        Rigidbody* body = nullptr;
        WheelCollider* wheels[4] = {};
    };
    // A 2 x 0.5 x 4 m box of `mass` kg with a wheel at each corner, mounted at the box's centre height.
    Car MakeCar(const std::string& name, Vector3 position, float mass, float target) {
        Car car;
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize({2.0f, 0.5f, 4.0f});
        car.body = go->AddComponent<Rigidbody>();
        car.body->SetMass(mass);
        // The front pair comes first, left then right, then the rear pair, so index 2 is rear
        // left. A y of 0 keeps the mounts level with the body's centre, which lets the tests use
        // the body's height as the mount height.
        const Vector3 corners[4] = {{-0.8f, 0, 1.5f}, {0.8f, 0, 1.5f}, {-0.8f, 0, -1.5f}, {0.8f, 0, -1.5f}};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = GameObject::Create(name + "Wheel" + std::to_string(i), go->transform());
            w->transform()->SetLocalPosition(corners[i]);
            auto* wheel = w->AddComponent<WheelCollider>();
            wheel->radius = 0.4f;
            wheel->suspensionDistance = 0.3f;
            wheel->suspensionSpring = {35000.0f, 4500.0f, target};
            car.wheels[i] = wheel;
        }
        return car;
    }
};

// The same at the default physics rate and at twice that rate.
class WheelSettleTest : public WheelColliderTest, public ::testing::WithParamInterface<float> {};

TEST_P(WheelSettleTest, BodyOnFourWheelsSettlesWhereSpringAndTargetPutIt) {
    Time::SetFixedDeltaTime(GetParam());
    StaticBox("Ground", {0, -0.5f, 0}, {60, 1, 60});
    struct Case {
        float mass, target;
    };
    // The second case differs from the first in target alone, the third in mass alone. A target of
    // 1 asks for no compression, so what remains there is the sag under the load.
    const Case cases[] = {{1000.0f, 0.5f}, {1000.0f, 1.0f}, {1600.0f, 0.5f}};
    std::vector<Car> cars;
    for (size_t i = 0; i < std::size(cases); ++i)
        cars.push_back(MakeCar("Car" + std::to_string(i), {8.0f * static_cast<float>(i), 1.0f, 0},
                               cases[i].mass, cases[i].target));
    rt.RunFrames(250);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Car& car = cars[i];
        const float share = cases[i].mass / 4.0f;
        // At rest each spring carries a quarter of the weight beyond its target compression.
        const float compression = (1.0f - cases[i].target) * 0.3f + share * 9.81f / 35000.0f;
        // For 1000 kg at target 0.5 the share is 250 kg, the compression 0.15 + 0.070 = 0.220 m
        // and the mount height 0.7 - 0.220 = 0.480 m. The box reaches 0.25 m below its centre, so
        // it stays clear of the ground and the wheels alone carry it.
        const float mountHeight = 0.3f + 0.4f - compression;
        EXPECT_NEAR(car.body->position().y, mountHeight, 2e-3f);
        EXPECT_LT(car.body->velocity().magnitude(), 0.01f);
        EXPECT_LT(Quaternion::Angle(car.body->rotation(), Quaternion::identity()), 0.05f);
        for (WheelCollider* w : car.wheels) {
            EXPECT_TRUE(w->isGrounded());
            EXPECT_FLOAT_EQ(w->sprungMass(), share);
            WheelHit hit;
            ASSERT_TRUE(w->GetGroundHit(hit));
            EXPECT_NEAR(hit.force, share * 9.81f, share * 9.81f * 0.01f);
            EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
            EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
            Vector3 pos;
            Quaternion rot;
            w->GetWorldPose(pos, rot);
            EXPECT_NEAR(pos.y, 0.4f, 2e-3f) << "the wheel touches the ground";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, WheelSettleTest, ::testing::Values(0.02f, 0.01f));

TEST_F(WheelColliderTest, WheelsInTheAirAndSpringsNeverPull) {
    Car car = MakeCar("Car", {0, 5, 0}, 1000.0f, 0.5f);
    rt.StepFrame();
    for (WheelCollider* w : car.wheels) {
        EXPECT_FALSE(w->isGrounded());
        WheelHit hit;
        EXPECT_FALSE(w->GetGroundHit(hit));
        Vector3 pos;
        Quaternion rot;
        w->GetWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, car.body->position().y - 0.3f, 1e-4f) << "hanging at full travel";
    }
    // Touching the ground at full extension (spring below its target) gives no force.
    StaticBox("Ground", {0, -0.5f, 0}, {60, 1, 60});
    // A wheel reaches 0.3 + 0.4 = 0.7 m below its mount, so a height of 0.69 m means contact with
    // 0.01 m of compression. The target lies at 0.15 m, where an unlimited spring would give 35000
    // * (0.01 - 0.15) = -4900 N, a pull towards the ground; the expected force is zero instead.
    car.body->SetPosition({0, 0.69f, 0});
    car.body->SetVelocity(Vector3::zero());
    rt.StepFrame();
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.force, 0.0f);
}

// Each wheel of a tilted car finds the block under itself: statics at different heights and, under
// one wheel, another body; a trigger around them all is never the ground.
TEST_F(WheelColliderTest, EveryWheelFindsTheGroundUnderItself) {
    Car car = MakeCar("Car", {3, 0.65f, -2}, 1000.0f, 0.5f);
    // The turn has to come before the blocks are placed, because they are put at the wheels' world
    // positions. A pitch of 5 degrees moves a mount by about 1.5 * sin 5 = 0.13 m up or down.
    car.body->transform()->SetRotation(Quaternion::Euler(5, 30, 0));
    // The trigger spans y from -0.2 to 0.8 and so encloses the mounts and the block tops; a wheel
    // that took it for ground would report it instead of its block.
    GameObject* trigger = StaticBox("Trigger", {3, 0.3f, -2}, {8, 1, 8});
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    const float tops[4] = {0.0f, 0.1f, 0.2f, 0.15f};
    Collider* under[4] = {};
    for (int i = 0; i < 4; ++i) {
        Vector3 at = car.wheels[i]->transform()->position();
        at.y = tops[i] - 0.15f;
        const Vector3 size{0.6f, 0.3f, 0.6f};
        under[i] = i < 3 ? StaticBox("Block" + std::to_string(i), at, size)->GetComponent<BoxCollider>()
                         : DynamicBox("Crate", at, size, 50.0f)->GetComponent<BoxCollider>();
    }
    rt.StepFrame();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        WheelHit hit;
        ASSERT_TRUE(car.wheels[i]->GetGroundHit(hit));
        EXPECT_EQ(hit.collider.get(), under[i]);
        EXPECT_NEAR(hit.point.y, tops[i], 0.02f);
    }
}

TEST_F(WheelColliderTest, TyreForcesFollowTheFrictionCurves) {
    StaticBox("Ground", {0, -0.5f, 0}, {200, 1, 200});
    Car slide = MakeCar("Slide", {0, 0.5f, 0}, 1000.0f, 0.5f);   // zero curves: no tyre force
    Car grip = MakeCar("Grip", {10, 0.5f, 0}, 1000.0f, 0.5f);    // default curves
    Car drive = MakeCar("Drive", {20, 0.5f, 0}, 1000.0f, 0.5f);  // default curves, motor on
    for (WheelCollider* w : slide.wheels) w->forwardFriction = w->sidewaysFriction = WheelFrictionCurve{};
    // The cars settle on their springs first, so that the speeds and the torque set next act on
    // loaded wheels.
    rt.RunFrames(100);
    slide.body->SetVelocity({2, 0, 3});
    grip.body->SetVelocity({2, 0, 0});
    for (WheelCollider* w : drive.wheels) w->motorTorque = 300.0f;
    rt.RunFrames(50);
    EXPECT_NEAR(slide.body->velocity().x, 2.0f, 0.05f) << "nothing holds it sideways";
    EXPECT_NEAR(slide.body->velocity().z, 3.0f, 0.05f);
    // 3 m/s at a radius of 0.4 m is 7.5 rad/s, about 71.6 rpm. The wheel has to reach this
    // although its zero curves give no force.
    const float rolling = 3.0f / 0.4f * 60.0f / (2.0f * 3.14159265f);
    EXPECT_NEAR(slide.wheels[0]->rpm(), rolling, rolling * 0.03f) << "free wheels roll with the ground";
    EXPECT_LT(std::fabs(grip.body->velocity().x), 0.1f) << "sideways grip stops the slide";
    EXPECT_GT(drive.body->velocity().z, 0.5f) << "the motor drives the car forward";
    EXPECT_GT(drive.wheels[2]->rpm(), 0.0f);
    WheelHit hit;
    ASSERT_TRUE(drive.wheels[2]->GetGroundHit(hit));
    EXPECT_LT(hit.forwardSlip, 0.0f) << "driving slip is negative";
    EXPECT_NEAR(hit.forwardDir.z, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.sidewaysDir.x, 1.0f, 1e-3f);
}

TEST(WheelFrictionCurveTest, EvaluatesThroughExtremumToAsymptote) {
    const WheelFrictionCurve curve{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    EXPECT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_GT(curve.Evaluate(0.05f), 0.0f);
    EXPECT_LT(curve.Evaluate(0.05f), curve.Evaluate(0.1f));
    EXPECT_FLOAT_EQ(curve.Evaluate(0.2f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-0.2f), 1.0f) << "by the size of the slip";
    // A slip of 0.35 is halfway between the peak at 0.2 and the flat part from 0.5 on. The test
    // asks for a value strictly between 0.75 and 1 and leaves the shape of the descent open.
    EXPECT_GT(curve.Evaluate(0.35f), 0.75f);
    EXPECT_LT(curve.Evaluate(0.35f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(curve.Evaluate(5.0f), 0.75f);
    EXPECT_EQ(WheelFrictionCurve{}.Evaluate(0.3f), 0.0f);
}

}  // namespace
