/*
 * Checks that the world poses a Transform keeps stay right through turns, moves, scaling and
 * reparenting. A table of steps runs in order on one small tree, each step starting from the state
 * the last one left. After each step every transform is compared with a pose recomputed from local
 * values alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

using namespace Engine;

namespace {

// World pose worked out from the local poses up the chain, without the transforms' kept values.
Matrix4x4 ChainMatrix(const Transform* t) {
    // The parent's matrix goes on the left, so a point passes through the local pose first and
    // then through each ancestor up to the root.
    Matrix4x4 m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    return t->parent() ? ChainMatrix(t->parent()) * m : m;
}
// Multiplies rotations only: once an uneven scale sits above a turned child, the matrix is sheared
// and gives no exact rotation back.
Quaternion ChainRotation(const Transform* t) {
    return t->parent() ? ChainRotation(t->parent()) * t->localRotation() : t->localRotation();
}

void ExpectPoseFollowsChain(const Transform* t, const std::string& step) {
    SCOPED_TRACE(step + ": " + t->gameObject()->name);
    // A local position is a point in the parent's space, so the parent's matrix applies to it, not
    // the transform's own.
    const Vector3 expected =
        t->parent() ? ChainMatrix(t->parent()).MultiplyPoint3x4(t->localPosition()) : t->localPosition();
    EXPECT_LT((t->position() - expected).magnitude(), 1e-4f);
    // A quaternion and its negative are the same rotation, so the dot product may be near 1 or -1.
    EXPECT_GT(std::fabs(Quaternion::Dot(t->rotation(), ChainRotation(t))), 1.0f - 1e-5f);
    EXPECT_LT((t->TransformPoint({1, 2, 3}) - ChainMatrix(t).MultiplyPoint3x4({1, 2, 3})).magnitude(), 1e-4f);
}

// Each step reads some poses (so they are kept), changes the hierarchy, then checks every pose.
TEST(TransformTest, KeptWorldPoseFollowsEveryChangeOfTheTransformAndItsAncestors) {
    Runtime rt;
    Transform* root = GameObject::Create("root")->transform();
    Transform* a = GameObject::Create("a", root)->transform();
    Transform* b = GameObject::Create("b", a)->transform();
    Transform* other = GameObject::Create("other")->transform();
    // Puts b at world (1, 3, 3) before its own turn. Both a and b lie off the root's y axis, so
    // the first step's turn moves them.
    a->SetLocalPosition({1, 0, 2});
    b->SetLocalPosition({0, 3, 1});
    b->SetLocalEulerAngles({0, 30, 0});

    struct Step {
        const char* name;
        std::function<void()> read;  // what is asked before the change
        std::function<void()> change;
    };
    // The order matters: a's scale of (2, 1, 0.5) is still in force in later steps, and b must
    // have become a root before it goes back under a.
    const std::vector<Step> steps = {
        // Only rotations were asked for: no matrix is kept anywhere above b.
        {"root turns", [&] { b->rotation(); },
         [&] {
             root->SetLocalEulerAngles({0, 90, 0});
         }},
        {"root moves", [&] { b->position(); },
         [&] {
             root->SetLocalPosition({5, 0, -3});
         }},
        {"middle scales", [&] { b->TransformPoint({}); },
         [&] {
             a->SetLocalScale({2, 1, 0.5f});
         }},
        {"middle turns",
         [&] {
             b->rotation();
             b->position();
         },
         [&] {
             a->Rotate({10, 0, 20});
         }},
        {"child reparented",
         [&] {
             b->position();
             other->position();
         },
         [&] { b->SetParent(other, false); }},
        {"new parent moves", [&] { b->rotation(); },
         [&] {
             other->SetPositionAndRotation({0, 1, 0}, Quaternion::Euler(0, -45, 0));
         }},
        {"child becomes a root", [&] { b->position(); }, [&] { b->SetParent(nullptr, false); }},
        {"child back under root, world pose kept",
         [&] {
             b->rotation();
             a->position();
         },
         [&] { b->SetParent(a, true); }},
        {"root moves again",
         [&] {
             b->position();
             b->rotation();
         },
         [&] {
             root->Translate({0, 2, 0}, true);
         }},
    };
    for (const Step& step : steps) {
        step.read();
        step.change();
        // Transforms the step should leave alone are checked too, such as other when root moves.
        for (const Transform* t : {root, a, b, other}) ExpectPoseFollowsChain(t, step.name);
    }
}

}  // namespace
