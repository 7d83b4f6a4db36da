// The follow camera's maths: the critically damped spring, each move variant and the velocity ring.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/time/Clock.h"
#include "presentation/cameras/CameraSmoothing.h"
#include "presentation/cameras/FollowCam.h"
#include "presentation/cameras/FollowCameraSettings.h"

namespace {

using namespace Pellucor::Quarnvane;
using Engine::Vector3;
using Variant = FollowCameraSettings::CameraMoveVariant;

TEST(CriticalDampTest, ConvergesWithoutOvershootAndLandsAtRest) {
    struct Case {
        float smoothTime, dt;
    };
    for (Case c : {Case{0.15f, 1 / 60.0f}, Case{0.5f, 1 / 30.0f}, Case{0.0f, 1 / 60.0f}, Case{0.05f, 0.2f}}) {
        SCOPED_TRACE(testing::Message() << "smoothTime " << c.smoothTime << " dt " << c.dt);
        Vector3 position{10, 0, 0}, velocity;
        float last = 10.0f;
        for (int i = 0; i < 600; ++i) {
            position = Cameras::CriticalDamp(position, Vector3::zero(), velocity, c.smoothTime, c.dt);
            ASSERT_GE(position.x, 0.0f) << "passed the target at step " << i;
            ASSERT_LE(position.x, last + 1e-6f) << "moved away at step " << i;
            last = position.x;
        }
        EXPECT_NEAR(position.x, 0.0f, 1e-3f);
    }
}

TEST(CriticalDampTest, OneStepMatchesTheSpringAndPassingLandsOnTheTarget) {
    // ω = 2 / 0.5 = 4, x = 0.4: e = 1 / (1 + 0.4 + 0.0768 + 0.01504).
    Vector3 velocity;
    const Vector3 r = Cameras::CriticalDamp({1, 0, 0}, {0, 0, 0}, velocity, 0.5f, 0.1f);
    const float e = 1.0f / (1.0f + 0.4f + 0.48f * 0.16f + 0.235f * 0.064f);
    EXPECT_NEAR(r.x, (1.0f + 0.4f) * e, 1e-5f);
    EXPECT_NEAR(velocity.x, (0.0f - 4.0f * 0.4f) * e, 1e-5f);
    // A fast approach that would cross the target stops on it with zero velocity.
    Vector3 fast{-100, 0, 0};
    const Vector3 landed = Cameras::CriticalDamp({0.01f, 0, 0}, {0, 0, 0}, fast, 0.1f, 0.1f);
    EXPECT_EQ(landed.x, 0.0f);
    EXPECT_EQ(fast.x, 0.0f);
}

TEST(MoveTowardsTest, Cases) {
    struct Case {
        Vector3 a, b;
        float maxDelta;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},    // a step
        {{0, 0, 0}, {10, 0, 0}, 12, {10, 0, 0}},  // reaches the target
        {{5, 5, 5}, {5, 5, 5}, -1, {5, 5, 5}},    // coincide
        {{0, 0, 0}, {0, 4, 0}, -2, {0, -2, 0}},   // a negative step moves away
    };
    for (const Case& c : cases) {
        const Vector3 r = Cameras::MoveTowards(c.a, c.b, c.maxDelta);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(r.z, c.expected.z, 1e-5f);
    }
}

// A follow camera on a rig with a target car transform (no rigid body: it reads the transform).
class FollowCamTest : public testing::Test {
protected:
    void SetUp() override {
        runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::VirtualClock>());
        settings.viewPointDistanceMinMax = {4, 12};
        settings.boost.lerpFactorIn = settings.boost.lerpFactorOut = 2;
        Engine::GameObject* rig = Engine::GameObject::CreateInactive("Rig");
        Engine::GameObject::Create("Camera", rig->transform())->AddComponent<Engine::Camera>();
        cam = rig->AddComponent<FollowCam>();
        cam->settingsOverride = &settings;
        rig->SetActive(true);
        car = Engine::GameObject::Create("Car")->transform();
        cam->SetTarget(car);
    }
    void TearDown() override { runtime.reset(); }

    std::unique_ptr<Engine::Runtime> runtime;
    FollowCameraSettings settings;
    FollowCam* cam = nullptr;
    Engine::Transform* car = nullptr;
};

