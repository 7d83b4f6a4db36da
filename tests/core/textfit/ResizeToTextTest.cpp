#include "core/textfit/ResizeToText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/textfit/TextChangeTracker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using Pellucor::Utils::ResizeToText;
using Pellucor::Utils::TextChangeTracker;

namespace {

// Font size 20: each character is 10 wide and a line 24 high.
constexpr float kFontSize = 20.0f;

class ResizeToTextTest : public ::testing::Test {
protected:
    Engine::Runtime rt;

    // A 200 x 50 label centred on its pivot at (300, 200).
    Engine::Text* MakeLabel(const char* name, const std::string& content) {
        Engine::RectTransform* rect = Engine::RectTransform::Create(name);
        rect->SetSizeDelta({200, 50});
        rect->SetPosition({300, 200, 0});
        auto* text = rect->gameObject()->AddComponent<Engine::Text>();
        text->fontSize = kFontSize;
        text->SetText(content);
        return text;
    }
    // A rectangle that follows `label`; set up as scene data is, after the component is added.
    ResizeToText* MakeFollower(Engine::Text* label) {
        Engine::RectTransform* rect = Engine::RectTransform::Create("Bubble");
        auto* resize = rect->gameObject()->AddComponent<ResizeToText>();
        resize->textLabel = label;
        return resize;
    }
    static Engine::Vector2 SizeOf(const ResizeToText* r) {
        const Engine::Rect rect = r->mRectTransform->rect();
        return {rect.width, rect.height};
    }
    static void ExpectSize(const ResizeToText* r, float width, float height) {
        EXPECT_NEAR(SizeOf(r).x, width, 1e-3f);
        EXPECT_NEAR(SizeOf(r).y, height, 1e-3f);
    }
};

void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(ResizeToTextTest, FitsTheTextBoundsGrownByMarginsAtTheStart) {
    struct Case {
        const char* name;
        std::string content;
        Engine::TextAnchor alignment;
        float left, right, top, bottom;
        Engine::Vector3 offset;
        Engine::Vector3 labelScale;
        float labelRotationZ;
        Engine::Vector3 expectedPosition;
        Engine::Vector2 expectedSize;
    };
    const std::vector<Case> cases = {
        // Text box (-100, 1)..(-60, 25) in the label's space.
        {"upper left, no margins",
         "abcd",
         Engine::TextAnchor::UpperLeft,
         0,
         0,
         0,
         0,
         {},
         {1, 1, 1},
         0,
         {220, 213, 0},
         {40, 24}},
        // Grown to (-105, -1)..(-53, 28); centre (-79, 13.5) + offset, scaled by 2; size unscaled.
        {"margins, offset and scale",
         "abcd",
         Engine::TextAnchor::UpperLeft,
         5,
         7,
         3,
         2,
         {10, 0, 0},
         {2, 2, 2},
         0,
         {162, 227, 0},
         {52, 29}},
        // Two lines, 20 x 48, centred.
        {"two lines centred",
         "ab\ncd",
         Engine::TextAnchor::MiddleCenter,
         0,
         0,
         0,
         0,
         {},
         {1, 1, 1},
         0,
         {300, 200, 0},
         {20, 48}},
        // Box (60, -25)..(100, -1), centre (80, -13) turned a quarter about z: (13, 80).
        {"lower right, rotated label",
         "abcd",
         Engine::TextAnchor::LowerRight,
         0,
         0,
         0,
         0,
         {},
         {1, 1, 1},
         90,
         {313, 280, 0},
         {40, 24}},
        // No visible characters: an empty box at the alignment point (left edge, vertical middle).
        {"empty text",
         "",
         Engine::TextAnchor::MiddleLeft,
         1,
         2,
         3,
         4,
         {},
         {1, 1, 1},
         0,
         {200.5f, 199.5f, 0},
         {3, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Text* label = MakeLabel("Label", c.content);
        label->alignment = c.alignment;
        label->transform()->SetLocalScale(c.labelScale);
        label->transform()->SetRotation(Engine::Quaternion::Euler(0, 0, c.labelRotationZ));
        ResizeToText* resize = MakeFollower(label);
        resize->marginLeft = c.left;
        resize->marginRight = c.right;
        resize->marginTop = c.top;
        resize->marginBottom = c.bottom;
        resize->positionOffset = c.offset;

        rt.StepFrame();
        EXPECT_FALSE(resize->isDirty);
        ExpectNear(resize->mRectTransform->position(), c.expectedPosition);
        ExpectSize(resize, c.expectedSize.x, c.expectedSize.y);
        Engine::Destroy(label->gameObject());
        Engine::Destroy(resize->gameObject());
        rt.StepFrame();
    }
}

TEST_F(ResizeToTextTest, WithoutMarginsTheRectangleCoversTheTextExactly) {
    Engine::Text* label = MakeLabel("Label", "abcd");
    ResizeToText* resize = MakeFollower(label);
    rt.StepFrame();
    const auto corners = resize->mRectTransform->worldCorners();
    ExpectNear(corners[0], {200, 201, 0});  // bottom left
    ExpectNear(corners[2], {240, 225, 0});  // top right
}

TEST_F(ResizeToTextTest, RefitsInTheNextFrameOnlyForItsOwnLabel) {
    Engine::Text* label = MakeLabel("Label", "abcd");
    Engine::Text* other = MakeLabel("Other", "xy");
    ResizeToText* resize = MakeFollower(label);
    ResizeToText* otherResize = MakeFollower(other);
    rt.StepFrame();
    ExpectSize(resize, 40, 24);

    label->SetText("abcdefgh");
    ExpectSize(resize, 40, 24);  // nothing happens before the frame
    rt.StepFrame();
    ExpectSize(resize, 80, 24);

    // Another text changing leaves this rectangle as it is (moved by hand here to see it).
    resize->mRectTransform->SetSizeDelta({1, 1});
    other->SetText("xyz");
    rt.StepFrame();
    ExpectSize(resize, 1, 1);
    ExpectSize(otherResize, 30, 24);

    // A style change counts as a change of the text too.
    label->fontSize = 40.0f;
    rt.StepFrame();
    ExpectSize(resize, 160, 48);

    // While disabled it does not listen; enabled again it does.
    TextChangeTracker* tracker = TextChangeTracker::Find();
    ASSERT_NE(tracker, nullptr);
    resize->SetEnabled(false);
    EXPECT_EQ(tracker->TextChanged.Count(), 1u);
    label->SetText("ab");
    rt.StepFrame();
    resize->SetEnabled(true);
    rt.StepFrame();
    ExpectSize(resize, 160, 48);
    label->SetText("abc");
    rt.StepFrame();
    ExpectSize(resize, 60, 48);

    // Gone, it stops watching; later changes reach no dangling listener.
    Engine::Destroy(resize->gameObject());
    rt.StepFrame();
    EXPECT_EQ(tracker->TextChanged.Count(), 1u);
    EXPECT_EQ(tracker->WatchCount(label), 0);
    EXPECT_EQ(tracker->WatchCount(other), 1);
    label->SetText("gone");
    other->SetText("still followed");
    rt.StepFrame();
    ExpectSize(otherResize, 140, 24);
}

}  // namespace
