#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Engine;
using namespace Engine::PhysicsTest;

namespace {

class ContactTest : public PhysicsFixture {};

TEST_F(ContactTest, TriggerReportsEnterStayExitOnBothSides) {
    GameObject* zone = StaticBox("Zone", Vector3::zero(), {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();

    GameObject* probe = GameObject::Create("Probe");
    probe->transform()->SetPosition({-4, 0, 0});
    probe->AddComponent<SphereCollider>()->SetRadius(0.25f);
    probe->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* probeLog = probe->AddComponent<ContactLog>();

    for (int i = 0; i < 80; ++i) {
        probe->transform()->Translate({0.1f, 0, 0});
        rt.StepFrame();
    }
    for (ContactLog* log : {zoneLog, probeLog}) {
        EXPECT_EQ(log->Sequence(), "TriggerEnter TriggerStay TriggerExit");
        EXPECT_EQ(log->Count("TriggerEnter"), 1);
        EXPECT_EQ(log->Count("TriggerExit"), 1);
        EXPECT_EQ(log->Count("CollisionEnter"), 0) << "triggers never collide";
    }
    EXPECT_EQ(zoneLog->First("TriggerEnter")->other, "Probe");
    EXPECT_EQ(probeLog->First("TriggerEnter")->other, "Zone");
    // Inside from x = -1.25 to 1.25 at 0.1 m per step: about 25 steps of overlap.
    EXPECT_NEAR(zoneLog->Count("TriggerStay"), 24, 2);
}

TEST_F(ContactTest, TriggerRidingOnABodyMovesWithIt) {
    StaticBox("Post", {5, 0, 0}, {1, 4, 1});
    GameObject* car = GameObject::Create("Car");
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    GameObject* sensor = GameObject::Create("Sensor", car->transform());
    sensor->transform()->SetLocalPosition({0, 0, 0.5f});
    auto* zone = sensor->AddComponent<SphereCollider>();
    zone->SetIsTrigger(true);
    auto* carLog = car->AddComponent<ContactLog>();  // messages reach the body's object too
    rt.StepFrame();
    EXPECT_EQ(zone->attachedRigidbody(), rb);
    rb->SetVelocity({5, 0, 0});
    rt.RunFrames(100);  // the sensor passes the post; the body itself has no solid shape
    EXPECT_EQ(carLog->Sequence(), "TriggerEnter TriggerStay TriggerExit");
    EXPECT_EQ(carLog->First("TriggerEnter")->other, "Post");
    EXPECT_NEAR(zone->bounds().center.x, rb->position().x, 1e-3f);
    EXPECT_NEAR(zone->bounds().center.z, 0.5f, 1e-3f);
}

TEST_F(ContactTest, TriggerOverlapNeedsRealContactNotJustBounds) {
    // A sphere whose bounds overlap the rotated trigger's bounds but not the trigger itself.
    GameObject* zone = StaticBox("Zone", Vector3::zero(), {2, 2, 2});
    zone->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* log = zone->AddComponent<ContactLog>();
    Rigidbody* ball = DynamicSphere("Ball", {1.25f, 0, 1.25f}, 0.3f);
    ball->SetUseGravity(false);
    rt.RunFrames(5);
    EXPECT_EQ(log->entries.size(), 0u);
}

TEST_F(ContactTest, CollisionReportsContactsAndRelativeVelocity) {
    GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* groundLog = ground->AddComponent<ContactLog>();
    Rigidbody* ball = DynamicSphere("Ball", {0, 2.5f, 0}, 0.5f, 2.0f);
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    rt.RunFrames(100);

    const ContactLog::Entry* hit = ballLog->First("CollisionEnter");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(ballLog->Count("CollisionEnter"), 1);
    EXPECT_GT(ballLog->Count("CollisionStay"), 10);
    const Collision& c = hit->collision;
    EXPECT_EQ(c.collider.get(), ground->GetComponent<BoxCollider>());
    EXPECT_EQ(c.rigidbody.get(), nullptr);
    EXPECT_EQ(c.transform.get(), ground->transform());
    ASSERT_FALSE(c.contacts.empty());
    for (const ContactPoint& p : c.contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "normals point at the receiver";
        EXPECT_NEAR(p.point.y, 0.0f, 0.1f);
        EXPECT_EQ(p.thisCollider.get(), ball->GetComponent<SphereCollider>());
        EXPECT_EQ(p.otherCollider.get(), ground->GetComponent<BoxCollider>());
    }
    // Fell about 2 m: the closing speed is about sqrt(2 g h) = 6.3 m/s.
    const float closing = Vector3::Dot(c.relativeVelocity, c.contacts[0].normal);
    EXPECT_GT(closing, 5.5f);
    EXPECT_LT(closing, 7.0f);
    EXPECT_GT(c.impulse.y, 0.0f);

    // The static side sees the mirror image.
    const ContactLog::Entry* seen = groundLog->First("CollisionEnter");
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->collision.rigidbody.get(), ball);
    EXPECT_NEAR(seen->collision.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Dot(seen->collision.relativeVelocity, seen->collision.contacts[0].normal), closing,
                1e-4f);

    // Lifting the ball off ends the contact once.
    ball->SetPosition({0, 5, 0});
    ball->SetVelocity(Vector3::zero());
    rt.StepFrame();
    rt.StepFrame();
    EXPECT_EQ(ballLog->Count("CollisionExit"), 1);
    EXPECT_EQ(groundLog->Count("CollisionExit"), 1);
}

TEST_F(ContactTest, ContactsNameTheChildColliderThatTouched) {
    Ground(GridMesh(4, 20.0f));
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({0, 2, 0});
    car->AddComponent<BoxCollider>()->SetSize({2, 0.5f, 4});
    GameObject* skid = GameObject::Create("Skid", car->transform());
    skid->transform()->SetLocalPosition({0, -0.5f, 1.5f});
    auto* skidCollider = skid->AddComponent<BoxCollider>();
    skidCollider->SetSize({1, 0.5f, 1});
    car->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
    auto* carLog = car->AddComponent<ContactLog>();
    auto* skidLog = skid->AddComponent<ContactLog>();
    rt.RunFrames(80);
    // Only the skid reaches the ground; the message goes to its object and to the body's object.
    for (ContactLog* log : {carLog, skidLog}) {
        const ContactLog::Entry* e = log->First("CollisionEnter");
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(log->Count("CollisionEnter"), 1);
        EXPECT_EQ(e->other, "Ground");
        for (const ContactPoint& p : e->collision.contacts) EXPECT_EQ(p.thisCollider.get(), skidCollider);
    }
    EXPECT_NEAR(car->transform()->position().y, 0.75f, 0.02f);  // resting on the skid
}

TEST_F(ContactTest, LayerMatrixAndIgnoredPairsStopContacts) {
    const int road = 9, ghost = 8;
    GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40}, road);
    Physics::IgnoreLayerCollision(ghost, road);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(road, ghost));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(road, road));

    Rigidbody* layered = DynamicBox("Layered", {0, 1, 0}, Vector3::one(), 1.0f, ghost);
    Rigidbody* paired = DynamicBox("Paired", {3, 1, 0}, Vector3::one(), 1.0f);
    Physics::IgnoreCollision(paired->GetComponent<BoxCollider>(), ground->GetComponent<BoxCollider>());
    Rigidbody* normal = DynamicBox("Normal", {6, 1, 0}, Vector3::one(), 1.0f);
    Rigidbody* later = DynamicBox("Later", {9, 1, 0}, Vector3::one(), 1.0f);
    rt.RunFrames(60);
    EXPECT_LT(layered->position().y, -2.0f);
    EXPECT_LT(paired->position().y, -2.0f);
    EXPECT_NEAR(normal->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(later->position().y, 0.5f, 0.02f);

    // Ignoring a pair that is already resting drops it at once; so does moving it to an ignored layer.
    Physics::IgnoreCollision(later->GetComponent<BoxCollider>(), ground->GetComponent<BoxCollider>());
    normal->gameObject()->SetLayer(ghost);
    rt.RunFrames(30);
    EXPECT_LT(later->position().y, 0.0f);
    EXPECT_LT(normal->position().y, 0.0f);
}

