// The collision modifiers: ghosting after a respawn, the protection bubble's push and the force
// volumes on track props.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "hub/DV.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Variables.h"
#include "race/RaceLayers.h"
#include "race/car/CarController.h"
#include "race/car/CarSet.h"
#include "race/collisions/CarProtectionBubble.h"
#include "race/collisions/ForceCollider.h"
#include "race/collisions/GhostEffect.h"
#include "race/collisions/SoftCollider.h"
#include "race/events/RepositionCarEventChannel.h"
#include "support/TestWorld.h"

namespace CollisionTests {
namespace {

using namespace Pellucor::Quarnvane;
using Engine::Quaternion;
using Engine::Vector3;

// A started hub on the shipped data with the race's physics layers.
class Collisions : public ::testing::Test {
protected:
    void SetUp() override {
        Game::RaceLayers::SetUp();
        world.StartHub();
        Engine::Random::InitState(1234);
        world.log.Dispatch();
        world.log.Clear();
    }

    // A car on the race's car set with a box chassis and a ghost effect over it.
    GhostEffect* MakeGhostCar(const std::string& name, Vector3 position) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        object->transform()->SetPosition(position);
        auto* body = object->AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(true);
        auto* chassis = object->AddComponent<Engine::BoxCollider>();
        auto* car = object->AddComponent<Game::CarController>();
        car->SetEnabled(false);
        auto* ghost = object->AddComponent<GhostEffect>();
        ghost->Colliders = {chassis};
        DVAssets::CarSet()->Add(car);
        return ghost;
    }
    static bool Ignored(const GhostEffect* a, const GhostEffect* b) {
        return Engine::Physics::GetIgnoreCollision(a->Colliders[0], b->Colliders[0]);
    }
    void Respawn(GhostEffect* ghost) {
        DVAssets::RepositionCarEventChannel()->RaiseEvent(ghost->car, ghost->car->transform()->position(),
                                                          Quaternion::identity(), 0.0f);
    }

