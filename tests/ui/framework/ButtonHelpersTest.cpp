// The light press animation, tab rows, build-type visibility and animation event hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "hub/assets/UI.h"
#include "support/TestWorld.h"
#include "ui/framework/animations/AnimationEventTrigger.h"
#include "ui/framework/buttons/BuildTypeVisibility.h"
#include "ui/framework/buttons/ButtonAnimation.h"
#include "ui/framework/buttons/ButtonToggle.h"
#include "ui/framework/buttons/ResponsiveButton.h"
#include "ui/framework/buttons/ScaleCurveTypes.h"

namespace Pellucor::Quarnvane::UI {
namespace {

using Buttons::ButtonAnimation;

// Each test gets its own world and sets the press and release curves anew, so durations can be
// counted in frames. Buttons are built by Animated and driven by calling their pointer handlers
// directly, after which frames are run and the local scale is read.
class ButtonHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
        // Ten frames of the virtual clock for the press, twenty for the release, in the shared
        // curve asset the buttons read.
        ScaleCurveTypes* curves = DVAssets::ScaleCurveTypes();
        ASSERT_NE(curves, nullptr);
        // The curves are straight lines, which makes the expected scale simple arithmetic. The
        // press lasts 10/60 s and the release 20/60 s.
        curves->curves = {{"Down", curve, 10 * frame()}, {"Up", curve, 20 * frame()}};
    }

    float frame() const { return 1.0f / 60.0f; }
    ButtonAnimation* Animated(const std::string& name) {
        auto* object = Engine::GameObject::Create(name);
        object->AddComponent<Engine::RectTransform>();
        auto* animation = object->AddComponent<ButtonAnimation>();
        animation->scaleDownType = "Down";
        animation->scaleUpType = "Up";
        animation->pressedScale = 0.8f;
        return animation;
    }
    float ScaleOf(const ButtonAnimation* a) const { return a->transform()->localScale().x; }

    TestSupport::TestWorld world{{.tag = "qv-button-helpers"}};
    Engine::AnimationCurve curve;
    Engine::PointerEventData touch;
};

TEST_F(ButtonHelpers, PressAnimationScalesDownAndBackAndKeepsTheTimeOnATurn) {
    ButtonAnimation* a = Animated("Button");
    a->OnPointerDown(touch);
    world.runtime->RunFrames(5);
    // Five of ten frames give 1 - 0.2 * 0.5 = 0.9. One frame moves the scale by 0.02, so the
    // tolerance allows for being a single frame early or late.
    EXPECT_NEAR(ScaleOf(a), 0.9f, 0.021f);  // about half way to 0.8
    // Letting go half way continues from the time already spent, on the release curve.
    a->OnPointerUp(touch);
    EXPECT_TRUE(a->isScalingUp());
    EXPECT_GT(a->timer(), 0.0f);
    // Longer than the whole release curve of twenty frames, so the scale must have arrived
    // whatever time was carried over.
    world.runtime->RunFrames(30);
    EXPECT_FLOAT_EQ(ScaleOf(a), 1.0f);
    EXPECT_FALSE(a->isScalingUp());
    EXPECT_FLOAT_EQ(a->timer(), 0.0f);

    // An unknown curve jumps to the end at once.
    a->scaleDownType = "Wobble";
    a->OnPointerDown(touch);
    // One frame is enough here, whereas the known press curve would need ten to reach 0.8.
    world.runtime->RunFrames(1);
    EXPECT_FLOAT_EQ(ScaleOf(a), 0.8f);
    EXPECT_FALSE(a->isScalingDown());
}

