#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "PhysicsTestUtil.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/PhysicMaterial.h"

using namespace Engine;
using namespace Engine::PhysicsTest;

namespace {

class QueryTest : public PhysicsFixture {};

TEST_F(QueryTest, RaycastSeesOnlyTheLayersInItsMask) {
    // Along +Z from the origin: a trigger, then walls on layers 2 (Ignore Raycast), 8 and 9.
    GameObject* trigger = StaticBox("Trigger", {0, 0, 2}, {2, 2, 0.5f});
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    StaticBox("Hidden", {0, 0, 4}, {2, 2, 0.5f}, 2);
    StaticBox("Eight", {0, 0, 6}, {2, 2, 0.5f}, 8);
    StaticBox("Nine", {0, 0, 8}, {2, 2, 0.5f}, 9);

    struct Case {
        LayerMask mask;
        QueryTriggerInteraction triggers;
        const char* expected;  // nullptr: no hit
    };
    const Case cases[] = {
        {Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "Eight"},
        {Physics::AllLayers, QueryTriggerInteraction::UseGlobal, "Hidden"},
        {Physics::AllLayers, QueryTriggerInteraction::Collide, "Trigger"},
        {LayerMask::Of(9), QueryTriggerInteraction::UseGlobal, "Nine"},
        {LayerMask::Of(8) | LayerMask::Of(9), QueryTriggerInteraction::UseGlobal, "Eight"},
        {LayerMask::None(), QueryTriggerInteraction::Collide, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = Physics::Raycast(Vector3::zero(), {0, 0, 1}, hit, 100.0f, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr) << c.mask.value;
        if (found) {
            EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
        }
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), {0, 0, 3}, hit));
    EXPECT_NEAR(hit.distance, 5.75f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 5.75f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), {0, 0, 1}, 5.7f)) << "stops at maxDistance";
    EXPECT_FALSE(Physics::Linecast(Vector3::zero(), {0, 0, 5.7f}));
    EXPECT_TRUE(Physics::Linecast({0, 0, 10}, {0, 0, 7}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Nine");

    auto all = Physics::RaycastAll(Vector3::zero(), {0, 0, 1}, 100.0f, Physics::AllLayers);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject()->name, "Hidden");
    EXPECT_EQ(all[2].collider->gameObject()->name, "Nine");

    EXPECT_FALSE(Physics::Raycast({0, 0, 6}, {0, 0, 1}, hit, 1.0f))
        << "a ray starting inside misses that collider";
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::zero(), hit));
}

TEST_F(QueryTest, RaycastOnMeshGivesTriangleAndMaterial) {
    auto asphalt = std::make_shared<PhysicMaterial>("asphalt_track");
    GameObject* ground = Ground(GridMesh(4, 8.0f));
    ground->GetComponent<MeshCollider>()->sharedMaterial = asphalt;
    RaycastHit hit;
    // Cell (0, 0) spans x, z in [-4, -2]; its first triangle is the half nearer the origin corner.
    ASSERT_TRUE(Physics::Raycast({-3.5f, 5, -3.5f}, Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    EXPECT_EQ(hit.triangleIndex, 0);
    ASSERT_TRUE(Physics::Raycast({-2.2f, 5, -2.2f}, Vector3::down(), hit));
    EXPECT_EQ(hit.triangleIndex, 1);
    EXPECT_EQ(hit.collider->sharedMaterial->name, "asphalt_track");
    EXPECT_EQ(hit.rigidbody.get(), nullptr);
    EXPECT_EQ(hit.transform.get(), ground->transform());
    // From below the mesh is hit too, with the normal facing the ray.
    ASSERT_TRUE(Physics::Raycast({1, -2, 1}, Vector3::up(), hit));
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-5f);
}

// Nearest hit of a segment on triangles given by their corners in world space, trying each
// triangle (two-sided).
float BruteForceHit(const std::vector<Vector3>& corners, Vector3 from, Vector3 dir, float length) {
    float best = Mathf::Infinity;
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        const Vector3 a = corners[i], e1 = corners[i + 1] - a, e2 = corners[i + 2] - a;
        const Vector3 p = Vector3::Cross(dir, e2);
        const float det = Vector3::Dot(e1, p);
        if (std::fabs(det) < 1e-9f) continue;
        const Vector3 s = from - a;
        const float u = Vector3::Dot(s, p) / det;
        const Vector3 q = Vector3::Cross(s, e1);
        const float v = Vector3::Dot(dir, q) / det;
        const float d = Vector3::Dot(e2, q) / det;
        if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f && d > 0.0f && d <= length) best = std::min(best, d);
    }
    return best;
}

