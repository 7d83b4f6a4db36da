/*
 * Drives an animator state machine frame by frame and checks which state it is in, how far that
 * state has run and which events it fired. A small controller supplies states, transitions and
 * parameters, and a listener component on the same object records events as strings. Tests set
 * parameters first and then step the runtime, since transitions are taken during a frame. With
 * frames of 0.05 s, the expected progress follows from counting frames.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"

using namespace Engine;

namespace {

// A component reacting to its animator's events, as game screens do.
class CardFlip : public Behaviour {
public:
    std::vector<std::string> calls;
    void Start() override {
        // The animator is used without a null check, so it must be on the object before this runs;
        // the fixture adds it first.
        auto* animator = GetComponent<Animator>();
        // Passing this as the last argument ties the handler to the component, which lets the
        // animator drop it when the component is destroyed.
        animator->AddEventHandler(
            "OnFlipHalfway",
            [this](const AnimationEvent& e) { calls.push_back("half:" + e.stringParameter); }, this);
        animator->AddEventHandler(
            "OnFlipDone", [this](const AnimationEvent&) { calls.push_back("done"); }, this);
    }
};

std::shared_ptr<AnimatorController> CardController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Flip", AnimatorParameterType::Trigger);
    c->AddParameter("isOverCharge", AnimatorParameterType::Bool);
    c->AddParameter("level", AnimatorParameterType::Int);
    c->AddState("Idle", 1.0f, true);
    // Event times are fractions of the state's length: 0.5 of 0.5 s is 0.25 s, or five frames
    // after entry.
    c->AddState("Flip", 0.5f).AddEvent("OnFlipHalfway", 0.5f, "front").AddEvent("OnFlipDone", 1.0f);
    c->AddState("Shown", 1.0f, true);
    c->AddState("Glow", 0.25f, true);
    c->AddTransition("Idle", "Flip").When(AnimatorConditionMode::If, "Flip");
    // Has no condition, so finishing one full pass is enough to leave the state.
    c->AddTransition("Flip", "Shown").ExitTime(1.0f);
    // Both conditions must hold together, and Greater is strict: a level of 2 would not pass.
    c->AddAnyStateTransition("Glow")
        .When(AnimatorConditionMode::If, "isOverCharge")
        .When(AnimatorConditionMode::Greater, "level", 2);
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    // Declared first so that the runtime exists before the initialisers below create the object
    // and its component.
    Runtime rt{nullptr, RuntimeSettings{0.02f, 0.05}};  // 20 frames a second
    GameObject* go = GameObject::Create("Card");
    Animator* animator = go->AddComponent<Animator>();
    CardFlip* flip = nullptr;
    void SetUp() override {
        animator->SetController(CardController());
        flip = go->AddComponent<CardFlip>();
    }
    std::string State() const { return animator->GetCurrentAnimatorStateInfo().name; }
};

TEST_F(AnimatorTest, TriggerTransitionEventsAndExitTime) {
    rt.RunFrames(3);
    EXPECT_EQ(State(), "Idle");
    animator->SetTrigger("Flip");
    EXPECT_TRUE(animator->GetBool("Flip"));
    // This frame takes the transition and enters the state at time zero, so the four frames that
    // follow give 0.2 / 0.5 = 0.4.
    rt.StepFrame();
    EXPECT_EQ(State(), "Flip");
    EXPECT_FALSE(animator->GetBool("Flip")) << "the transition used the trigger";
    rt.RunFrames(4);  // 0.2 s of a 0.5 s state
    EXPECT_TRUE(flip->calls.empty());
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.4f, 1e-4f);
    rt.StepFrame();  // reaches 0.5
    EXPECT_EQ(flip->calls, (std::vector<std::string>{"half:front"}));
    rt.RunFrames(5);  // reaches 1.0: the last event, then the exit-time transition
    EXPECT_EQ(flip->calls, (std::vector<std::string>{"half:front", "done"}));
    EXPECT_EQ(State(), "Shown");
    rt.RunFrames(20);
    EXPECT_EQ(flip->calls.size(), 2u) << "events of a state fire once per pass";
}

TEST_F(AnimatorTest, ConditionsOnSeveralParametersFromAnyState) {
    animator->SetBool("isOverCharge", true);
    rt.StepFrame();
    EXPECT_EQ(State(), "Idle") << "level is not above 2 yet";
    animator->SetInteger("level", 3);
    rt.StepFrame();
    EXPECT_EQ(State(), "Glow");
    // Ten frames are 0.5 s, two passes of the 0.25 s state, while the any-state conditions stay
    // true.
    rt.RunFrames(10);
    EXPECT_EQ(State(), "Glow") << "no transition to itself";
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f)
        << "a looping state keeps counting";

    // Unknown and mistyped parameters change nothing.
    animator->SetFloat("level", 1.0f);
    animator->SetTrigger("nope");
    EXPECT_EQ(animator->GetInteger("level"), 3);
    EXPECT_FALSE(animator->HasParameter("nope"));
}

TEST_F(AnimatorTest, UnscaledModePlayJumpsAndResetOnDisable) {
    Time::SetTimeScale(0.0f);
    animator->SetTrigger("Flip");
    // Transitions still happen at time scale zero; just the progress inside the state stands
    // still.
    rt.RunFrames(5);
    EXPECT_EQ(State(), "Flip");
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f) << "paused on scaled time";
    animator->updateMode = Animator::UpdateMode::UnscaledTime;
    // Five unscaled frames add 0.25 s, half of the state, which reaches the first event.
    rt.RunFrames(5);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4f);
    EXPECT_EQ(flip->calls, (std::vector<std::string>{"half:front"}));
    Time::SetTimeScale(1.0f);

    animator->Play("Shown", 0, 1.0f);
    EXPECT_EQ(State(), "Shown");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
    animator->SetBool("isOverCharge", true);
    // Disabling and enabling again returns the animator to its first state and clears its
    // parameters.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(animator->GetBool("isOverCharge"));

    // Handlers of a destroyed component are dropped.
    DestroyImmediate(flip);
    animator->SetTrigger("Flip");
    // One frame enters the state and ten more finish it, so 15 frames pass both events whose
    // handlers captured the deleted component.
    rt.RunFrames(15);
    EXPECT_EQ(State(), "Shown");
}

}  // namespace
