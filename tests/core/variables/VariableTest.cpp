/*
 * Checks shared variables that tell listeners when their value changes. Setting goes through
 * SetValue, which compares first and notifies only on a difference, while writing the value field
 * directly stays silent; the tests use that to prepare a start state. What counts as a difference
 * depends on the type, so several types have their own cases. Loading from assets, references that
 * switch between constant and variable, text forms and the observer component build on this.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "composition/registry/EventAssetTypes.h"
#include "core/variables/BoolVariable.h"
#include "core/variables/FloatReference.h"
#include "core/variables/FloatVariable.h"
#include "core/variables/IntVariable.h"
#include "core/variables/StringVariable.h"
#include "core/variables/TimeVariable.h"
#include "core/variables/VariableObserver.h"
#include "core/variables/VectorVariable.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "race/loading/TrackSetupVariable.h"

using namespace Pellucor::Quarnvane;

namespace {

// Counts the notifications of a variable.
struct Counter {
    int count = 0;
    void Changed() { ++count; }
};

// The variable keeps the counter's address, so the counter must stay alive for as long as the
// variable can still notify.
template <class V>
Counter& Watch(V& variable, Counter& counter) {
    variable.OnValueChanged.Add(&counter, &Counter::Changed);
    return counter;
}

TEST(VariableTest, FloatNotifiesOnlyOnARealChange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float held, set;
        bool notifies;
    };
    // Zero and minus zero count as equal, and so do two NaNs. A plain != would report a change
    // each time NaN was set over NaN.
    const Case cases[] = {
        {1.5f, 1.5f, false}, {0.0f, -0.0f, false}, {nan, nan, false}, {0.0f, nan, true}, {1.0f, 2.0f, true},
    };
    for (const auto& c : cases) {
        FloatVariable v;
        v.value = c.held;
        Counter counter;
        Watch(v, counter);
        v.SetValue(c.set);
        EXPECT_EQ(counter.count, c.notifies ? 1 : 0) << c.held << " -> " << c.set;
    }
}

TEST(VariableTest, VectorComparesExactly) {
    VectorVariable v;
    v.value = {1.0f, 2.0f, 3.0f};
    Counter counter;
    Watch(v, counter);
    v.SetValue({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(counter.count, 0);
    // nextafter gives the closest float above 2, so even the smallest possible step counts and no
    // tolerance is applied.
    v.SetValue({1.0f, std::nextafter(2.0f, 3.0f), 3.0f});
    EXPECT_EQ(counter.count, 1);
}

TEST(VariableTest, TrackSetupComparesByNameAndReadsNoneOnceDestroyed) {
    Engine::Runtime rt;
    auto* a1 = Engine::GameObject::Create("a1")->AddComponent<Game::TrackSetup>();
    auto* a2 = Engine::GameObject::Create("a2")->AddComponent<Game::TrackSetup>();
    auto* b = Engine::GameObject::Create("b")->AddComponent<Game::TrackSetup>();
    a1->Name = a2->Name = "A";
    b->Name = "B";

    TrackSetupVariable v;
    Counter counter;
    Watch(v, counter);
    v.SetValue(a1);
    v.SetValue(a2);  // same name: neither replaces nor notifies
    EXPECT_EQ(v.Value().get(), a1);
    v.SetValue(b);
    v.SetValue(nullptr);
    v.SetValue(nullptr);
    // The three are a1, b and the first nullptr; a2 and the second nullptr changed nothing.
    EXPECT_EQ(counter.count, 3);

    v.SetValue(b);
    // Nobody sets the variable here, yet it reads as none afterwards, so a destroyed track setup
    // is not handed out through it.
    Engine::DestroyImmediate(b->gameObject());
    EXPECT_FALSE(v.Value());
    EXPECT_EQ(v.ToString("x"), "");
}

TEST(VariableTest, AListenerSettingTheSameVariableNotifiesOnlyOnChange) {
    IntVariable v;
    std::vector<int> seen;
    // Only the address of this int is used, to identify who owns the callback.
    int owner = 0;
    v.OnValueChanged.Add(Callback<>(&owner, "clamp", [&] {
        seen.push_back(v.Value());
        // This runs inside the notification for 12 and sets off a nested one for 10. The nested
        // call finds 10 within the limit and sets nothing, so the chain ends.
        if (v.Value() > 10) v.SetValue(10);
    }));
    v.SetValue(12);
    // The value is already 10 by now, so this adds nothing to the list.
    v.SetValue(10);
    EXPECT_EQ(seen, (std::vector<int>{12, 10}));
}

TEST(VariableTest, LoadingResetsToTheStartValueWhenAsked) {
    Engine::AssetStore store;
    // The store must know the variable types before it reads text that names them.
    RegisterEventAssetTypes(store);
    // PlayerSpeed drops its saved 7 for the start value 2.5. RaceLaps turns the reset off and
    // keeps 5, and ZoneName, with no saved value, takes its start value.
    auto error = store.LoadText(R"({"assets": [
        {"type": "FloatVariable", "name": "PlayerSpeed", "startValue": 2.5, "value": 7},
        {"type": "IntVariable", "name": "RaceLaps", "startValue": 3, "resetOnStart": false, "value": 5},
        {"type": "StringVariable", "name": "ZoneName", "startValue": "Japan"}
    ]})",
                                "variables.json");
    ASSERT_FALSE(error) << error.ToString();
    auto* speed = store.Find<FloatVariable>("PlayerSpeed");
    ASSERT_NE(speed, nullptr);
    Counter counter;
    Watch(*speed, counter);
    EXPECT_FLOAT_EQ(speed->Value(), 2.5f);
    EXPECT_EQ(store.Find<IntVariable>("RaceLaps")->Value(), 5);
    EXPECT_EQ(store.Find<StringVariable>("ZoneName")->Value(), "Japan");

    speed->SetValue(9.0f);
    speed->OnAssetLoaded();  // a reset never notifies
    EXPECT_FLOAT_EQ(*speed, 2.5f);
    // The one notification comes from setting 9.
    EXPECT_EQ(counter.count, 1);
}

TEST(VariableTest, ReferenceUsesItsConstantUnlessToldOtherwise) {
    FloatReference reference;
    EXPECT_TRUE(reference.useConstant);
    EXPECT_FLOAT_EQ(reference.Value(), 0.0f);

    FloatVariable variable;
    variable.value = 4.0f;
    // Assigning a variable does not switch the reference over; it goes on giving its constant
    // until useConstant is cleared.
    reference.Variable = &variable;
    reference.Constant = 1.0f;
    EXPECT_FLOAT_EQ(reference, 1.0f);
    reference.useConstant = false;
    EXPECT_FLOAT_EQ(reference, 4.0f);
}

TEST(VariableTest, TextForms) {
    BoolVariable flag;
    flag.value = true;
    // The number format has no effect on a bool.
    EXPECT_EQ(flag.ToString("0.00"), "True");
    VectorVariable vector;
    vector.value = {1.0f, 2.5f, -3.0f};
    EXPECT_EQ(vector.ToString(), "(1.00, 2.50, -3.00)");
    EXPECT_EQ(vector.ToString("F0"), "(1, 2, -3)");  // ties go to the even digit
    TimeVariable time;
    time.value = Engine::TimeSpan(0, 1, 2, 3, 450);
    // A fraction is written with all seven tick digits, so 450 ms becomes .4500000.
    EXPECT_EQ(time.ToString(), "01:02:03.4500000");
    EXPECT_EQ(time.ToString("mm\\:ss\\.ff"), "02:03.45");
    IntVariable number;
    number.value = 1234;
    EXPECT_EQ(number.ToString("N0", Pellucor::FormatProvider::Invariant()), "1,234");
}

TEST(VariableTest, ObserverRespondsOncePerChangedVariableWhileEnabled) {
    Engine::Runtime rt;
    BoolVariable a;
    IntVariable b;
    // Created inactive so that the list of variables is filled before the observer is first
    // enabled.
    auto* object = Engine::GameObject::CreateInactive("observer");
    auto* observer = object->AddComponent<VariableObserver>();
    observer->Variables = {Engine::AssetRef<IVariable>(&a), Engine::AssetRef<IVariable>(&b)};
    int responses = 0;
    observer->OnValueChanged.AddListener([&] { ++responses; });
    object->SetActive(true);

    a.SetValue(true);
    b.SetValue(2);
    b.SetValue(2);
    // One response each for a and b; setting b to 2 again is no change.
    EXPECT_EQ(responses, 2);
    observer->SetEnabled(false);
    a.SetValue(false);
    EXPECT_EQ(responses, 2);
    // Disabling takes the observer's listeners off both variables, so neither still points at it.
    EXPECT_FALSE(a.OnValueChanged.HasListeners());
    EXPECT_FALSE(b.OnValueChanged.HasListeners());
}

}  // namespace