TEST_F(QueryTest, RaysOnABumpyMeshFindTheNearestTriangle) {
    // A hilly, long and narrow strip, turned and moved, with thin triangles along its length.
    MeshPtr mesh = GridMesh(24, 60.0f);
    for (Vector3& v : mesh->vertices) {
        v.z *= 0.2f;
        v.y = 1.5f * std::sin(0.3f * v.x) + 0.4f * std::cos(1.1f * v.z);
    }
    GameObject* ground = Ground(mesh);
    ground->transform()->SetPositionAndRotation({10, -3, 5}, Quaternion::Euler(4, 30, -6));
    Physics::SyncTransforms();
    const Transform& t = *ground->transform();
    std::vector<Vector3> corners;
    for (std::uint32_t i : mesh->triangles) corners.push_back(t.TransformPoint(mesh->vertices[i]));
    struct Case {
        Vector3 from, dir;
        float length;
    };
    std::vector<Case> cases;
    // Short probes down, many over each cell (some exactly over vertices and edges), slanted ones,
    // long rays along and across the strip, and rays that pass beside it.
    for (float x = -31.0f; x <= 31.0f; x += 0.625f)
        for (float z = -6.4f; z <= 6.5f; z += 1.25f) {
            const Vector3 top = t.TransformPoint({x, 3.0f, z});
            cases.push_back({top, t.rotation() * Vector3::down(), 6.0f});
            cases.push_back({top, (t.rotation() * Vector3(0.3f, -1.0f, 0.2f)).normalized(), 8.0f});
        }
    cases.push_back({t.TransformPoint({-35, 1, 0}), t.rotation() * Vector3::right(), 70.0f});
    cases.push_back(
        {t.TransformPoint({0, 8, -10}), (t.rotation() * Vector3(0.1f, -0.5f, 1)).normalized(), 40.0f});
    cases.push_back({t.TransformPoint({0, 3, 9}), t.rotation() * Vector3::down(), 6.0f});
    int hits = 0;
    for (const Case& c : cases) {
        const float expected = BruteForceHit(corners, c.from, c.dir, c.length);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.from, c.dir, hit, c.length);
        ASSERT_EQ(found, expected < Mathf::Infinity) << "from " << c.from.x << ", " << c.from.z;
        if (!found) continue;
        ++hits;
        EXPECT_NEAR(hit.distance, expected, 1e-3f) << "from " << c.from.x << ", " << c.from.z;
    }
    EXPECT_GT(hits, static_cast<int>(cases.size() * 3 / 4));
}

TEST_F(QueryTest, TransformChangesReachQueriesAtTheNextStep) {
    GameObject* wall = StaticBox("Wall", {0, 0, 5}, {4, 4, 1});
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), {0, 0, 1}, 10.0f)) << "a new collider is seen at once";
    wall->transform()->SetPosition({20, 0, 5});
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), {0, 0, 1}, 10.0f));
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), {0, 0, 1}, 10.0f));
    wall->transform()->SetPosition({0, 0, 5});
    rt.StepFrame();
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), {0, 0, 1}, 10.0f));
    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), {0, 0, 1}, 10.0f)) << "disabled colliders leave the world";
}

