/*
 * Exercises the small extension helpers for colliders, routines, delays, hierarchy paths, child
 * removal, rect edges, image heights and splines. Most tests build a tiny scene in the fixture's
 * Runtime and compare with values worked out by hand. The spline search is checked twice: on a
 * ten-point circle with chosen windows, and on a forty-point curve against a plain search over
 * each segment. Windows there are half open and may start below zero or run past the last segment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/extensions/ColliderExt.h"
#include "core/extensions/ImageExtensions.h"
#include "core/extensions/ObjectExt.h"
#include "core/extensions/ObjectExtensions.h"
#include "core/extensions/RectTransformExtensions.h"
#include "core/extensions/RoutineExt.h"
#include "core/extensions/SplineExt.h"
#include "core/extensions/TransformExt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Spline.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace Pellucor::Extensions;
using Engine::GameObject;
using Engine::Vector3;

namespace {

class ExtensionsTest : public ::testing::Test {
protected:
    Engine::Runtime rt;
};

TEST_F(ExtensionsTest, ContainsPointIsTrueInsideAndOnTheColliderOnly) {
    GameObject* go = GameObject::Create("Zone");
    go->transform()->SetPosition({10, 0, 0});
    auto* box = go->AddComponent<Engine::BoxCollider>();
    // A size of 2 centred on x = 10 puts the faces at x = 9 and x = 11, so 10.5 is inside and
    // 11.001 is just beyond.
    box->SetSize({2, 2, 2});
    rt.StepFrame();
    EXPECT_TRUE(ColliderExt::ContainsPoint(*box, {10, 0, 0}));
    EXPECT_TRUE(ColliderExt::ContainsPoint(*box, {10.5f, 0.5f, -0.5f}));
    EXPECT_FALSE(ColliderExt::ContainsPoint(*box, {11.001f, 0, 0})) << "1 mm outside";
}

struct Trace {
    std::vector<std::string> steps;
};

// The trace is held by reference across the suspension, so it has to outlive the routine.
Engine::Routine Nested(Trace& t) {
    t.steps.push_back("nested 1");
    co_await Engine::Wait::NextFrame();
    t.steps.push_back("nested 2");
}

Engine::Routine Outer(Trace& t) {
    t.steps.push_back("outer 1");
    co_await Nested(t);
    t.steps.push_back("outer 2");
    co_await Engine::Wait::NextFrame();
    t.steps.push_back("outer 3");
    co_await Engine::Wait::Seconds(1);
    t.steps.push_back("after the wait");
}

Engine::Routine Failing() {
    co_await Engine::Wait::NextFrame();
    throw std::runtime_error("broken");
}

TEST_F(ExtensionsTest, WaitRoutineRunsNestedRoutinesAndStopsAtARealWait) {
    Trace t;
    // Runs at once, without a frame of the Runtime: next-frame waits are stepped over and the
    // nested routine is run to its end, but the wait for a second ends the run.
    RoutineExt::WaitRoutine(Outer(t));
    EXPECT_EQ(t.steps, (std::vector<std::string>{"outer 1", "nested 1", "nested 2", "outer 2", "outer 3"}));
    // About two seconds of frames, longer than the wait, so a routine handed on to the Runtime
    // would have added its sixth step by now.
    rt.RunFrames(120);
    EXPECT_EQ(t.steps.size(), 5u) << "the rest never runs";
    // The exception is thrown after a suspension and still has to come out of the call itself.
    EXPECT_THROW(RoutineExt::WaitRoutine(Failing()), std::runtime_error);
}

class Host : public Engine::Behaviour {};

TEST_F(ExtensionsTest, WaitForSecondsThenCallsBackAfterScaledTime) {
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    int calls = 0;
    EXPECT_TRUE(ObjectExt::WaitForSecondsThen(host, 0.5f, [&] { ++calls; }));
    EXPECT_TRUE(ObjectExt::WaitForSecondsThen(host, 0.5f));  // nothing to call: just waits
    rt.RunFrames(20);                                        // a third of a second
    EXPECT_EQ(calls, 0);
    // Forty frames are about 0.67 seconds, past the half second. The further 60 below show that
    // the call is not repeated.
    rt.RunFrames(20);
    EXPECT_EQ(calls, 1);
    rt.RunFrames(60);
    EXPECT_EQ(calls, 1);
    // Without a host there is nothing to run the wait on, so the result is false and the callback
    // is dropped.
    EXPECT_FALSE(ObjectExt::WaitForSecondsThen(nullptr, 1.0f, [&] { ++calls; }));
}

TEST_F(ExtensionsTest, HierarchyStringsAndPaths) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    GameObject* leaf = GameObject::Create("Object", child->transform());
    EXPECT_EQ(ObjectExtensions::GetHierarchyString(leaf), "Root/Child/Object");
    EXPECT_EQ(ObjectExtensions::GetHierarchyString(root), "Root");
    // The transform's path differs from the hierarchy string by its leading slash only.
    EXPECT_EQ(TransformExt::GetPath(leaf->transform()), "/Root/Child/Object");
    EXPECT_EQ(TransformExt::GetPath(root->transform()), "/Root");
    EXPECT_EQ(ObjectExtensions::GetHierarchyString(nullptr), "");
}

class DestroyRecorder : public Engine::Behaviour {
public:
    std::vector<std::string>* order = nullptr;
    // Reads the owner's name, so the object must still be usable while its components are told of
    // the destroy. The order pointer is not checked and has to be set beforehand.
    void OnDestroy() override { order->push_back(gameObject()->name); }
};

TEST_F(ExtensionsTest, DestroyAllChildrenImmediateGoesFromLastToFirst) {
    GameObject* parent = GameObject::Create("Parent");
    std::vector<std::string> order;
    for (const char* name : {"A", "B", "C"})
        GameObject::Create(name, parent->transform())->AddComponent<DestroyRecorder>()->order = &order;
    ObjectExtensions::DestroyAllChildrenImmediate(parent->transform());
    // No frame is stepped first, so the children have to be detached and destroyed within the
    // call.
    EXPECT_EQ(parent->transform()->childCount(), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(ExtensionsTest, RectEdgeSettersMoveOneEdgeEach) {
    auto* parent = Engine::RectTransform::Create("Panel");
    parent->SetSizeDelta({400, 300});
    auto* rect = Engine::RectTransform::Create("Row", parent);
    // Anchored to the parent's corners, so both offsets are measured from the parent's edges and
    // can be read as insets.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({1, 2});
    rect->SetOffsetMax({-3, -4});
    // An inset from the right or top is stored negated, so 20 becomes -20 in offsetMax. Left and
    // bottom go into offsetMin unchanged. The other component of each pair has to survive.
    RectTransformExtensions::SetRight(rect, 20);
    EXPECT_EQ(rect->offsetMax(), (Engine::Vector2{-20, -4}));
    RectTransformExtensions::SetTop(rect, 7);
    EXPECT_EQ(rect->offsetMax(), (Engine::Vector2{-20, -7}));
    RectTransformExtensions::SetLeft(rect, 5);
    EXPECT_EQ(rect->offsetMin(), (Engine::Vector2{5, 2}));
    RectTransformExtensions::SetBottom(rect, 6);
    EXPECT_EQ(rect->offsetMin(), (Engine::Vector2{5, 6}));
    // The right edge sits 20 units inside the parent's right edge.
    EXPECT_FLOAT_EQ(rect->rect().width, 400 - 5 - 20);
}

// The height that keeps the sprite's aspect; an image without a usable sprite keeps its own height.
TEST_F(ExtensionsTest, DesiredHeightKeepsTheSpritesAspect) {
    auto* rect = Engine::RectTransform::Create("Picture");
    rect->SetSizeDelta({300, 70});
    auto* image = rect->gameObject()->AddComponent<Engine::Image>();
    struct Case {
        int spriteWidth, spriteHeight;  // 0 x 0: no sprite
        float desiredWidth, height;
    };
    // With a 200 x 100 sprite a width of 120 gives 120 * 100 / 200 = 60. A desired width of 0
    // falls back to the rect's own 300 and gives 150. A missing sprite, or one with a zero side,
    // keeps the rect's 70, which also avoids dividing by zero.
    for (const Case& c : {Case{200, 100, 120, 60}, Case{200, 100, 0, 150}, Case{100, 400, 30, 120},
                          Case{0, 0, 120, 70}, Case{200, 0, 120, 70}, Case{0, 50, 120, 70}}) {
        // Only 0 x 0 means no sprite; 200 x 0 and 0 x 50 make real sprites with one empty side.
        image->sprite =
            c.spriteWidth || c.spriteHeight
                ? std::make_shared<Engine::Sprite>(Engine::Sprite::Whole("s", c.spriteWidth, c.spriteHeight))
                : nullptr;
        EXPECT_FLOAT_EQ(ImageExtensions::GetDesiredHeight(*image, c.desiredWidth), c.height)
            << c.spriteWidth << "x" << c.spriteHeight << " at " << c.desiredWidth;
    }
}

TEST_F(ExtensionsTest, NearestPointSearchesOnlyTheGivenSegments) {
    // A closed loop through ten points on a circle: segment i runs from point i to point i + 1.
    std::vector<Vector3> points;
    for (int i = 0; i < 10; ++i) {
        // A tenth of a full turn in radians, so the ten points are evenly spaced and the closing
        // segment is as long as the others.
        const float a = static_cast<float>(i) * 0.6283185f;
        points.push_back({50.0f * std::cos(a), 0, 50.0f * std::sin(a)});
    }
    Engine::Spline spline(points, true);
    ASSERT_EQ(spline.GetSegmentCount(), 10);
    // The window is the half-open range from start to end, and the answer is given as a segment
    // and a place from 0 to 1 along it.
    struct Case {
        Vector3 position;
        int start, end;
        int segment;  // where the answer lies
        float s;
    };
    const Case cases[] = {
        {spline.EvaluateSegmentPosition(9, 0.5f), -1, 4, 9, 0.5f},  // -1..3 covers 9, 0, 1, 2, 3
        {spline.EvaluateSegmentPosition(2, 0.5f), -1, 4, 2, 0.5f},
        {spline.EvaluateSegmentPosition(5, 0.2f), -1, 4, 3, 1.0f},   // 5 is outside: the end of 3 is nearest
        {spline.EvaluateSegmentPosition(9, 0.2f), 0, -1, 8, 1.0f},   // end -1 stops before the last segment
        {spline.EvaluateSegmentPosition(3, 0.5f), 13, 14, 3, 0.5f},  // wraps modulo the count
    };
    for (const Case& c : cases) {
        const float t = SplineExt::GetNearestPointOnSegmentsTF(spline, c.position, c.start, c.end);
        // The search is numeric, so the answer is compared with a small tolerance on the spline's
        // overall parameter.
        EXPECT_NEAR(t, spline.SegmentToParameter(c.segment, c.s), 2e-3f) << c.start << ".." << c.end;
    }
    EXPECT_NEAR(
        SplineExt::GetNearestPointOnSegmentsTF(spline, spline.EvaluateSegmentPosition(2, 0.5f), 0, 10),
        spline.SegmentToParameter(2, 0.5f), 1e-3f);
    // A spline without segments and a window without segments both give -1, which lies outside the
    // parameter's range of 0 to 1.
    EXPECT_EQ(SplineExt::GetNearestPointOnSegmentsTF(Engine::Spline(), {0, 0, 0}, 0, 4), -1.0f);
    EXPECT_EQ(SplineExt::GetNearestPointOnSegmentsTF(spline, {0, 0, 0}, 4, 4), -1.0f);
}

}  // namespace

namespace {

// Segments wholly farther than the best point so far are skipped, and the nearest are tried first:
// the answer stays the one of evaluating every segment of the window in order, the last of equals
// included (windows end on a shared point of two segments at their ends).
TEST(SplineExtTest, WindowSearchSkippingFarSegmentsGivesTheAnswerOfEverySegment) {
    std::vector<Vector3> points;
    for (int i = 0; i < 40; ++i) {
        const float a = static_cast<float>(i) * 0.15707963f;
        // The radius swings between 240 and 360 three times per turn, so distance to the curve
        // does not simply follow the angle as it would on a circle.
        const float r = 300.0f + 60.0f * std::sin(3.0f * a);
        points.push_back({r * std::cos(a), 2.0f * std::sin(a), r * std::sin(a)});
    }
    const Engine::Spline spline(points, true);
    // The reference answer: each segment of the window is evaluated in order, with nothing
    // skipped. It expects a window with at least one segment, since best would otherwise stay -1.
    auto everySegment = [&](Vector3 p, int start, int end) {
        int best = -1;
        float bestS = 0.0f, bestSq = 0.0f;
        for (int i = start; i < end; ++i) {
            // The remainder of a negative number is negative in C++, so 40 is added before the
            // second one: -3 becomes 37, and 47 becomes 7.
            const int segment = (i % 40 + 40) % 40;
            float s = 0.0f;
            spline.GetNearestPointOnSegment(segment, p, s);
            const float sq = (spline.EvaluateSegmentPosition(segment, s) - p).sqrMagnitude();
            // Less or equal lets a later segment replace an earlier one at the same distance,
            // which is the tie rule the search has to keep.
            if (best < 0 || sq <= bestSq) {
                best = segment;
                bestS = s;
                bestSq = sq;
            }
        }
        return spline.SegmentToParameter(best, bestS);
    };
    for (int k = 0; k < 300; ++k) {
        // Starts run from -3 to 41, so with six segments each the windows cross the seam from both
        // sides.
        const int start = k % 45 - 3;
        const float tf = static_cast<float>(k) * 0.0137f;
        // Only the fraction of tf is used, so the points go round the loop about four times,
        // independently of the window. Many therefore lie far from it, where the nearest place is
        // one of its ends. The sines push the point off the curve by up to 15 on each axis.
        const Vector3 p = spline.EvaluatePosition(tf - std::floor(tf)) +
                          Vector3(std::sin(k * 1.3f), std::cos(k * 0.7f), std::sin(k * 0.9f)) * 15.0f;
        // Also the junctions of the window's first segment, of two inside it, and of the seam,
        // where two segments tie and the later one's parameter (0, not 1) wins.
        for (const Vector3 q : {p, spline.EvaluateSegmentPosition((start + 40) % 40, 0.0f),
                                spline.EvaluateSegmentPosition((start + 42) % 40, 0.0f), spline.GetPoint(0)})
            EXPECT_EQ(SplineExt::GetNearestPointOnSegmentsTF(spline, q, start, start + 6),
                      everySegment(q, start, start + 6))
                << k;
    }
}

}  // namespace