TEST_F(ButtonHelpers, TabsStayPressedUntilAnotherTabIsClicked) {
    auto* group = Engine::GameObject::Create("Tabs")->AddComponent<Buttons::ButtonToggleGroup>();
    std::vector<ButtonAnimation*> animations;
    for (const char* name : {"Tab0", "Tab1"}) {
        ButtonAnimation* a = Animated(name);
        a->isToggle = true;
        auto* tab = a->gameObject()->AddComponent<Buttons::ButtonToggle>();
        tab->toggleGroup = group;
        group->toggles.push_back(tab);
        animations.push_back(a);
        // The set-up finds the animation and makes the image the engine toggle's graphic.
        EXPECT_EQ(tab->buttonAnimation, a);
        ASSERT_NE(tab->toggle, nullptr);
        EXPECT_EQ(tab->toggle->graphic, a->gameObject()->GetComponent<Engine::Image>());
    }
    // Sends the events in the order of a real tap: down, up, click. The 40 frames outlast press
    // and release together (10 + 20), so the scale is at rest when it is checked.
    auto Click = [&](int i) {
        animations[i]->OnPointerDown(touch);
        animations[i]->OnPointerUp(touch);
        group->toggles[i]->OnPointerClick(touch);
        world.runtime->RunFrames(40);
    };
    Click(0);
    EXPECT_TRUE(animations[0]->isDown());
    // The pointer has been released, yet the scale stays at 0.8 because the button is marked as a
    // toggle.
    EXPECT_FLOAT_EQ(ScaleOf(animations[0]), 0.8f);
    Click(1);
    EXPECT_TRUE(group->toggles[1]->isOn);
    // Nothing touched the first tab directly; selecting the second one through the group released
    // it.
    EXPECT_FALSE(animations[0]->isDown());
    EXPECT_FLOAT_EQ(ScaleOf(animations[0]), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(animations[1]), 0.8f);
    // The toggle turning off lets the tab go.
    animations[1]->OnToggleChanged(false);
    world.runtime->RunFrames(40);
    EXPECT_FLOAT_EQ(ScaleOf(animations[1]), 1.0f);

    auto* label = Engine::GameObject::Create("Label")->AddComponent<Engine::Text>();
    // The label is never assigned to the ButtonText; being a child of its object is what lets the
    // colour reach it.
    label->transform()->SetParent(animations[0]->transform());
    auto* text = animations[0]->gameObject()->AddComponent<Buttons::ButtonText>();
    text->selectedColor = Engine::Color::red();
    text->OnSelectionChanged(true);
    EXPECT_EQ(label->color, Engine::Color::red());
    text->OnSelectionChanged(false);
    EXPECT_EQ(label->color, Engine::Color::white());
}

TEST_F(ButtonHelpers, BuildTypeVisibilityFollowsItsEntryForThisBuild) {
    // The build type serves as an index into the visibility list, so the expectations hold in
    // whichever build the test is compiled for.
    const auto self = static_cast<std::size_t>(BuildInfo::buildType);
    struct Case {
        const char* what;
        std::vector<bool> entries;
        bool startActive, expected;
    };
    // Three entries, so the build type must be below 3 for the two writes that follow.
    std::vector<bool> onlyThis(3, false), allButThis(3, true);
    onlyThis[self] = true;
    allButThis[self] = false;
    // The short list has exactly `self` entries and so ends just before this build's own. With
    // `self` at 2 it holds indices 0 and 1, and index 2 is absent.
    const Case cases[] = {
        {"shown in this build", onlyThis, false, true},
        {"hidden in this build", allButThis, true, false},
        {"an empty list changes nothing", {}, true, true},
        {"a list too short changes nothing", std::vector<bool>(self, false), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created inactive so that the list can be filled before OnEnable first reads it.
        auto* object = Engine::GameObject::CreateInactive("Gated");
        auto* gate = object->AddComponent<Common::BuildTypeVisibility>();
        gate->visibleInBuildType = c.entries;
        // The object in the first case has to start hidden, and an inactive object is not enabled
        // by the engine, so its handler is called by hand.
        if (c.startActive)
            object->SetActive(true);  // enabling runs the gate
        else
            gate->OnEnable();
        EXPECT_EQ(object->activeSelf(), c.expected);
    }
}

TEST_F(ButtonHelpers, AnimationEventsRaiseOnlyHooksInRange) {
    auto* trigger = Engine::GameObject::Create("Animated")->AddComponent<Animations::AnimationEventTrigger>();
    trigger->onTrigger.resize(2);
    std::vector<int> raised;
    for (int i = 0; i < 2; ++i) trigger->onTrigger[i].AddListener([&raised, i] { raised.push_back(i); });
    // With two hooks, -1 and 2 lie just outside the range on either side and must be ignored
    // without an error.
    for (int index : {-1, 0, 1, 2}) trigger->TriggerEvent(index);
    EXPECT_EQ(raised, (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace Pellucor::Quarnvane::UI
