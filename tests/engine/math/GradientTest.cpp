/*
 * Checks how Gradient evaluates its separate colour and alpha key lists at a time. Blend mode
 * interpolates between neighbouring keys, while Fixed mode takes one key's colour whole, and times
 * outside the keys hold the end values. The public lists can be filled directly in any order and
 * with more than kMaxKeys entries, whereas SetKeys stores them sorted.
 */
#include "engine/math/Gradient.h"

#include <gtest/gtest.h>

#include <limits>

#include "MathTestUtil.h"

namespace {

using namespace Engine;
using MathTest::Near;

TEST(GradientTest, DefaultsToOpaqueWhite) {
    Gradient g;
    EXPECT_EQ(g.Evaluate(0.3f), Color::white());
    // Empty lists must give the same opaque white as the default keys.
    g.colorKeys.clear();
    g.alphaKeys.clear();
    EXPECT_EQ(g.Evaluate(0.3f), Color::white());
}

TEST(GradientTest, BlendInterpolatesColourAndAlphaSeparately) {
    // The two lists have different times, so they are looked up independently. At 0.25 the colour
    // is still pure red while alpha is halfway from 1 to 0; at 0.5 the colour is half mixed and
    // alpha has reached 0.
    Gradient g({{Color::red(), 0.25f}, {Color::blue(), 0.75f}}, {{1, 0}, {0, 0.5f}});
    const std::pair<float, Color> cases[] = {
        {-1, {1, 0, 0, 1}},
        {0, {1, 0, 0, 1}},
        {0.25f, {1, 0, 0, 0.5f}},
        {0.5f, {0.5f, 0, 0.5f, 0}},
        {0.75f, {0, 0, 1, 0}},
        {2, {0, 0, 1, 0}},
        {std::numeric_limits<float>::quiet_NaN(), {1, 0, 0, 1}},
    };
    for (auto [t, c] : cases) EXPECT_TRUE(Near(g.Evaluate(t), c)) << t;
}

TEST(GradientTest, FixedTakesTheKeyThatEndsTheSpan) {
    Gradient g({{Color::red(), 0.25f}, {Color::green(), 0.5f}, {Color::blue(), 0.75f}}, {{1, 0}},
               GradientMode::Fixed);
    // A time exactly on a key takes that key, and anything later takes the next one: 0.25 is red,
    // 0.3 already green. Past the last key its colour stays.
    const std::pair<float, Color> cases[] = {
        {0, Color::red()},      {0.25f, Color::red()},  {0.3f, Color::green()},
        {0.5f, Color::green()}, {0.51f, Color::blue()}, {1, Color::blue()},
    };
    for (auto [t, c] : cases) EXPECT_EQ(g.Evaluate(t), c) << t;
}

TEST(GradientTest, KeysInAnyOrderAndBeyondEightEvaluateAlike) {
    Gradient sorted, raw;
    sorted.colorKeys.clear();
    // Red equals the key's time, so the red channel of the result must equal t.
    for (int i = 0; i <= 10; ++i) sorted.colorKeys.push_back({Color(i / 10.0f, 0, 0), i / 10.0f});
    raw.colorKeys.assign(sorted.colorKeys.rbegin(), sorted.colorKeys.rend());
    // Guards the test itself: if the limit rose to 11 or more, this list would no longer exceed
    // it.
    ASSERT_GT(static_cast<int>(raw.colorKeys.size()), Gradient::kMaxKeys);
    for (float t = 0; t <= 1; t += 0.05f) {
        EXPECT_TRUE(Near(raw.Evaluate(t), sorted.Evaluate(t))) << t;
        EXPECT_NEAR(sorted.Evaluate(t).r, t, 1e-5) << t;
    }
    Gradient set;
    // The keys are passed in descending order and must be stored ascending. A single alpha key
    // applies at all times.
    set.SetKeys({{Color::blue(), 1}, {Color::red(), 0}}, {{0.5f, 0}});
    EXPECT_EQ(set.colorKeys.front().time, 0);
    EXPECT_EQ(set.Evaluate(0.9f).a, 0.5f);
}

TEST(GradientTest, FieldsListTheSavedMembersInOrder) {
    Gradient g;
    GradientColorKey c;
    GradientAlphaKey a;
    EXPECT_EQ(MathTest::NamesOf(g), (std::vector<std::string>{"colorKeys", "alphaKeys", "mode"}));
    EXPECT_EQ(MathTest::NamesOf(c), (std::vector<std::string>{"color", "time"}));
    EXPECT_EQ(MathTest::NamesOf(a), (std::vector<std::string>{"alpha", "time"}));
}

}  // namespace