TEST_F(QueryTest, BoxCastSphereCastAndOverlaps) {
    Ground(GridMesh(4, 20.0f), 9);
    StaticBox("Post", {5, 1, 0}, {1, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::BoxCast({0, 3, 0}, {0.5f, 0.25f, 0.5f}, Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 2.75f, 0.01f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);
    EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
    EXPECT_FALSE(Physics::BoxCast({0, 3, 0}, {0.5f, 0.25f, 0.5f}, Vector3::down(), hit,
                                  Quaternion::identity(), 100.0f, LayerMask::Of(0)));
    // A box turned 45 degrees about Z reaches down by its diagonal.
    ASSERT_TRUE(
        Physics::BoxCast({0, 3, 0}, {0.5f, 0.5f, 0.5f}, Vector3::down(), hit, Quaternion::Euler(0, 0, 45)));
    EXPECT_NEAR(hit.distance, 3.0f - std::sqrt(0.5f), 0.02f);  // edges are rounded by the shape margin

    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.5f, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit.collider->gameObject()->name, "Post");

    auto near = Physics::OverlapSphere({5, 0.4f, 0.8f}, 0.5f);
    ASSERT_EQ(near.size(), 2u);  // the post and the ground below it
    EXPECT_EQ(near[0]->gameObject()->name, "Ground");
    EXPECT_EQ(near[1]->gameObject()->name, "Post");
    EXPECT_TRUE(Physics::OverlapSphere({5, 0.5f, 1.6f}, 0.5f, LayerMask::Of(0)).empty());
    EXPECT_EQ(Physics::OverlapBox({5, 1, 0}, {0.1f, 0.1f, 0.1f}).size(), 1u) << "inside counts as touching";
    EXPECT_TRUE(Physics::CheckSphere({0, 0.2f, 0}, 0.3f));
    EXPECT_FALSE(Physics::CheckSphere({0, 1.2f, 0}, 0.3f));
}

TEST_F(QueryTest, ClosestPointOnConvexShapes) {
    GameObject* go = GameObject::Create("Shapes");
    go->transform()->SetPosition({1, 2, 3});
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 4});  // after the turn: 4 along X, 2 along Z
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetRadius(1.0f);
    sphere->SetCenter({0, 2, 0});
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetDirection(0);
    capsule->SetHeight(4.0f);
    capsule->SetRadius(0.5f);

    auto near = [](Vector3 a, Vector3 b) { return (a - b).magnitude() < 1e-4f; };
    EXPECT_PRED2(near, box->ClosestPoint({10, 2, 3}), Vector3(3, 2, 3));
    EXPECT_PRED2(near, box->ClosestPoint({1, 2, 10}), Vector3(1, 2, 4));
    EXPECT_PRED2(near, box->ClosestPoint({1.5f, 2.5f, 3}), Vector3(1.5f, 2.5f, 3)) << "inside";
    EXPECT_PRED2(near, sphere->ClosestPoint({1, 10, 3}), Vector3(1, 5, 3));
    // The capsule lies along the object's X axis, which the turn points along world -Z.
    EXPECT_PRED2(near, capsule->ClosestPoint({1, 2, -10}), Vector3(1, 2, 1));
    EXPECT_PRED2(near, capsule->ClosestPoint({3, 2, 3}), Vector3(1.5f, 2, 3));
    // The pose can be given instead of the collider's own.
    EXPECT_PRED2(near, Physics::ClosestPoint({0, 10, 0}, *sphere, Vector3::zero(), Quaternion::identity()),
                 Vector3(0, 3, 0));
    EXPECT_TRUE(box->bounds().Contains({2.9f, 1.1f, 3.9f}));
    EXPECT_NEAR(box->bounds().size().x, 4.0f, 1e-4f);
}

