// The easing curves, single tweens, sequences and the factory's transform tweens.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/tween/TweenFactory.h"

namespace Pellucor::Quarnvane::UI {
namespace {

using A = Tween::Animation;
using M = Tween::Mode;

// Checks the easing curves by value, then drives tweens, sequences and the factory's transform
// tweens with hand-fed time steps, so no clock or frame loop affects the results. The TweenTick
// tests and most sequence checks hook a Recorder into a tween's callbacks and compare what it
// gathered; the factory tests read the transform back instead. Steps of 0.25 s and the durations
// used with them are exact in binary, which is why whole lists of floats can be compared for
// equality. Tick order matters throughout, because each check depends on the time already fed in.
struct CurveCase {
    A animation;
    float start, middle, end;  // f(0), f(0.5), f(1) between 0 and 1
};

TEST(Tween, EveryCurveHasItsStartMiddleAndEndValues) {
    const CurveCase cases[] = {
        {A::LINEAR, 0, 0.5f, 1},
        {A::IN_QUAD, 0, 0.25f, 1},
        {A::OUT_QUAD, 0, 0.75f, 1},
        {A::IN_OUT_QUAD, 0, 0.5f, 1},
        {A::IN_CUBIC, 0, 0.125f, 1},
        {A::OUT_CUBIC, 0, 0.875f, 1},
        {A::IN_OUT_CUBIC, 0, 0.5f, 1},
        {A::IN_QUART, 0, 0.0625f, 1},
        {A::OUT_QUART, 0, 0.9375f, 1},
        {A::IN_OUT_QUART, 0, 0.5f, 1},
        {A::IN_QUINT, 0, 0.03125f, 1},
        {A::OUT_QUINT, 0, 0.96875f, 1},
        {A::IN_OUT_QUINT, 0, 0.5f, 1},
        {A::IN_SINE, 0, 0.292893f, 1},
        {A::OUT_SINE, 0, 0.707107f, 1},
        {A::IN_OUT_SINE, 0, 0.5f, 1},
        {A::IN_EXP, 0, 0.03125f, 1},
        {A::OUT_EXP, 0, 0.96875f, 1},
        {A::IN_OUT_EXP, 0, 0.5f, 1},
        {A::IN_CIRC, 0, 0.133975f, 1},
        {A::OUT_CIRC, 0, 0.866025f, 1},
        {A::IN_OUT_CIRC, 0, 0.5f, 1},
        {A::IN_ELASTIC, 0, -0.0159075f, 1},
        {A::OUT_ELASTIC, 0, 1.0159075f, 1},
        {A::IN_OUT_ELASTIC, 0, 0.5f, 1},
        {A::IN_BACK, 0, -0.0876975f, 1},
        {A::OUT_BACK, 0, 1.0876975f, 1},
        {A::IN_OUT_BACK, 0, 0.5f, 1},
        {A::IN_BOUNCE, 0, 0.234375f, 1},
        {A::OUT_BOUNCE, 0, 0.765625f, 1},
        {A::IN_OUT_BOUNCE, 0, 0.5f, 1},
        {A::CONST_HIGH, 1, 1, 1},
        {A::CONST_LOW, 0, 0, 0},
    };
    // The table must hold one row per curve. The cast further down uses the same number, 33, as a
    // value that no curve has, so a new curve needs a row here and a look at that cast.
    ASSERT_EQ(std::size(cases), 33u);
    for (const CurveCase& c : cases) {
        // Adds the curve's number to a failure message, since the three checks below read the same
        // for all rows.
        SCOPED_TRACE(static_cast<int>(c.animation));
        EXPECT_NEAR(Tween::DoTween(c.animation, 0.0f, 0, 1), c.start, 1e-4f);
        EXPECT_NEAR(Tween::DoTween(c.animation, 0.5f, 0, 1), c.middle, 1e-4f);
        EXPECT_NEAR(Tween::DoTween(c.animation, 1.0f, 0, 1), c.end, 1e-4f);
    }
    // from/to scale the curves but not the constants; an unknown value eases to 0.
    EXPECT_FLOAT_EQ(Tween::DoTween(A::IN_QUAD, 0.5f, 5, 10), 6.25f);
    // The check above gives 5 + 0.25 * 5 = 6.25, but the constant stays 1 although the range is 5
    // to 10.
    EXPECT_FLOAT_EQ(Tween::DoTween(A::CONST_HIGH, 0.3f, 5, 10), 1.0f);
    // The usual exponential 2^(10(t - 1)) is about 0.001 at t = 0, not 0, so from 5 to 10 it would
    // start near 5.005. Exact equality here and on the next line requires the ends to be pinned to
    // from and to.
    EXPECT_EQ(Tween::DoTween(A::IN_EXP, 0.0f, 5, 10), 5.0f);
    EXPECT_EQ(Tween::DoTween(A::OUT_EXP, 1.0f, 5, 10), 10.0f);
    // The result is plain 0, not the start value 5, so it can lie outside the range asked for.
    EXPECT_EQ(Tween::DoTween(static_cast<A>(33), 0.5f, 5, 10), 0.0f);
}

struct Recorder {
    std::vector<float> values;
    int completions = 0;
    // The callbacks capture this recorder's address, so it must stay in place and outlive the
    // ticking of the tween. Binding replaces callbacks set before.
    void Bind(TweenTick& tween) {
        tween.onProgress = [this](float v) { values.push_back(v); };
        tween.onComplete = [this] { ++completions; };
    }
};

TEST(TweenTick, OnceWaitsItsDelayThenReportsAndCompletesOnce) {
    TweenTick tween(A::LINEAR, M::ONCE, 1.0f);
    // The delay is held as negative time: the timer starts at -0.5, and the two ticks that bring
    // it to 0 report nothing.
    tween.setStartDelay(0.5f);
    Recorder rec;
    rec.Bind(tween);
    for (int i = 0; i < 2; ++i) tween.Tick(0.25f);  // the delay, nothing reported
    EXPECT_TRUE(rec.values.empty());
    // Four of these ticks fill the 1 s duration. The last two show that a finished tween neither
    // reports nor completes again.
    for (int i = 0; i < 6; ++i) tween.Tick(0.25f);
    EXPECT_EQ(rec.values, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(rec.completions, 1);
    EXPECT_FALSE(tween.isPlaying());
    // Restart waits the start delay again.
    tween.Restart();
    EXPECT_FLOAT_EQ(tween.timer, -0.5f);
    EXPECT_TRUE(tween.isPlaying());
}

TEST(TweenTick, PingPongRisesToTheMiddleAndFallsBack) {
    TweenTick tween(A::LINEAR, M::PING_PONG_ONCE, 1.0f);
    Recorder rec;
    rec.Bind(tween);
    for (int i = 0; i < 4; ++i) tween.Tick(0.25f);
    // The duration covers the way up and the way down, so progress runs at double speed: 0.25 s
    // gives 0.5, 0.5 s gives the peak 1, and the full second ends back at 0.
    EXPECT_EQ(rec.values, (std::vector<float>{0.5f, 1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(rec.completions, 1);
}

TEST(TweenTick, RepeatWaitsStartAndRepeatDelayBetweenCycles) {
    TweenTick tween(A::LINEAR, M::REPEAT, 0.5f);
    tween.setStartDelay(0.25f);
    tween.timer = 0.0f;  // start now; the delays apply between cycles
    tween.repeatDelay = 0.5f;
    Recorder rec;
    rec.Bind(tween);
    for (int i = 0; i < 2; ++i) tween.Tick(0.25f);
    EXPECT_EQ(rec.values.size(), 2u);
    // Ending a cycle sets the timer to minus both delays together: -(0.25 + 0.5) = -0.75.
    EXPECT_FLOAT_EQ(tween.timer, -0.75f);
    for (int i = 0; i < 3; ++i) tween.Tick(0.25f);  // 0.75 s of waiting
    EXPECT_EQ(rec.values.size(), 2u);
    // The three waiting ticks brought the timer just to 0, which reports nothing; this one gives
    // the first value of the second cycle.
    tween.Tick(0.25f);
    EXPECT_EQ(rec.values.size(), 3u);
    EXPECT_EQ(rec.completions, 0);
}

TEST(TweenTick, ZeroDurationCompletesAtOnceWithTheEndValueAndLetsTheSequenceGoOn) {
    auto zero = std::make_shared<TweenTick>(A::OUT_QUAD, M::ONCE, 0.0f);
    auto next = std::make_shared<TweenTick>(A::LINEAR, M::ONCE, 0.5f);
    Recorder first, second;
    first.Bind(*zero);
    second.Bind(*next);
    TweenSequence sequence({zero});
    sequence.QueueSequence({next});
    int chainDone = 0;
    sequence.onComplete = [&] { ++chainDone; };
    for (int i = 0; i < 4; ++i) sequence.Tick(0.25f);
    // Progress as elapsed time over duration would be 0 / 0 here. A NaN equals nothing, so this
    // comparison also rules it out.
    EXPECT_EQ(first.values, std::vector<float>{1.0f});
    EXPECT_EQ(first.completions, 1);
    EXPECT_EQ(second.values, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(chainDone, 1);
    EXPECT_EQ(sequence.animState, TweenSequence::state::COMPLETE);
}

TEST(TweenSequence, ChainsGroupsPausesAndLoops) {
    auto a = std::make_shared<TweenTick>(A::LINEAR, M::ONCE, 0.5f);
    auto b = std::make_shared<TweenTick>(A::LINEAR, M::ONCE, 0.25f);
    b->setStartDelay(0.25f);
    Recorder ra, rb;
    ra.Bind(*a);
    rb.Bind(*b);
    TweenSequence sequence;  // an empty group counts as complete
    sequence.QueueSequence({a});
    sequence.QueueSequence({b});
    sequence.loopSequence = true;
    sequence.loopDelay = 0.5f;
    int loops = 0;
    sequence.onComplete = [&] { ++loops; };

    sequence.Tick(0.25f);
    EXPECT_EQ(ra.values.size(), 1u);  // the queued group ticks from the first frame
    sequence.Pause();
    sequence.Tick(0.25f);
    EXPECT_EQ(ra.values.size(), 1u);
    // Playing resumes by setting the state directly. The next tick brings the first tween to 0.25
    // + 0.25 = 0.5 s, so the paused tick did not count.
    sequence.animState = TweenSequence::state::PLAY;
    sequence.Tick(0.25f);                              // a done
    for (int i = 0; i < 2; ++i) sequence.Tick(0.25f);  // b's delay, then b done
    // The second tween lasts a single tick, so its end value is the one value it reports.
    EXPECT_EQ(rb.values, std::vector<float>{1.0f});
    EXPECT_EQ(loops, 1);
    // The chain-complete frame already counts 0.25 s of the loop delay; the next frame restarts.
    sequence.Tick(0.25f);
    EXPECT_EQ(sequence.animState, TweenSequence::state::PLAY);
    // The loop rewinds the later groups too: this timer is back at minus its start delay.
    EXPECT_FLOAT_EQ(b->timer, -0.25f);
    EXPECT_TRUE(a->isPlaying());
}

TEST(TweenFactory, ScaleTweenZeroesDepthWhileRunningAndRestoresItOnRestart) {
    Engine::Runtime rt;
    auto* object = Engine::GameObject::Create("scaled");
    object->transform()->SetLocalScale({1, 1, 1});
    auto tween = TweenFactory::TweenScale(object->transform(), {3, 2, 1}, 1.0f, A::OUT_BACK);
    tween->Tick(0.5f);  // OUT_BACK overshoots; the factory clamps
    const Engine::Vector3 half = object->transform()->localScale();
    // Unclamped, OUT_BACK at half time gives 1 + 2 * 1.0877 = 3.18, beyond the target of 3.
    EXPECT_LE(half.x, 3.0f);
    EXPECT_EQ(half.z, 0.0f);
    tween->Tick(0.5f);
    EXPECT_FLOAT_EQ(object->transform()->localScale().x, 3.0f);
    // Restart writes the starting scale at once; no tick is needed before the checks below.
    tween->Restart();
    EXPECT_EQ(object->transform()->localScale().z, 1.0f);
    EXPECT_FLOAT_EQ(object->transform()->localScale().x, 1.0f);
}

TEST(TweenFactory, TheDemonstrationChainHopsAndStretchesThenArcsOutAndBackAndLoops) {
    Engine::Runtime rt;
    auto* box = Engine::RectTransform::Create("Box");
    box->SetAnchoredPosition({10, 20});
    auto sequence = TweenFactory::TestAnimation(box, 50.0f, 123.0f);
    float hopTop = 20, widest = 1, farthest = 10;
    int phase = 0;  // 0 hop, 1 arc out and back, 2 the loop's hop again
    // The step limit of 2000 * 0.005 = 10 s ends the test if the chain never loops. The fine step
    // keeps the sampled peaks within the tolerances below.
    for (int step = 0; step < 2000 && phase < 2; ++step) {
        sequence->Tick(0.005f);
        const Engine::Vector2 at = box->anchoredPosition();
        // Leaving the start x of 10 marks the beginning of the arc. By then the hop must have
        // risen 50 from y = 20, to 70.
        if (phase == 0 && at.x > 10.01f) {
            EXPECT_NEAR(hopTop, 70.0f, 0.5f) << "the hop reaches its height before the arc";
            EXPECT_NEAR(widest, 2.0f, 0.02f) << "and the stretch twice the width";
            phase = 1;
        }
        if (phase == 0) hopTop = std::max(hopTop, at.y), widest = std::max(widest, box->localScale().x);
        if (phase == 1) farthest = std::max(farthest, at.x);
        // The loop is recognised by position: the box has been far out, is back at its start x and
        // stands more than 1 above its start y of 20.
        if (phase == 1 && farthest > 200.0f && at.x < 10.01f && at.y > 21.0f) phase = 2;  // hopping again
    }
    EXPECT_EQ(phase, 2) << "the chain loops";
    EXPECT_NEAR(farthest, 210.0f, 0.5f);
}

}  // namespace
}  // namespace Pellucor::Quarnvane::UI