TEST_F(FollowCamTest, ResetSnapsToTheStartPoseBehindTheCar) {
    car->SetPosition({10, 0, 20});
    cam->ResetPosition();
    const Vector3 p = cam->transform()->position();
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p.y, 16.0f, 1e-4f);  // boost.maxHeight
    EXPECT_NEAR(p.z, 6.0f, 1e-4f);   // boost.minDistance behind
    EXPECT_NEAR(cam->lookAtPoint().z, 24.0f, 1e-4f);
    EXPECT_FLOAT_EQ(cam->camera()->fieldOfView, 95.0f);
    EXPECT_FLOAT_EQ(cam->currentDistance(), 14.0f);
    EXPECT_FLOAT_EQ(cam->currentHeight(), 16.0f);
}

TEST_F(FollowCamTest, EachMoveVariantApproachesTheWantedPointItsOwnWay) {
    // From 10 m off the wanted point, one frame of each variant.
    struct Case {
        Variant variant;
        float expectedStep;  // metres moved in the first frame; <0: towards it but with no fixed figure
    };
    runtime->StepFrame();
    const float dt = Engine::Time::deltaTime();
    const Case cases[] = {
        {Variant::Lerp, -1.0f},
        {Variant::MoveTowards_deltaTime, 0.15f * 60.0f * dt * 10.0f},
        {Variant::MoveTowards_distance, 10.0f},  // 100 × 0.15 × 10 exceeds the distance
        {static_cast<Variant>(7), 0.0f},         // freezes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.variant));
        settings.camMoveVariant = c.variant;
        cam->ResetPosition();
        const Vector3 wanted = cam->transform()->position();
        cam->transform()->SetPosition(wanted + Vector3{10, 0, 0});
        runtime->StepFrame();
        const float moved = 10.0f - (cam->transform()->position() - wanted).magnitude();
        if (c.expectedStep >= 0) {
            EXPECT_NEAR(moved, c.expectedStep, 1e-3f);
        } else {
            EXPECT_GT(moved, 0.05f);
            EXPECT_LT(moved, 5.0f);
        }
        // Every variant still faces its look-at point.
        const Vector3 toLook = (cam->lookAtPoint() - cam->transform()->position()).normalized();
        EXPECT_GT(Vector3::Dot(toLook, cam->transform()->forward()), 0.999f);
    }
}

TEST_F(FollowCamTest, VelocityRingAveragesAndRestartsWhenItsSizeChanges) {
    // Size 1: the raw velocity and no ring.
    EXPECT_FLOAT_EQ(cam->FilteredVelocity({3, 0, 0}, 1).x, 3.0f);
    EXPECT_EQ(cam->ringSize(), 0u);
    // Size 3: the mean of the frames so far, then of the last three.
    EXPECT_FLOAT_EQ(cam->FilteredVelocity({3, 0, 0}, 3).x, 3.0f);
    EXPECT_FLOAT_EQ(cam->FilteredVelocity({6, 0, 0}, 3).x, 4.5f);
    EXPECT_FLOAT_EQ(cam->FilteredVelocity({9, 0, 0}, 3).x, 6.0f);
    EXPECT_FLOAT_EQ(cam->FilteredVelocity({12, 0, 0}, 3).x, 9.0f);
    // A new size makes a new ring and starts afresh.
    EXPECT_FLOAT_EQ(cam->FilteredVelocity({1, 0, 0}, 4).x, 1.0f);
    EXPECT_EQ(cam->ringSize(), 4u);
    EXPECT_EQ(cam->framesPassed(), 1);
    // A reset keeps the ring's entries but the average starts again.
    cam->ResetPosition();
    EXPECT_FLOAT_EQ(cam->FilteredVelocity({5, 0, 0}, 4).x, 5.0f);
}

}  // namespace