TEST_F(QueryTest, HeightFieldIsGround) {
    GameObject* terrain = GameObject::Create("Terrain");
    terrain->transform()->SetPosition({-10, -1, -10});
    auto* field = terrain->AddComponent<HeightFieldCollider>();
    field->SetSize({20, 4, 20});
    // 5 x 5 samples rising along X: 0, 0.25 .. 1 of 4 m, flat along Z; the middle sample bumps up.
    std::vector<float> heights;
    for (int z = 0; z < 5; ++z)
        for (int x = 0; x < 5; ++x)
            heights.push_back(0.25f * static_cast<float>(x) + (x == 2 && z == 2 ? 0.25f : 0.0f));
    ASSERT_TRUE(field->SetHeights(5, 5, heights));
    EXPECT_FALSE(field->SetHeights(5, 4, heights)) << "wrong sample count";

    for (Vector3 at : {Vector3{-9, 0, -9}, Vector3{-2.5f, 0, 3.3f}, Vector3{0, 0, 0}, Vector3{1.2f, 0, -0.7f},
                       Vector3{8, 0, 9}}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({at.x, 20, at.z}, Vector3::down(), hit)) << at.x << "," << at.z;
        float expected = -1.0f + field->SampleHeight(at.x + 10.0f, at.z + 10.0f);
        EXPECT_NEAR(hit.point.y, expected, 1e-3f) << at.x << "," << at.z;
        EXPECT_EQ(hit.collider.get(), field);
    }
    // A ball set on the flat-across-Z slope rolls down towards -X, staying on the surface.
    Rigidbody* ball = DynamicSphere("Ball", {5, 4, 8}, 0.5f);
    rt.RunFrames(100);
    Vector3 p = ball->position();
    EXPECT_LT(p.x, 5.0f);
    EXPECT_NEAR(p.y - 0.5f / std::cos(std::atan(0.2f)), -1.0f + field->SampleHeight(p.x + 10.0f, p.z + 10.0f),
                0.05f);
}

TEST_F(QueryTest, ShortRaysBreakExactTiesAsBulletsTreeWalkDoes) {
    // Pairs of identical boxes on the same spot, strewn over a wide field: a ray meets both at the
    // same distance and the first one Bullet's tree walk visits wins. A short ray through the grid
    // of settled colliders must pick the same box as a long ray aimed at the same spot, which
    // walks Bullet's tree.
    SeededRange next(4242u);
    std::vector<Vector3> spots;
    for (int i = 0; i < 60; ++i) {
        const Vector3 at{next(-200, 200), next(0, 2), next(-200, 200)};
        spots.push_back(at);
        for (int copy = 0; copy < 2; ++copy)
            StaticBox("Box" + std::to_string(i) + (copy ? "b" : "a"), at, {3, 1, 3});
    }
    rt.RunFrames(3);
    int compared = 0;
    for (const Vector3& at : spots) {
        const Vector3 target = at + Vector3{next(-1, 1), 0.5f, next(-1, 1)};
        // Slanted enough that the long ray spans far more grid cells than a short ray may.
        const Vector3 dir =
            Vector3{next(-1, 1) < 0 ? -0.4f : 0.4f, -1, next(-1, 1) < 0 ? -0.4f : 0.4f}.normalized();
        RaycastHit near, far;
        if (!Physics::Raycast(target - dir * 3.0f, dir, near, 4.0f)) continue;
        if (!Physics::Raycast(target - dir * 600.0f, dir, far, 601.0f)) continue;
        const std::string& a = near.collider->gameObject()->name;
        const std::string& b = far.collider->gameObject()->name;
        if (a.substr(0, a.size() - 1) != b.substr(0, b.size() - 1)) continue;  // not the same pair
        ++compared;
        EXPECT_EQ(near.collider.get(), far.collider.get()) << far.collider->gameObject()->name;
    }
    EXPECT_GT(compared, 40);
}