    TestSupport::TestWorld world{{.tag = "qv-collisions", .hub = false}};
    std::unique_ptr<Engine::Runtime>& runtime = world.runtime;
};

TEST_F(Collisions, ARespawnedCarIsAGhostUntilItsTimeIsUpAndNoCarIsNear) {
    GhostEffect* respawned = MakeGhostCar("Respawned", {0, 0, 0});
    GhostEffect* sitting = MakeGhostCar("Sitting", {0, 0, 2});  // on the respawn point
    GhostEffect* far = MakeGhostCar("Far", {0, 0, 50});
    Respawn(respawned);
    EXPECT_TRUE(respawned->isGhosted());
    EXPECT_TRUE(Ignored(respawned, sitting));
    EXPECT_TRUE(Ignored(respawned, far));

    respawned->Tick(2.9f);
    EXPECT_TRUE(respawned->isGhosted());
    respawned->Tick(0.2f);  // time is up, but a car sits within 3 m: another 0.1 s
    EXPECT_TRUE(respawned->isGhosted());
    EXPECT_NEAR(respawned->ghostTimer, 0.1f, 1e-4f);
    respawned->Tick(0.05f);
    EXPECT_TRUE(respawned->isGhosted());
    EXPECT_TRUE(Ignored(respawned, sitting));

    sitting->car->transform()->SetPosition({0, 0, 3.0f});  // exactly 3 m still counts as near
    respawned->Tick(0.1f);
    EXPECT_TRUE(respawned->isGhosted());
    sitting->car->transform()->SetPosition({0, 0, 3.5f});
    respawned->Tick(0.15f);
    EXPECT_FALSE(respawned->isGhosted());
    EXPECT_FALSE(Ignored(respawned, sitting));
    EXPECT_FALSE(Ignored(respawned, far));
}

TEST_F(Collisions, APairStaysWithoutCollisionsUntilTheLaterGhostRestoresIt) {
    GhostEffect* first = MakeGhostCar("First", {0, 0, 0});
    GhostEffect* second = MakeGhostCar("Second", {0, 0, 20});
    GhostEffect* third = MakeGhostCar("Third", {0, 0, 40});
    Respawn(first);
    first->Tick(1.0f);
    Respawn(second);  // the first is still a ghost: their pair is left to it
    EXPECT_TRUE(Ignored(first, second));
    EXPECT_TRUE(Ignored(second, third));

    first->Tick(2.5f);  // the first comes back, but not towards the second, which is still a ghost
    EXPECT_FALSE(first->isGhosted());
    EXPECT_FALSE(Ignored(first, third));
    EXPECT_TRUE(Ignored(first, second));
    second->Tick(3.5f);
    EXPECT_FALSE(Ignored(first, second));
    EXPECT_FALSE(Ignored(second, third));

    // Another car's respawn does not make this one a ghost.
    Respawn(third);
    EXPECT_FALSE(first->isGhosted());
    EXPECT_TRUE(third->isGhosted());
}

TEST_F(Collisions, TheGhostTimerRunsOnScaledFrameTime) {
    GhostEffect* ghost = MakeGhostCar("Ghost", {0, 0, 0});
    runtime->StepFrame();
    Respawn(ghost);
    Engine::Time::SetTimeScale(0.5f);
    runtime->RunFrames(60);  // one real second, half a second of game time
    EXPECT_NEAR(ghost->ghostTimer, 2.5f, 0.02f);
    Engine::Time::SetTimeScale(1.0f);
}

TEST(ProtectionBubble, OnlyACarHeadingIntoAnotherIsPushedAwayInItsOwnPlane) {
    struct Case {
        const char* what;
        Vector3 otherPosition, otherForward;
        float strength;
        Vector3 push;
    };
    const float k = 1.0f / std::sqrt(5.0f);
    const Case cases[] = {
        {"side by side, same heading", {2, 0, 1}, {0, 0, 1}, 0.0f, {-2 * k, 0, -k}},
        {"crossing ahead", {0, 0, 3}, {1, 0, 0}, 1.0f, {0, 0, -1}},
        {"nearly head-on: the straighter one is pushed", {0, 0, 3}, {0.6f, 0, -0.8f}, 1.0f, {0, 0, -1}},
        {"above and ahead: pushed back along the ground", {0, 3, 3}, {1, 0, 0}, 1.0f, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        float strength = -1.0f;
        const Vector3 push = CarProtectionBubble::PushDirection({0, 0, 0}, Vector3::forward(), Vector3::up(),
                                                                c.otherPosition, c.otherForward, strength);
        EXPECT_NEAR(strength, c.strength, 1e-5f) << c.what;
        EXPECT_NEAR((push - c.push).magnitude(), 0.0f, 1e-4f) << c.what;
    }
    // Behind this car, exactly head-on, or heading at it harder than it heads at the other: no push.
    float strength = -1.0f;
    EXPECT_EQ(CarProtectionBubble::PushDirection({0, 0, 0}, Vector3::forward(), Vector3::up(), {0, 0, -3},
                                                 {0, 0, 1}, strength),
              Vector3{});
    EXPECT_EQ(CarProtectionBubble::PushDirection({0, 0, 0}, Vector3::forward(), Vector3::up(), {0, 0, 3},
                                                 {0, 0, -1}, strength),
              Vector3{});
    EXPECT_EQ(CarProtectionBubble::PushDirection({0, 0, 0}, Vector3::forward(), Vector3::up(), {3, 0, 1},
                                                 {-1, 0, 0}, strength),
              Vector3{});
}

TEST_F(Collisions, TheBubblePushesOnlyWhileTheCarsCloseIn) {
    const int bubbleLayer = Engine::Layers::NameToLayer(CarProtectionBubble::kBubbleLayer);
    ASSERT_GE(bubbleLayer, 0);
    Engine::GameObject* own = Engine::GameObject::Create("Own");
    auto* body = own->AddComponent<Engine::Rigidbody>();
    body->SetUseGravity(false);
    own->AddComponent<Game::CarController>()->SetEnabled(false);
    body->SetIsKinematic(false);  // a switched-off car holds its body still
    auto* bubble = own->AddComponent<CarProtectionBubble>();
    bubble->predictionMask = Engine::LayerMask::None();  // nothing head-on
    Engine::GameObject* other = Engine::GameObject::Create("Other");
    other->SetLayer(bubbleLayer);
    other->transform()->SetPositionAndRotation({0, 0, 4}, Quaternion::Euler(0, 90, 0));
    auto* otherBubble = other->AddComponent<Engine::BoxCollider>();
    otherBubble->SetIsTrigger(true);

    bubble->OnTriggerEnter(*otherBubble);
    ASSERT_EQ(bubble->colliderDistanceDeltas.size(), 1u);
    other->transform()->SetPosition({0, 0, 5});  // moving apart
    bubble->OnTriggerStay(*otherBubble);
    runtime->StepFrame(0.02);
    EXPECT_LT(body->velocity().magnitude(), 1e-4f);

    other->transform()->SetPosition({0, 0, 3});  // closing in
    bubble->OnTriggerStay(*otherBubble);
    runtime->StepFrame(0.02);
    EXPECT_LT(body->velocity().z, -1e-3f);  // pushed back, away from the crossing car
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-4f);

    bubble->OnTriggerExit(*otherBubble);
    EXPECT_TRUE(bubble->colliderDistanceDeltas.empty());
}

TEST_F(Collisions, AForceVolumeAffectsCarsOnlyAndDampsThem) {
    Engine::GameObject* volume = Engine::GameObject::Create("Volume");
    volume->AddComponent<Engine::BoxCollider>();
    auto* force = volume->AddComponent<ForceCollider>();
    force->ActiveDeflection = ForceCollider::DeflectionOptions::Damp;
    force->VelocityDamper = 10.0f;
    EXPECT_TRUE(force->collider && force->collider->isTrigger());
    EXPECT_EQ(volume->layer(), Engine::Layers::NameToLayer(ForceCollider::kLayer));

    // Both well away from the volume, so that only the calls below reach it.
    Engine::GameObject* carObject = Engine::GameObject::Create("Car");
    carObject->transform()->SetPosition({100, 0, 0});
    auto* body = carObject->AddComponent<Engine::Rigidbody>();
    body->SetUseGravity(false);
    auto* carCollider = carObject->AddComponent<Engine::BoxCollider>();
    carObject->AddComponent<Game::CarController>()->SetEnabled(false);
    body->SetIsKinematic(false);  // a switched-off car holds its body still
    Engine::GameObject* prop = Engine::GameObject::Create("Prop");
    prop->transform()->SetPosition({-100, 0, 0});
    prop->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
    auto* propCollider = prop->AddComponent<Engine::BoxCollider>();

    force->OnTriggerEnter(*propCollider);  // a loose prop is left alone
    EXPECT_TRUE(force->colliderCache.empty());
    body->SetVelocity({0, 0, 20});
    force->OnTriggerEnter(*carCollider);
    ASSERT_EQ(force->colliderCache.size(), 1u);
    runtime->StepFrame(0.02);
    EXPECT_NEAR(body->velocity().z, 20.0f * (1.0f - 0.02f * 10.0f), 0.05f);
    force->OnTriggerExit(*carCollider);
    EXPECT_TRUE(force->colliderCache.empty());

    // Everything: an alignment torque towards the direction, a push of the car's weight along it
    // and the damping, all in one step.
    force->ActiveDeflection = ForceCollider::DeflectionOptions::Everything;
    force->DeflectionDirection = {2, 0, 0};
    carObject->GetComponent<Game::CarController>()->runtimeCarPhysicsSettings->TurnStrength.current = 100.0f;
    body->SetVelocity({0, 0, 20});
    body->SetAngularVelocity({});
    force->OnTriggerEnter(*carCollider);
    runtime->StepFrame(0.02);
    EXPECT_NEAR(body->velocity().z, 16.0f, 0.05f);
    EXPECT_NEAR(body->velocity().x, 9.81f * 0.02f, 0.01f);
    EXPECT_GT(body->angularVelocity().y, 0.0f);  // turning from +z towards +x
}

TEST_F(Collisions, ASoftPropIsStillUntilACarKnocksItAway) {
    Engine::GameObject* cone = Engine::GameObject::Create("Cone");
    auto* coneBody = cone->AddComponent<Engine::Rigidbody>();
    coneBody->SetUseGravity(false);
    auto* coneTrigger = cone->AddComponent<Engine::BoxCollider>();
    coneTrigger->SetIsTrigger(true);
    auto* soft = cone->AddComponent<SoftCollider>();
    soft->addedTorque = 0.0f;
    EXPECT_TRUE(coneBody->isKinematic());
    EXPECT_EQ(cone->layer(), Engine::Layers::NameToLayer(SoftCollider::kLayer));

    Engine::GameObject* carObject = Engine::GameObject::Create("Car");
    carObject->transform()->SetPosition({0, 0, -100});  // away from the cone: only the call below hits it
    auto* carBody = carObject->AddComponent<Engine::Rigidbody>();
    carBody->SetUseGravity(false);
    auto* carCollider = carObject->AddComponent<Engine::BoxCollider>();
    carBody->SetVelocity({0, 0, 10});
    int taps = 0;
    SoftCollider::PlayLightImpactHaptic = [&taps](Game::CarController&) { ++taps; };
    soft->OnTriggerEnter(*carCollider);
    SoftCollider::PlayLightImpactHaptic = nullptr;
    EXPECT_FALSE(coneBody->isKinematic());
    runtime->StepFrame(0.02);
    EXPECT_GT(coneBody->velocity().z, 1.0f);  // knocked along the car's motion
    EXPECT_GT(coneBody->velocity().y, 0.0f);  // with an upward kick
    EXPECT_EQ(taps, 0);                       // not a car: no haptic tap
}

}  // namespace
}  // namespace CollisionTests
