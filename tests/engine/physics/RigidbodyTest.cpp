/*
 * Builds small physics scenes, steps them for a fixed number of frames and compares the resulting
 * poses, speeds and sleep states with values worked out by hand. The fixture-based tests share its
 * runtime `rt`, and nothing moves until they step it, so inputs are set between steps and results
 * read after them. Expected resting heights come from half the size of a shape above the ground
 * surface. The last test instead gives each run a runtime of its own and compares exact bit
 * patterns, within this process and against a second copy of the program.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PhysicsTestUtil.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Engine;
using namespace Engine::PhysicsTest;

namespace {

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, BoxFallsAndRestsOnTriangleMesh) {
    Ground(GridMesh(8, 20.0f));
    Rigidbody* box = DynamicBox("Box", {0.3f, 3.0f, -0.2f});
    // The box has 2.5 m to fall before its half-height of 0.5 meets the ground at y = 0. The
    // remaining frames let it settle, so the checks below see a body at rest and also catch any
    // sideways drift.
    rt.RunFrames(150);
    Vector3 p = box->transform()->position();
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.x, 0.3f, 0.01f);
    EXPECT_NEAR(p.z, -0.2f, 0.01f);
    EXPECT_LT(box->velocity().magnitude(), 0.05f);
    // The transform and the body agree.
    EXPECT_NEAR((box->position() - p).magnitude(), 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ForceModesScaleWithMassAsDocumented) {
    // Without gravity, the inputs below are the only source of motion.
    Physics::SetGravity(Vector3::zero());
    struct Case {
        ForceMode mode;
        float mass;
        float expected;  // speed after one step for an input of 10
    };
    // With a step of 0.02 s the expected speeds are 0.1 and 0.05 for Force, 0.2 for Acceleration,
    // 5 and 2.5 for Impulse, and 10 for VelocityChange. Force and Impulse appear with two masses
    // to show the division by mass; the other two use a mass other than 1 to show that it has no
    // effect.
    const Case cases[] = {
        {ForceMode::Force, 2.0f, 10.0f / 2.0f * kStep}, {ForceMode::Force, 4.0f, 10.0f / 4.0f * kStep},
        {ForceMode::Acceleration, 4.0f, 10.0f * kStep}, {ForceMode::Impulse, 2.0f, 10.0f / 2.0f},
        {ForceMode::Impulse, 4.0f, 10.0f / 4.0f},       {ForceMode::VelocityChange, 4.0f, 10.0f},
    };
    std::vector<Rigidbody*> bodies;
    // The boxes stand 3 m apart along X and are pushed along Z, so they never touch each other.
    for (size_t i = 0; i < std::size(cases); ++i)
        bodies.push_back(DynamicBox("B" + std::to_string(i), {static_cast<float>(i) * 3.0f, 0, 0},
                                    Vector3::one(), cases[i].mass));
    rt.StepFrame();  // bodies join the world
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Drag would take some of the spin away during the step and break the plain formulas used
        // below.
        bodies[i]->SetAngularDrag(0.0f);
        bodies[i]->AddForce({0, 0, 10}, cases[i].mode);
        bodies[i]->AddTorque({0, 10, 0}, cases[i].mode);
        EXPECT_EQ(bodies[i]->velocity().z, 0.0f) << "forces wait for the step";
    }
    rt.StepFrame();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(bodies[i]->velocity().z, cases[i].expected, 1e-4f);
        // Torque modes follow the same rules with the inertia tensor in place of the mass.
        const float inertia = bodies[i]->inertiaTensor().y;
        // For the unit cube of mass 2 the inertia is 2 / 6, so Force gives 10 / 0.333 * 0.02 = 0.6
        // rad/s and Impulse gives 30 rad/s.
        float spin = 0.0f;
        switch (cases[i].mode) {
            case ForceMode::Force:
                spin = 10.0f / inertia * kStep;
                break;
            case ForceMode::Acceleration:
                spin = 10.0f * kStep;
                break;
            case ForceMode::Impulse:
                spin = 10.0f / inertia;
                break;
            case ForceMode::VelocityChange:
                spin = 10.0f;
                break;
        }
        // The body limits its own spin, so a large result such as the 30 rad/s above has to be cut
        // to the same limit before comparing.
        spin = std::min(spin, bodies[i]->maxAngularVelocity());
        // The tolerance grows with the spin once it exceeds 1 rad/s: 0.01 at 10 rad/s, but still
        // 0.001 for the slow cases.
        EXPECT_NEAR(bodies[i]->angularVelocity().y, spin, 1e-3f * std::max(1.0f, spin));
    }
    // A unit cube's inertia is mass / 6 on each axis.
    EXPECT_NEAR(bodies[0]->inertiaTensor().x, 2.0f / 6.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ForceAtPositionSpinsAndMaxAngularVelocityClamps) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody* rb = DynamicBox("Box", Vector3::zero(), {2, 2, 2}, 6.0f);  // inertia 4 per axis
    rt.StepFrame();
    rb->SetAngularDrag(0.0f);
    // Far above the expected 0.25 rad/s, so the limit plays no part in the first half of the test.
    rb->SetMaxAngularVelocity(100.0f);
    // An impulse of 1 along +Z one metre to the right: v = 1/6, spin about -Y of (r x J) / I = 0.25.
    rb->AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
    rt.StepFrame();
    EXPECT_NEAR(rb->velocity().z, 1.0f / 6.0f, 1e-5f);
    EXPECT_NEAR(rb->angularVelocity().y, -0.25f, 1e-4f);
    // A point's velocity is v + w x r. With w = -0.25 about Y and r = 1 along X the second term is
    // +0.25 along Z, which adds to the linear 1/6.
    Vector3 edge = rb->GetPointVelocity(rb->worldCenterOfMass() + Vector3{1, 0, 0});
    EXPECT_NEAR(edge.z, 1.0f / 6.0f + 0.25f, 1e-3f);

    rb->SetMaxAngularVelocity(2.0f);
    // Adds 100 rad/s to the small spin left from before; the step must cut the total to the new
    // limit of 2.
    rb->AddTorque({0, 100, 0}, ForceMode::VelocityChange);
    rt.StepFrame();
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, CentreOfMassAndCompoundOfChildColliders) {
    Physics::SetGravity(Vector3::zero());
    GameObject* car = GameObject::Create("Car");
    car->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
    GameObject* roof = GameObject::Create("Roof", car->transform());
    roof->transform()->SetLocalPosition({0, 1, 0});
    roof->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
    // The body is added after both colliders and has to pick up the one on the child object as
    // well. The checks that follow run without a step, so the link and the mass data must be ready
    // at once.
    auto* rb = car->AddComponent<Rigidbody>();
    EXPECT_EQ(roof->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    // Two equal boxes: the centre of mass lies between them.
    EXPECT_NEAR(rb->centerOfMass().y, 0.5f, 1e-5f);
    // This replaces the computed centre with a local offset. The car sits unrotated at the origin,
    // so the local and world values are equal.
    rb->SetCenterOfMass({0, -0.5f, 0});
    EXPECT_NEAR(rb->worldCenterOfMass().y, -0.5f, 1e-5f);
    EXPECT_NEAR(car->transform()->position().y, 0.0f, 1e-6f) << "moving the centre of mass keeps the pose";

    // Rays tell the children apart.
    RaycastHit hit;
    // The roof box is 1 m high and centred at y = 1, so its top is at 1.5 and a ray from y = 5
    // travels 3.5. No frame has run since the colliders were added, so queries must see them
    // without one.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider.get(), roof->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody.get(), rb);
    // The hit names the child's collider, but its transform is that of the object holding the
    // body.
    EXPECT_EQ(hit.transform.get(), car->transform());
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);

    // A torque spins the whole compound about its centre of mass.
    rb->SetAngularDrag(0.0f);
    // At 1 rad/s, ten frames turn the car by about 0.2 rad. Its origin swings around the shifted
    // centre of mass while that centre stays where it is.
    rb->AddTorque({0, 0, 1}, ForceMode::VelocityChange);
    rt.RunFrames(10);
    EXPECT_NEAR(rb->worldCenterOfMass().y, -0.5f, 1e-4f);
    // The roof was placed 1 m from the car, and a rigid compound must keep that distance as it
    // turns.
    EXPECT_NEAR((roof->transform()->position() - car->transform()->position()).magnitude(), 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushes) {
    Physics::SetGravity(Vector3::zero());
    GameObject* pusher = GameObject::Create("Pusher");
    pusher->transform()->SetPosition({-2, 0, 0});
    pusher->AddComponent<BoxCollider>();
    auto* kin = pusher->AddComponent<Rigidbody>();
    kin->SetIsKinematic(true);
    Rigidbody* ball = DynamicSphere("Ball", {0, 0, 0}, 0.5f);
    // Sixty moves of 0.05 take the pusher's centre from x = -2 to x = 1, through the ball's start
    // at 0, so a ball that was not pushed would be run over.
    for (int i = 0; i < 60; ++i) {
        // The transform moves before the step, which turns the change of pose into a velocity:
        // 0.05 m in 0.02 s. Contacts need that velocity to push the ball along instead of only
        // separating the shapes.
        pusher->transform()->Translate({0.05f, 0, 0});  // 2.5 m/s
        rt.StepFrame();
    }
    EXPECT_NEAR(kin->position().x, pusher->transform()->position().x, 1e-5f);
    EXPECT_NEAR(kin->velocity().x, 2.5f, 1e-3f);
    EXPECT_GT(ball->transform()->position().x, 0.5f) << "the ball was pushed along";
    EXPECT_GT(ball->velocity().x, 1.0f);
    EXPECT_NEAR(pusher->transform()->position().x, -2.0f + 3.0f, 1e-4f) << "nothing pushes a kinematic body";
}

TEST_F(RigidbodyTest, SwitchesSleepKinematicConstraintsAndDetectCollisions) {
    StaticBox("Ground", {0, -0.5f, 0}, {60, 1, 60});
    Rigidbody* sleeper = DynamicBox("Sleeper", {0, 3, 0});
    Rigidbody* frozen = DynamicBox("Frozen", {4, 0.5f, 0});
    // Z stays free, so one diagonal push can show both the blocked and the open axis.
    frozen->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    Rigidbody* ghost = DynamicBox("Ghost", {8, 0.5f, 0});
    ghost->SetDetectCollisions(false);
    Rigidbody* parked = DynamicBox("Parked", {12, 2, 0});
    parked->SetIsKinematic(true);
    // The bodies join the world in this step, before Sleep is called on one of them.
    rt.StepFrame();

    // Sleeping in mid-air: it stays put until something wakes it.
    sleeper->Sleep();
    EXPECT_TRUE(sleeper->IsSleeping());
    rt.RunFrames(10);
    // The tolerance leaves room for the small drop during the one step taken before Sleep.
    EXPECT_NEAR(sleeper->position().y, 3.0f, 0.05f);
    sleeper->AddForce({0, -1, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(sleeper->IsSleeping()) << "forces wake a body";

    // The 40 frames also serve the other bodies: the sleeper, now awake, needs about 0.6 s to
    // land, and the ghost has been falling for 51 frames by the end, about 1 s or 5 m.
    frozen->AddForce({5, 0, 5}, ForceMode::VelocityChange);
    rt.RunFrames(40);
    EXPECT_NEAR(frozen->position().x, 4.0f, 1e-4f) << "X is frozen";
    EXPECT_GT(frozen->position().z, 1.0f);
    EXPECT_LT(Quaternion::Angle(frozen->rotation(), Quaternion::identity()), 0.01f);
    EXPECT_LT(ghost->position().y, -2.0f) << "a body that detects nothing falls through the ground";
    EXPECT_NEAR(parked->position().y, 2.0f, 1e-6f) << "kinematic bodies ignore gravity";
    EXPECT_NEAR(sleeper->position().y, 0.5f, 0.02f);

    // Switching back to dynamic lets it fall from where its transform is.
    parked->transform()->SetPosition({12, 1.5f, 0});
    // The body takes over the new pose while it is still kinematic, and is handed to gravity only
    // afterwards.
    rt.StepFrame();
    parked->SetIsKinematic(false);
    rt.RunFrames(60);
    EXPECT_NEAR(parked->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(parked->position().x, 12.0f, 0.01f);
}

TEST_F(RigidbodyTest, BodiesStackAndSleepWhileStaticCollidersComeAndGo) {
    // Static colliders before and after the bodies, so removals reorder Bullet's object list.
    StaticBox("Ground", {0, -0.5f, 0}, {60, 1, 60});
    std::vector<GameObject*> posts;
    for (int i = 0; i < 6; ++i) posts.push_back(StaticBox("Post", {20.0f + 3.0f * i, 1, 20}, {1, 2, 1}));
    Rigidbody* lower = DynamicBox("Lower", {0, 2, 0});
    posts.push_back(StaticBox("Late post", {-20, 1, -20}, {1, 2, 1}));
    rt.RunFrames(5);
    // Destroyed posts stay in the vector, so the indices keep naming the same posts, but entries 0
    // and 1 must not be used after their removal.
    Destroy(posts[0]);
    posts[3]->GetComponent<BoxCollider>()->SetEnabled(false);
    rt.RunFrames(5);
    posts[3]->GetComponent<BoxCollider>()->SetEnabled(true);
    Destroy(posts[1]);
    rt.RunFrames(2);
    Rigidbody* upper = DynamicBox("Upper", {0.1f, 4, 0});
    // About 4 s: enough for the upper box to land and for both to stay still long enough to fall
    // asleep.
    rt.RunFrames(200);
    EXPECT_NEAR(lower->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(upper->position().y, 1.5f, 0.05f) << "the upper box rests on the lower one";
    EXPECT_TRUE(lower->IsSleeping() && upper->IsSleeping()) << "a resting stack falls asleep";
    // Waking the lower box wakes the stack it belongs to; pushed out, the upper box falls.
    lower->AddForce({6, 0, 0}, ForceMode::VelocityChange);
    rt.RunFrames(120);
    EXPECT_GT(lower->position().x, 1.5f);
    EXPECT_NEAR(upper->position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, ConvexMeshBodyRestsOnItsHull) {
    Ground(GridMesh(8, 20.0f));
    // A 2 x 1 x 2 box as a mesh: convex, and as a plain mesh on a dynamic body (used as its hull).
    auto cube = std::make_shared<Mesh>("Cube");
    // The three low bits of i pick the sign on X, Y and Z, so 0 to 7 visit each corner once; i = 5
    // gives (1, -0.5, 1). No triangles are filled in, as a hull needs only the points.
    for (int i = 0; i < 8; ++i)
        cube->vertices.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 0.5f : -0.5f, i & 4 ? 1.0f : -1.0f});
    for (int c = 0; c < 2; ++c) {
        GameObject* go = GameObject::Create("Chassis" + std::to_string(c));
        go->transform()->SetPosition({4.0f * static_cast<float>(c), 2, 0});
        auto* mc = go->AddComponent<MeshCollider>();
        // Chassis0 asks for a convex shape, while Chassis1 leaves the flag off and must behave the
        // same because it belongs to a dynamic body.
        mc->SetConvex(c == 0);
        mc->SetSharedMesh(cube);
        go->AddComponent<Rigidbody>()->SetMass(100.0f);
    }
    rt.RunFrames(120);
    for (int c = 0; c < 2; ++c) {
        Rigidbody* rb = GameObject::Find("Chassis" + std::to_string(c))->GetComponent<Rigidbody>();
        EXPECT_NEAR(rb->position().y, 0.5f, 0.03f) << c;
        // The corners are symmetric about the origin, so the hull's centre of mass must be there
        // too.
        EXPECT_NEAR(rb->centerOfMass().y, 0.0f, 1e-4f);
    }
}

// Boxes dropped onto turned, gently bumpy ground of both static kinds land and rest on it. A tall
// spike at the ground's corner makes its bounds reach far above the boxes, so each box's pair with
// the ground exists for the whole fall while no triangle is near, and must still catch the landing.
class GroundKindTest : public PhysicsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(GroundKindTest, BoxesLandOnTurnedBumpyGround) {
    const bool field = GetParam();
    // Local height of the surface (metres) over the ground's 20 x 20 m square.
    auto surface = [](float x, float z) {
        // Only the exact corner (0, 0) gets the 10 m spike; elsewhere the surface stays between
        // 0.35 and 0.65. Both builders below produce that corner as an exact zero, which the
        // comparison relies on.
        return x == 0.0f && z == 0.0f ? 10.0f : 0.5f + 0.15f * std::sin(0.9f * x) * std::cos(0.7f * z);
    };
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({-10, 1, -10});
    ground->transform()->SetEulerAngles({0, 25, 0});
    constexpr int kSamples = 11;  // every 2 m
    if (field) {
        std::vector<float> heights;
        // Samples go row by row, with x running fastest. Heights are stored as fractions of the
        // field's 10 m vertical size, so 0.5 m becomes 0.05 and the spike becomes 1.
        for (int z = 0; z < kSamples; ++z)
            for (int x = 0; x < kSamples; ++x)
                heights.push_back(surface(2.0f * static_cast<float>(x), 2.0f * static_cast<float>(z)) /
                                  10.0f);
        auto* hf = ground->AddComponent<HeightFieldCollider>();
        hf->SetSize({20, 10, 20});
        ASSERT_TRUE(hf->SetHeights(kSamples, kSamples, heights));
    } else {
        MeshPtr mesh = GridMesh(kSamples - 1, 20.0f);
        // The grid is centred on its origin, so it is moved by 10 to cover 0 to 20 like the height
        // field. The height is set after the move because the surface function expects the moved
        // coordinates.
        for (Vector3& v : mesh->vertices) {
            v += Vector3{10, 0, 10};
            v.y = surface(v.x, v.z);
        }
        ground->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    }
    std::vector<Rigidbody*> boxes;
    for (int i = 0; i < 3; ++i) {
        // These are points in the ground's local space, inside the square and away from the spike.
        // TransformPoint then applies the ground's turn and offset.
        const Vector3 at = {6.0f + 3.0f * static_cast<float>(i), 8.0f, 7.0f + 2.5f * static_cast<float>(i)};
        boxes.push_back(DynamicBox("Box" + std::to_string(i), ground->transform()->TransformPoint(at),
                                   Vector3::one(), 1.0f, 1));
    }
    rt.RunFrames(200);
    for (Rigidbody* box : boxes) {
        const Vector3 p = box->position();
        RaycastHit hit;
        // The ray starts above the box, and the layer mask makes it pass through and report the
        // ground beneath.
        ASSERT_TRUE(Physics::Raycast({p.x, 30, p.z}, Vector3::down(), hit, 60.0f, LayerMask::Of(0)));
        // On flat ground the gap would be 0.5. Slopes and bumps raise it a little, while a smaller
        // value means the box sank in and a larger one that it hangs above the surface.
        EXPECT_GT(p.y - hit.point.y, 0.4f) << box->gameObject()->name;
        EXPECT_LT(p.y - hit.point.y, 0.75f) << box->gameObject()->name;
        EXPECT_LT(box->velocity().magnitude(), 0.1f) << box->gameObject()->name;
    }
}

INSTANTIATE_TEST_SUITE_P(MeshAndHeightField, GroundKindTest, ::testing::Bool());

// One scene, stepped a fixed number of times: the bit patterns of every body's pose.
std::string RunDeterminismScene() {
    // The runtime lives only as long as this call, so each run starts from a new scene. The poses
    // are read before it goes away.
    Runtime rt{nullptr, RuntimeSettings{0.02f, 0.02f}};
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshCollider>()->SetSharedMesh(GridMesh(16, 30.0f));
    std::vector<Rigidbody*> bodies;
    // Boxes and spheres alternate in a loose, tilted tower that collapses into a pile. The many
    // contacts make the result sensitive to the order in which they are handled, which is what the
    // comparison is meant to expose.
    for (int i = 0; i < 12; ++i) {
        GameObject* go = GameObject::Create("B" + std::to_string(i));
        go->transform()->SetPosition({0.37f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i),
                                      0.21f * static_cast<float>(i % 4)});
        go->transform()->SetRotation(
            Quaternion::Euler(7.0f * static_cast<float>(i), 3.0f * static_cast<float>(i), 0));
        if (i % 2)
            go->AddComponent<SphereCollider>()->SetRadius(0.4f);
        else
            go->AddComponent<BoxCollider>()->SetSize({0.8f, 0.5f, 1.2f});
        bodies.push_back(go->AddComponent<Rigidbody>());
    }
    rt.RunFrames(120);
    std::string out;
    for (Rigidbody* rb : bodies) {
        Vector3 p = rb->position();
        Quaternion q = rb->rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
            std::uint32_t bits;
            // Comparing raw bits shows even a difference in the last digit, which rounded decimal
            // text could hide. Each float gives exactly eight hex digits, for example 3f800000 for
            // 1.0, so a body takes 56 characters and the whole result has a fixed length.
            std::memcpy(&bits, &f, sizeof bits);
            char buf[16];
            std::snprintf(buf, sizeof buf, "%08x", bits);
            out += buf;
        }
    }
    return out;
}

TEST(RigidbodyDeterminism, SameSceneGivesBitIdenticalPoses) {
    // With this variable set, the process is the child started below: it prints its poses and
    // returns, so it does not start another child.
    if (const char* mode = std::getenv("QV_PHYSICS_DETERMINISM_CHILD")) {
        (void)mode;
        std::printf("POSES %s\n", RunDeterminismScene().c_str());
        return;
    }
    const std::string first = RunDeterminismScene();
    EXPECT_EQ(first, RunDeterminismScene()) << "same process";

    // And in a fresh process (other addresses, other allocation history).
    std::string cmd = "QV_PHYSICS_DETERMINISM_CHILD=1 /proc/" + std::to_string(getpid()) +
                      "/exe --gtest_filter=RigidbodyDeterminism.SameSceneGivesBitIdenticalPoses 2>/dev/null";
    // The path uses this process's own number because popen runs a shell, for which /proc/self
    // would mean another program. The filter keeps the child to this one test.
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
    pclose(pipe);
    // The child's output also holds the test framework's own lines, so the poses are found by
    // their marker. Skipping its 6 characters and taking as many as the first result has leaves
    // out whatever follows.
    size_t at = output.find("POSES ");
    ASSERT_NE(at, std::string::npos) << output;
    EXPECT_EQ(output.substr(at + 6, first.size()), first) << "other process";
}

}  // namespace