TEST_F(QueryTest, RaysOnATurnedBumpyHeightFieldGiveBulletsOwnHits) {
    // The nearest hit comes from a shorter path than RaycastAll's, which runs Bullet's own test:
    // point, normal and distance must be the same to the last bit, over vertical, slanted, short
    // and long rays, inside the field and across its border.
    GameObject* terrain = GameObject::Create("Terrain");
    terrain->transform()->SetPosition({-20, 2, -15});
    terrain->transform()->SetEulerAngles({0, 30, 0});
    auto* field = terrain->AddComponent<HeightFieldCollider>();
    field->SetSize({40, 6, 30});
    std::vector<float> heights;
    for (int z = 0; z < 7; ++z)
        for (int x = 0; x < 9; ++x)
            heights.push_back(0.5f +
                              0.5f * std::sin(1.7f * static_cast<float>(x) + 2.3f * static_cast<float>(z)));
    ASSERT_TRUE(field->SetHeights(9, 7, heights));
    rt.RunFrames(3);

    SeededRange next(777u);
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        const Vector3 from =
            terrain->transform()->TransformPoint({next(-5, 45), next(6.5f, 12), next(-5, 35)});
        const Vector3 dir =
            i % 2 == 0 ? Vector3::down() : Vector3{next(-1, 1), next(-1, -0.2f), next(-1, 1)}.normalized();
        const float length = i % 3 == 0 ? 100.0f : next(1, 12);
        RaycastHit hit;
        const bool found = Physics::Raycast(from, dir, hit, length);
        const std::vector<RaycastHit> all = Physics::RaycastAll(from, dir, length);
        ASSERT_EQ(found, !all.empty()) << "ray " << i;
        if (!found) continue;
        ++hits;
        EXPECT_EQ(hit.distance, all[0].distance) << "ray " << i;
        EXPECT_TRUE(hit.point == all[0].point && hit.normal == all[0].normal) << "ray " << i;
        EXPECT_EQ(hit.collider.get(), field);
    }
    EXPECT_GT(hits, 120);

    // Vertical rays on each cell's diagonal (where its two triangles meet) and just beside it, on
    // either side: sample (i, j) lies at (5 i, 5 j) in the terrain's frame.
    for (int x = 0; x < 8; ++x)
        for (int z = 0; z < 6; ++z)
            for (float along : {0.25f, 0.5f, 0.75f})
                for (float beside : {0.0f, 1e-4f, -1e-4f, 3e-3f, -3e-3f}) {
                    const float sx = static_cast<float>(x) + 1.0f - along + beside;
                    const float sz = static_cast<float>(z) + along + beside;
                    const Vector3 from = terrain->transform()->TransformPoint({5.0f * sx, 8.0f, 5.0f * sz});
                    RaycastHit hit;
                    ASSERT_TRUE(Physics::Raycast(from, Vector3::down(), hit, 20.0f));
                    const std::vector<RaycastHit> all = Physics::RaycastAll(from, Vector3::down(), 20.0f);
                    ASSERT_FALSE(all.empty());
                    EXPECT_EQ(hit.distance, all[0].distance) << "cell " << x << ", " << z;
                    EXPECT_TRUE(hit.point == all[0].point && hit.normal == all[0].normal)
                        << "cell " << x << ", " << z << " beside " << beside;
                }
}

TEST_F(QueryTest, StaticCollidersFollowTheirTransformsAndAncestorsAfterQuietSteps) {
    // The world skips its static colliders while none of their transforms moved: every way a
    // static pose or shape can change must still reach the queries.
    GameObject* parent = GameObject::Create("Parent");
    GameObject* wall = StaticBox("Wall", {0, 0, 5}, {2, 2, 0.5f});
    wall->transform()->SetParent(parent->transform());
    GameObject* other = GameObject::Create("OtherParent");
    GameObject* ground = Ground(GridMesh(2, 4.0f, -1.0f));
    auto hitZ = [](Vector3 from) {
        RaycastHit hit;
        return Physics::Raycast(from, {0, 0, 1}, hit, 100.0f) ? hit.point.z : -1.0f;
    };
    auto groundY = [] {
        RaycastHit hit;
        return Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 100.0f) ? hit.point.y : 99.0f;
    };
    rt.RunFrames(5);
    EXPECT_NEAR(hitZ(Vector3::zero()), 4.75f, 1e-3f);

    parent->transform()->SetPosition({0, 0, 2});  // an ancestor moves
    rt.RunFrames(1);
    EXPECT_NEAR(hitZ(Vector3::zero()), 6.75f, 1e-3f);

    wall->transform()->SetParent(other->transform());  // a new ancestor, then it moves
    rt.RunFrames(3);
    other->transform()->SetPosition({0, 0, -3});
    rt.RunFrames(1);
    EXPECT_NEAR(hitZ({0, 0, -5}), 3.75f, 1e-3f);

    EXPECT_NEAR(groundY(), -1.0f, 1e-3f);
    const MeshPtr& mesh = ground->GetComponent<MeshCollider>()->sharedMesh();
    for (Vector3& v : mesh->vertices) v.y = -2.0f;  // the mesh is edited in place
    mesh->MarkChanged();
    rt.RunFrames(2);
    EXPECT_NEAR(groundY(), -2.0f, 1e-3f);
}

