// Card effects: the segmented bar, the greyscale subtree, the delayed shine, the shine that
// bounces and wiggles other elements, and the colour pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/AnimatorController.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"
#include "ui/framework/effects/ShineAndWiggle.h"
#include "ui/framework/effects/ShineMask.h"
#include "ui/framework/effects/UIGreyScaleEffect.h"
#include "ui/framework/widgets/ProgressBar.h"
#include "ui/framework/widgets/UISegmentedProgressbar.h"

namespace Pellucor::Quarnvane::UI {
namespace {

class CardEffects : public ::testing::Test {
protected:
    // Parents the new object through its RectTransform, which is added first so that the layout
    // transform is the one being attached.
    Engine::GameObject* Child(const char* name, Engine::GameObject* parent) {
        auto* object = Engine::GameObject::Create(name);
        object->AddComponent<Engine::RectTransform>()->SetParent(parent->transform());
        return object;
    }
    TestSupport::TestWorld world{{.tag = "qv-card-effects"}};
};

TEST_F(CardEffects, SegmentedBarShowsAtOnceWhileSettlingThenRevealsOneByOne) {
    auto* bar = Engine::RectTransform::Create("Bar")->gameObject()->AddComponent<UISegmentedProgressbar>();
    // One factory serves all three layers. The segments come out inactive, so the bar itself has
    // to make them ready for display.
    auto segment = [](Engine::Transform* parent) {
        return Engine::GameObject::CreateInactive("Segment", parent)->AddComponent<Engine::Image>();
    };
    bar->emptyTemplate = bar->filledTemplate = bar->fullTemplate = segment;
    bar->emptylayoutGroup = bar->filledlayoutGroup = bar->fulllayoutGroup = bar->transform();
    auto Alphas = [](const std::vector<Engine::Image*>& images) {
        std::vector<float> alphas;
        for (Engine::Image* i : images) alphas.push_back(i->color.a);
        return alphas;
    };

    // Two of four are filled, so the first two filled images are opaque at once. The full layer
    // stays transparent because the bar has not reached its maximum.
    bar->Set(2, 4);
    EXPECT_EQ(bar->lsBackgroundObjects.size(), 4u);
    EXPECT_EQ(Alphas(bar->lsFilledObjects), (std::vector<float>{1, 1, 0, 0}));
    EXPECT_EQ(Alphas(bar->lsFullObjects), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_FALSE(bar->IsPlayingAnimation());

    world.runtime->RunFrames(200);  // past the first 3 seconds
    // Written straight to the field, since calling Set during the first seconds showed its value
    // at once. The current value stays at 2, which leaves two segments to reveal.
    bar->targetValue = 4;           // left below the target: the reveal steps up to it
    bar->PlayAnimation();
    EXPECT_TRUE(bar->IsPlayingAnimation());
    int frames = 0;
    // The limit of 200 frames turns a reveal that never finishes into a failed check instead of an
    // endless loop.
    for (; bar->currentValue < 4 && frames < 200; ++frames) {
        world.runtime->RunFrames(1);
        bar->UpdateAnimation();
        // While the value is still 2, the segment in motion is the third one, at index 2.
        if (bar->currentValue == 2) {
            const float scale = bar->lsFilledObjects[2]->transform()->localScale().x;
            EXPECT_GE(scale, 1.0f);  // lands from 1.5 times its size
            EXPECT_LE(scale, 1.5f);
        }
    }
    EXPECT_EQ(bar->currentValue, 4);
    // At 60 frames a second the delay takes 15 frames and each of the two segments 12, together
    // 39. The margin of 3 absorbs rounding at the step boundaries.
    EXPECT_NEAR(frames, 15 + 2 * 12, 3);  // a quarter second's delay, then 0.2 s per segment
    EXPECT_EQ(Alphas(bar->lsFilledObjects), (std::vector<float>{1, 1, 1, 1}));
    // Full now: the glow layer fades in over 0.4 s, growing in to its own size.
    for (int i = 0; i < 30; ++i) {
        world.runtime->RunFrames(1);
        bar->UpdateAnimation();
    }
    EXPECT_FLOAT_EQ(bar->lsFullObjects[0]->color.a, 1.0f);
    EXPECT_FLOAT_EQ(bar->lsFullObjects[0]->transform()->localScale().x, 1.0f);

    // The same value and maximum keep the segments; another maximum rebuilds them.
    Engine::Image* first = bar->lsFilledObjects[0];
    // The same pointer afterwards shows that the image was reused and not built again with equal
    // values.
    bar->Set(4, 4);
    EXPECT_EQ(bar->lsFilledObjects[0], first);
    bar->Set(1, 3);
    EXPECT_EQ(Alphas(bar->lsFilledObjects), (std::vector<float>{1, 0, 0}));
}

TEST_F(CardEffects, GreyscaleGreysTheSubtreeButIgnoredObjectsAndRestoresIt) {
    // Kept inactive until the children and the ignore list exist, because the recording happens on
    // activation.
    auto* card = Engine::GameObject::CreateInactive("Card");
    card->AddComponent<Engine::RectTransform>();
    auto* title = Child("Title", card)->AddComponent<Engine::Text>();
    // Half transparent, to show that the effect changes the colour channels and leaves alpha
    // alone.
    title->color = {1, 0, 0, 0.5f};
    auto* badge = Child("Badge", card)->AddComponent<Engine::Text>();
    badge->color = Engine::Color::red();
    auto* picture = Child("Picture", card)->AddComponent<Engine::Image>();
    auto* effect = card->AddComponent<UIGreyScaleEffect>();
    effect->ignoreObjects = {badge->gameObject()};
    card->SetActive(true);  // the effect records its elements here

    effect->EnableEffect();
    // Pure red has a grey value of 0.3, and all three channels take it.
    EXPECT_NEAR(title->color.r, 0.3f, 1e-6f);
    EXPECT_NEAR(title->color.g, 0.3f, 1e-6f);
    EXPECT_NEAR(title->color.b, 0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(title->color.a, 0.5f);
    EXPECT_EQ(badge->color, Engine::Color::red());
    EXPECT_EQ(picture->material, effect->material);
    // An element added after the recording is not affected.
    auto* late = Child("Late", card)->AddComponent<Engine::Text>();
    late->color = Engine::Color::red();
    effect->brightness = 0.5f;
    effect->EnableEffect();
    // Brightness scales the grey: 0.3 * 0.5 = 0.15.
    EXPECT_NEAR(title->color.r, 0.15f, 1e-6f);
    EXPECT_EQ(late->color, Engine::Color::red());

    effect->DisableEffect();
    // The effect was enabled twice, so this also shows that the second time did not record the
    // grey as the colour to restore.
    EXPECT_EQ(title->color, (Engine::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(picture->material, nullptr);
}

TEST_F(CardEffects, ShineStartsAfterItsDelayEachTimeItIsShown) {
    auto* card = Engine::GameObject::CreateInactive("Card");
    auto* animator = card->AddComponent<Engine::Animator>();
    auto* image = card->AddComponent<Engine::Image>();
    auto* shine = card->AddComponent<ShineMask>();
    shine->image = image;
    shine->randomStartDelayMaxTime = 0.0f;  // no delay: on in the first frame
    card->SetActive(true);
    // Both are switched off as soon as the card is shown, before any frame has run, so the shine
    // cannot flash up ahead of its delay.
    EXPECT_FALSE(animator->enabled());
    EXPECT_FALSE(image->enabled());
    world.runtime->RunFrames(1);
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(image->enabled());

    shine->randomStartDelayMaxTime = 0.5f;
    // Hiding and showing the card draws a new delay from the changed maximum.
    card->SetActive(false);
    card->SetActive(true);
    EXPECT_GE(shine->delayTime, 0.0f);
    EXPECT_LE(shine->delayTime, 0.5f);
    // Longer than the largest possible delay of 0.5 s, so the result does not depend on the number
    // drawn.
    world.runtime->RunFrames(40);  // two thirds of a second
    EXPECT_TRUE(animator->enabled());
}

TEST_F(CardEffects, TheShineBouncesAndWigglesTheOthersOncePerEntryIntoItsState) {
    using Animations::ShineAndWiggle;
    using Mode = Engine::AnimatorConditionMode;
    auto shineController = std::make_shared<Engine::AnimatorController>();
    shineController->AddParameter(ShineAndWiggle::shineBool, Engine::AnimatorParameterType::Bool);
    shineController->AddState("Idle");
    shineController->AddState(ShineAndWiggle::shineState, 1.0f, true);  // loops: t keeps growing past 1
    shineController->AddTransition("Idle", ShineAndWiggle::shineState)
        .When(Mode::If, ShineAndWiggle::shineBool);
    shineController->AddTransition(ShineAndWiggle::shineState, "Idle")
        .When(Mode::IfNot, ShineAndWiggle::shineBool);
    auto othersController = std::make_shared<Engine::AnimatorController>();
    othersController->AddParameter(ShineAndWiggle::bounceTrigger, Engine::AnimatorParameterType::Trigger);
    othersController->AddState("Rest");
    othersController->AddState("Bounce");
    // No transition leads to the wiggle state, so it can be entered only by playing it directly.
    // Bounce, in contrast, is reached through its trigger from whatever state is current.
    othersController->AddState(ShineAndWiggle::wiggleState);
    othersController->AddAnyStateTransition("Bounce").When(Mode::If, ShineAndWiggle::bounceTrigger);

    auto* button = Engine::GameObject::Create("Button");
    auto* shineAnimator = button->AddComponent<Engine::Animator>();
    shineAnimator->SetController(shineController);
    auto* bouncer = Engine::GameObject::Create("Icon")->AddComponent<Engine::Animator>();
    auto* wiggler = Engine::GameObject::Create("Badge")->AddComponent<Engine::Animator>();
    bouncer->SetController(othersController);
    wiggler->SetController(othersController);
    auto* effect = button->AddComponent<ShineAndWiggle>();
    effect->shineAnimator = shineAnimator;
    effect->bounceAnimators = {bouncer, nullptr};  // a missing entry is skipped
    effect->wiggleAnimators = {wiggler};
    auto state = [](Engine::Animator* a) { return a->GetCurrentAnimatorStateInfo().name; };

    world.runtime->RunFrames(30);
    EXPECT_EQ(state(bouncer), "Rest") << "nothing before the shine runs";
    effect->Enable();
    // Six frames are 0.1 s of a state lasting 1 s, so its normalised time is about 0.1, below the
    // mark of 0.2.
    world.runtime->RunFrames(6);  // a tenth of the shine: before the mark
    EXPECT_EQ(state(shineAnimator), ShineAndWiggle::shineState);
    EXPECT_EQ(state(bouncer), "Rest");
    EXPECT_EQ(state(wiggler), "Rest");
    // Now 18 frames, or about 0.3, since the effect was enabled.
    world.runtime->RunFrames(12);  // past 0.2
    EXPECT_EQ(state(bouncer), "Bounce");
    EXPECT_EQ(state(wiggler), ShineAndWiggle::wiggleState);

    // Put back by hand so that a second firing would show as a change of state.
    bouncer->Play("Rest");
    wiggler->Play("Rest");
    // Another 2.5 s takes the normalised time from about 0.3 to 2.8, past 1.2 and 2.2. Neither may
    // fire, because the shine has not left its state in between.
    world.runtime->RunFrames(150);  // the looping shine passes 0.2 of its later loops
    EXPECT_EQ(state(bouncer), "Rest");
    EXPECT_EQ(state(wiggler), "Rest");

    effect->Disable();
    // Gives the shine animator frames in which to return to Idle; without leaving the state there
    // would be no new entry to react to.
    world.runtime->RunFrames(2);
    effect->Enable();
    // Twenty frames are a third of a second, enough to pass the 0.2 mark again.
    world.runtime->RunFrames(20);  // entered anew
    EXPECT_EQ(state(bouncer), "Bounce");
    EXPECT_EQ(state(wiggler), ShineAndWiggle::wiggleState);
}

// The pulse follows the curve at sin(game time x speed); a curve leaving 0..1 holds at the two colours.
TEST_F(CardEffects, ThePulseFollowsItsCurveOfTheSineOfGameTimeClampedToItsColours) {
    auto* image = Engine::GameObject::Create("Glow")->AddComponent<Engine::Image>();
    auto* pulse = image->gameObject()->AddComponent<PulsateColor>();
    pulse->image = image;
    pulse->from = {0, 0, 1, 0};
    pulse->to = {1, 0.5f, 1, 1};
    pulse->speed = 3.0f;
    // The line from (-1, -1) to (1, 2) has slope 1.5 and is 0.5 at zero, hence the 1.5 * s + 0.5
    // below. It drops under 0 for s below -1/3 and exceeds 1 for s above 1/3.
    pulse->animationCurve = Engine::AnimationCurve::Linear(-1, -1, 1, 2);  // reaches past both ends
    int atFrom = 0, atTo = 0;
    // One cycle takes 2π / 3, about 2.1 s or 126 frames, so 150 frames are sure to include both
    // ends.
    for (int frame = 0; frame < 150; ++frame) {
        world.runtime->RunFrames(1);
        const double s = std::sin(Engine::Time::time() * 3.0);
        const float v = std::clamp(static_cast<float>(1.5 * s + 0.5), 0.0f, 1.0f);
        // Red and alpha run from 0 to 1 and so equal the clamped value, green covers only half
        // that range, and blue is 1 in both colours and must not move.
        ASSERT_NEAR(image->color.r, v, 1e-4f) << frame;
        ASSERT_NEAR(image->color.g, 0.5f * v, 1e-4f) << frame;
        ASSERT_FLOAT_EQ(image->color.b, 1.0f);
        ASSERT_NEAR(image->color.a, v, 1e-4f) << frame;
        // Exact equality is meant: it holds when the clamped value is exactly 0 or 1, so the
        // counts show that the colour rests at the ends.
        atFrom += image->color == pulse->from;
        atTo += image->color == pulse->to;
    }
    EXPECT_GT(atFrom, 5);  // held at the ends while the curve is outside 0..1
    EXPECT_GT(atTo, 5);

    pulse->isEnabled = false;
    pulse->ResetToStartColor();
    // Several frames pass after the reset to show that the disabled pulse no longer writes to the
    // image.
    world.runtime->RunFrames(3);
    EXPECT_EQ(image->color, pulse->from);
}

}  // namespace
}  // namespace Pellucor::Quarnvane::UI
