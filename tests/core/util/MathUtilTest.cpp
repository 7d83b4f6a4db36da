/*
 * Covers the numeric and random helpers, with most weight on inputs where plain arithmetic would
 * overflow, divide by zero or give NaN. The math and duration tests compare fixed results. The PID
 * test is one sequence in which each step builds on the state left by the one before. The random
 * tests seed the shared engine generator first, because their repeatability depends on its state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "UtilTestSupport.h"
#include "core/util/ArrayUtil.h"
#include "core/util/Duration.h"
#include "core/util/MathExt.h"
#include "core/util/Mathematics.h"
#include "core/util/PidController.h"
#include "core/util/RandomExt.h"
#include "engine/math/Random.h"
#include "engine/serialization/Json.h"

using Pellucor::Extensions::MathExt;
using Pellucor::Extensions::RandomExt;
using Pellucor::Math::Duration;
using Pellucor::Math::Mathematics;
using Pellucor::Math::PidController;
using Pellucor::Utils::ArrayUtil;

namespace {

TEST(MathExt, RemapAndItsDegenerateRange) {
    EXPECT_FLOAT_EQ(MathExt::Remap(5, 0, 10, 0, 100), 50);
    // Without clamping, a value outside the input range continues along the same line: 15 of 10
    // gives 150.
    EXPECT_FLOAT_EQ(MathExt::Remap(15, 0, 10, 0, 100), 150);
    EXPECT_FLOAT_EQ(MathExt::RemapClamped(15, 0, 10, 0, 100), 100);
    EXPECT_FLOAT_EQ(MathExt::RemapClamped(-5, 0, 10, 0, 100), 0);
    // (2.5 - 10) / (0 - 10) is 0.75, hence 75.
    EXPECT_FLOAT_EQ(MathExt::RemapClamped(2.5f, 10, 0, 0, 100), 75);  // reversed input range
    // A zero-width input range is a step at its one value, never NaN or infinity.
    for (float value : {-1.0f, 3.0f, 4.0f}) {
        float expected = value < 3.0f ? 10.0f : 20.0f;
        EXPECT_EQ(MathExt::Remap(value, 3, 3, 10, 20), expected);
        EXPECT_EQ(MathExt::RemapClamped(value, 3, 3, 10, 20), expected);
    }
    // Equal ends would divide by zero; the result is 0 instead. The value is the last argument: (5
    // - 2) / (4 - 2) is 1.5.
    EXPECT_EQ(MathExt::InverseLerpUnclamped(2, 2, 5), 0.0f);
    EXPECT_FLOAT_EQ(MathExt::InverseLerpUnclamped(2, 4, 5), 1.5f);
}

TEST(MathExt, RangesAndRounding) {
    EXPECT_TRUE(MathExt::IsBetweenInclusive(3, 3, 5));
    EXPECT_FALSE(MathExt::IsBetweenExclusive(3, 3, 5));
    EXPECT_TRUE(MathExt::IsBetweenExclusive(0.5f, 0.0f, 1.0f));
    EXPECT_TRUE(MathExt::IsBetweenInclusive(std::string("b"), std::string("a"), std::string("b")));

    std::vector<int> empty, three{1, 2, 3};
    EXPECT_FALSE(MathExt::IsInRangeOf(0, empty));
    EXPECT_TRUE(MathExt::IsInRangeOf(2, three));
    EXPECT_FALSE(MathExt::IsInRangeOf(3, three));
    EXPECT_FALSE(MathExt::IsInRangeOf(-1, three));
    // The pointer overload treats a null list as having no valid index.
    EXPECT_FALSE(MathExt::IsInRangeOf(0, static_cast<const std::vector<int>*>(nullptr)));

    // The double and float overloads round halves differently. 25 / 10 is 2.5, which becomes 3
    // here and 2 in the float version, while 3.5 becomes 4 under both rules.
    EXPECT_DOUBLE_EQ(MathExt::RoundToClosestMultipleOf(25.0, 10), 30.0);  // halves away from zero
    EXPECT_EQ(MathExt::RoundToClosestMultipleOf(25.0f, 10), 20);          // halves to even
    EXPECT_EQ(MathExt::RoundToClosestMultipleOf(35.0f, 10), 40);
    EXPECT_EQ(MathExt::RoundToClosestMultipleOf(37.4f, 5), 35);
    // A multiple of 0 and a NaN both give 0, and a result beyond int stops at the largest int.
    EXPECT_EQ(MathExt::RoundToClosestMultipleOf(37.0f, 0), 0);
    EXPECT_EQ(MathExt::RoundToClosestMultipleOf(std::numeric_limits<float>::quiet_NaN(), 5), 0);
    EXPECT_EQ(MathExt::RoundToClosestMultipleOf(1e30f, 5), std::numeric_limits<int>::max());
}

TEST(Mathematics, ModuloAndBitMasks) {
    EXPECT_EQ(Mathematics::PositiveModulo(-1, 4), 3);
    EXPECT_EQ(Mathematics::PositiveModulo(5, 4), 1);
    // Adding the divisor to the remainder in int would overflow with operands this large.
    EXPECT_EQ(
        Mathematics::PositiveModulo(std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()),
        std::numeric_limits<int>::max() - 1);
    // The smallest int modulo -1 overflows in C++, and modulo 0 is undefined, so both need their
    // own answer of 0.
    EXPECT_EQ(Mathematics::PositiveModulo(std::numeric_limits<int>::min(), -1), 0);
    EXPECT_EQ(Mathematics::PositiveModulo(7, 0), 0);

    EXPECT_EQ(Mathematics::SetBitMaskValue(0, 3, true), 8);
    EXPECT_EQ(Mathematics::SetBitMaskValue(15, 0, false), 14);
    // An integer value is shifted into place as a whole: 3 at position 1 is binary 110, which is
    // 6.
    EXPECT_EQ(Mathematics::SetBitMaskValue(0, 1, 3), 6);
    EXPECT_EQ(Mathematics::SetBitMaskValue(0, 35, true), 8);  // position modulo 32
    // Bit 31 is the sign bit, so setting it alone gives the smallest int.
    EXPECT_EQ(Mathematics::SetBitMaskValue(0, 31, true), std::numeric_limits<int>::min());
}

TEST(PidController, StepsResetAndCopy) {
    PidController pid;
    // The integral becomes 1 * 0.02 and the derivative (1 - 0) / 0.02 = 50. With i at 0.5, the
    // integral term adds the 0.01; the other two terms make up the 40.
    EXPECT_FLOAT_EQ(pid.Regulate(1.0f, 0.02f), 40.01f);
    EXPECT_FLOAT_EQ(pid.integral, 0.02f);
    EXPECT_FLOAT_EQ(pid.derivative, 50.0f);
    EXPECT_FLOAT_EQ(pid.lastError, 1.0f);

    float before = pid.derivative;
    float out = pid.Regulate(2.0f, 0.0f);  // a zero step keeps the derivative instead of dividing by 0
    EXPECT_TRUE(std::isfinite(out));
    EXPECT_EQ(pid.derivative, before);

    pid.Reset();
    EXPECT_EQ(pid.lastError, 0.0f);
    EXPECT_EQ(pid.integral, 0.0f);
    EXPECT_EQ(pid.value, out);  // the last output stays

    pid.p = 2;
    // Copy takes over the gains but not the running state, so the new controller starts from zero.
    PidController copy = PidController::Copy(pid);
    EXPECT_EQ(copy.p, 2.0f);
    EXPECT_EQ(copy.i, 0.5f);
    EXPECT_EQ(copy.value, 0.0f);
    EXPECT_EQ(copy.derivative, 0.0f);
}

TEST(Duration, ConvertsBothWays) {
    Duration d(1, 2, 3, 4);
    // 86400 + 7200 + 180 + 4 seconds.
    EXPECT_EQ(Engine::TimeSpan(d).TotalSeconds(), 93784.0);
    // The half second is dropped, not rounded up.
    EXPECT_EQ(Duration(Engine::TimeSpan::FromSeconds(1.5)), Duration(0, 0, 0, 1));
    // Excess units carry upward: 61 minutes is 1 hour 1 minute, and 25 + 1 hours is 1 day 2 hours,
    // which makes 4 days.
    EXPECT_EQ(Duration(Engine::TimeSpan(3, 25, 61, 59)), Duration(4, 2, 1, 59));
    // Designer data can hold anything: far too many days saturates instead of overflowing.
    EXPECT_EQ(Duration(std::numeric_limits<int>::max(), 0, 0, 0).ToTimeSpan(), Engine::TimeSpan::MaxValue());

    Duration read;
    // Members absent from the JSON, here hours and seconds, end up as 0.
    ASSERT_TRUE(Engine::Json::FromString(R"({"days":2,"minutes":30})", read));
    EXPECT_EQ(read, Duration(2, 0, 30, 0));
}

TEST(RandomExt, DrawsFromTheEngineSource) {
    Engine::Random::InitState(7);
    std::string text = RandomExt::RandomString(64);
    EXPECT_EQ(text.size(), 64u);
    EXPECT_EQ(text.find_first_not_of(RandomExt::kStringCharacters), std::string::npos);
    // A negative length gives an empty string.
    EXPECT_EQ(RandomExt::RandomString(-2), "");
    Engine::Random::InitState(7);
    EXPECT_EQ(RandomExt::RandomString(64), text);  // seeded runs repeat

    std::vector<int> bag{1, 2, 3, 4};
    std::set<int> popped;
    while (!bag.empty()) popped.insert(RandomExt::PopElement(bag));
    // Four pops emptied the bag and gave four different values, so each element came out exactly
    // once.
    EXPECT_EQ(popped, (std::set<int>{1, 2, 3, 4}));

    UtilTests::LogCapture log;
    // An empty list gives the default value and logs one error per call, for Element and
    // PopElement alike. The bag was emptied by the loop above.
    EXPECT_EQ(RandomExt::Element(std::vector<int>{}), 0);
    EXPECT_EQ(RandomExt::PopElement(bag), 0);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2);
}

TEST(RandomExt, UuidIsRandomVersionFourWithoutTouchingTheSeededSequence) {
    Engine::Random::InitState(3);
    // The state is compared before and after, since drawing a UUID from the seeded generator would
    // shift every later seeded result.
    auto state = Engine::Random::state();
    std::string a = RandomExt::UUID(), b = RandomExt::UUID();
    EXPECT_EQ(Engine::Random::state(), state);
    EXPECT_NE(a, b);
    // xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx with y one of 8, 9, a, b.
    ASSERT_EQ(a.size(), 36u);
    for (std::size_t n = 0; n < a.size(); ++n) {
        bool dash = n == 8 || n == 13 || n == 18 || n == 23;
        EXPECT_TRUE(dash ? a[n] == '-'
                         : std::string_view("0123456789abcdef").find(a[n]) != std::string_view::npos)
            << a;
    }
    // Index 14 holds the version digit and index 19 the variant digit, whose top two bits are
    // fixed at 10; that leaves 8, 9, a and b.
    EXPECT_EQ(a[14], '4') << a;
    EXPECT_NE(std::string_view("89ab").find(a[19]), std::string_view::npos) << a;
}

TEST(ArrayUtil, ShuffleKeepsTheElementsAndPrinting) {
    Engine::Random::InitState(11);
    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    ArrayUtil::Shuffle(list);
    // Sorting a copy shows that nothing was lost or doubled; the shuffled order itself is not
    // checked.
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    EXPECT_EQ(ArrayUtil::ToStringArray(std::vector<int>{1, 2, 3}), "[1, 2, 3]");
    EXPECT_EQ(ArrayUtil::ToStringArray(std::vector<int>{}), "[]");
    EXPECT_EQ(ArrayUtil::ToStringArray(static_cast<const std::vector<int>*>(nullptr)), "null");
    // The parameter type is written out because a lambda would not match a delegate type that has
    // to be deduced.
    ArrayUtil::ToStringDelegate<float> percent = [](const float& f) {
        return std::to_string(int(f * 100)) + "%";
    };
    EXPECT_EQ(ArrayUtil::ToStringArray(std::vector<float>{0.5f, 1.0f}, percent, "|"), "[50%|100%]");
    // An empty delegate falls back to the default way of printing elements.
    EXPECT_EQ(ArrayUtil::ToStringArray(std::vector<std::string>{"a", "b"}, {}, ";"), "[a;b]");
}

}  // namespace