TEST_F(ContactTest, SharedMaterialFrictionChangesAtRunTime) {
    auto ice = std::make_shared<PhysicMaterial>("ice");
    ice->dynamicFriction = 0.0f;
    ice->frictionCombine = PhysicMaterialCombine::Minimum;
    GameObject* floor = StaticBox("Floor", {0, -0.5f, 0}, {200, 1, 20});
    floor->GetComponent<BoxCollider>()->sharedMaterial = ice;
    Rigidbody* box = DynamicBox("Box", {-80, 0.25f, 0}, {2, 0.5f, 2});  // flat: it slides, never tips
    box->GetComponent<BoxCollider>()->sharedMaterial = ice;
    rt.StepFrame();
    box->SetVelocity({5, 0, 0});
    rt.RunFrames(25);
    EXPECT_NEAR(box->velocity().x, 5.0f, 0.05f) << "no friction on ice";

    ice->dynamicFriction = 1.0f;  // every collider using the material sees it
    rt.RunFrames(40);             // about 0.5 s at 1 g of braking
    EXPECT_LT(box->velocity().x, 0.1f);
}

// Removes the other object, or switches its own collider off, from inside a callback.
class Wrecker : public Behaviour {
public:
    bool destroyOther = false;
    int calls = 0;
    void OnCollisionEnter(const Collision& c) override {
        ++calls;
        if (destroyOther)
            DestroyImmediate(c.gameObject.get());
        else
            GetComponent<Collider>()->SetEnabled(false);
    }
    void OnTriggerEnter(Collider& other) override {
        ++calls;
        DestroyImmediate(other.gameObject());
    }
};

TEST_F(ContactTest, CallbacksMayDestroyObjectsAndDisableColliders) {
    StaticBox("Ground", {0, -0.5f, 0}, {2, 1, 2});
    StaticBox("Pad", {3, -0.5f, 0}, {2, 1, 2});
    Rigidbody* a = DynamicBox("A", {0, 0.6f, 0});
    a->gameObject()->AddComponent<Wrecker>()->destroyOther = true;
    Rigidbody* b = DynamicBox("B", {3, 0.6f, 0});
    auto* wb = b->gameObject()->AddComponent<Wrecker>();
    GameObject* zone = StaticBox("Zone", {6, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone->AddComponent<Wrecker>();
    Rigidbody* victim = DynamicSphere("Victim", {6, 0, 0}, 0.3f);
    victim->SetUseGravity(false);
    Ref<GameObject> victimRef(victim->gameObject());
    rt.RunFrames(40);
    EXPECT_EQ(GameObject::Find("Ground"), nullptr) << "A destroyed the ground";
    EXPECT_FALSE(b->GetComponent<Collider>()->enabled());
    EXPECT_EQ(wb->calls, 1);
    EXPECT_FALSE(victimRef) << "the trigger destroyed its visitor";
    EXPECT_LT(a->position().y, -1.0f) << "with the ground gone, A falls";
    EXPECT_LT(b->position().y, -1.0f) << "without its collider, B falls through the pad";
}

}  // namespace