TEST_F(QueryTest, ShortRaysOverManyStaticCollidersAgreeWithTheFullWalk) {
    // Boxes strewn over a field several grid cells wide, on one large ground box. The nearest hit
    // of a ray must be the first of RaycastAll (Bullet's full tree walk) while colliders settle,
    // move, go, come, and a body falls asleep on them and wakes again.
    SeededRange next(12345u);
    StaticBox("Floor", {0, -1, 0}, {400, 2, 400});
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 150; ++i)
        boxes.push_back(StaticBox("Box" + std::to_string(i), {next(-180, 180), next(0, 3), next(-180, 180)},
                                  {next(1, 12), next(0.5f, 4), next(1, 12)}));
    Rigidbody* crate = DynamicBox("Crate", boxes[0]->transform()->position() + Vector3{0, 8, 0}, {2, 2, 2});

    int compared = 0;
    auto check = [&](const char* when) {
        for (int i = 0; i < 200; ++i) {
            const Vector3 from{next(-190, 190), next(2, 10), next(-190, 190)};
            Vector3 dir{0, -1, 0};
            float length = 12.0f;
            if (i % 4 == 1) dir = Vector3{next(-1, 1), next(-0.3f, 0.3f), next(-1, 1)}.normalized();
            if (i % 4 == 2) length = 40.0f;
            if (i % 8 == 3) length = 400.0f;  // too long for the grid
            if (i % 16 == 5) dir = Vector3{0, -1, 0};
            RaycastHit hit;
            const bool found = Physics::Raycast(from, dir, hit, length);
            const std::vector<RaycastHit> all = Physics::RaycastAll(from, dir, length);
            ASSERT_EQ(found, !all.empty()) << when << " ray " << i;
            if (!found) continue;
            ++compared;
            EXPECT_NEAR(hit.distance, all[0].distance, 1e-5f) << when << " ray " << i;
            // Exact ties between two colliders are told apart by the walk's order, not the id.
            if (all.size() < 2 || all[1].distance != all[0].distance)
                EXPECT_EQ(hit.collider.get(), all[0].collider.get()) << when << " ray " << i;
        }
    };
    check("before the first step");
    rt.RunFrames(3);
    check("settled");
    for (int i = 0; i < 15; ++i)
        boxes[static_cast<size_t>(10 + i)]->transform()->SetPosition(
            {next(-180, 180), next(0, 3), next(-180, 180)});
    for (int i = 0; i < 15; ++i) DestroyImmediate(boxes[static_cast<size_t>(40 + i)]);
    for (int i = 0; i < 15; ++i)
        StaticBox("New" + std::to_string(i), {next(-180, 180), next(0, 3), next(-180, 180)}, {4, 3, 4});
    rt.RunFrames(1);
    check("just moved");
    rt.RunFrames(3);
    check("moved and settled");
    // Moves without removals: the settled ones join the grid as they are, then a rebuild.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 20; ++i)
            boxes[static_cast<size_t>(60 + 20 * round + i)]->transform()->SetPosition(
                {next(-180, 180), next(0, 3), next(-180, 180)});
        rt.RunFrames(4);
        check(round == 0 ? "settled again" : "settled once more");
    }
    rt.RunFrames(300);
    ASSERT_TRUE(crate->IsSleeping());
    check("a sleeping body");
    crate->AddForce({0, 400, 0}, ForceMode::Impulse);
    rt.RunFrames(5);
    check("the body woken");
    EXPECT_GT(compared, 800);
}

}  // namespace
