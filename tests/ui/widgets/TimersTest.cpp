// The countdown timer on the server clock and the warning flasher.
#include <gtest/gtest.h>

#include <string>

#include "core/util/TimeUtil.h"
#include "core/variables/BoolVariable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/widgets/UIWarningFlasher.h"
#include "ui/widgets/UiTimer.h"

namespace Pellucor::Quarnvane::UI {
namespace {

using Engine::DateTime;
using Engine::TimeSpan;
using Utils::TimeUtil;

class Timers : public ::testing::Test {
protected:
    // TimeUtil keeps the server time in static state, so it is reset before and after each test. A
    // time left behind by another test would break the check that only the spinner shows without
    // one.
    void SetUp() override { TimeUtil::Reset(); }
    void TearDown() override { TimeUtil::Reset(); }

    BoolVariable warning;
    Engine::Runtime rt;
};

TEST_F(Timers, CountsDownOnTheServerClockAndExpiresOnceAtItsEnd) {
    // The object stays inactive until the label, spinner, clock and listener are in place, so
    // activation does not meet a half-built timer.
    auto* root = Engine::GameObject::CreateInactive("timer");
    auto* timer = root->AddComponent<UiTimer>();
    auto* labelObject = Engine::GameObject::Create("label", root->transform());
    labelObject->AddComponent<Engine::RectTransform>();
    timer->label = labelObject->AddComponent<Engine::Text>();
    timer->spinner = Engine::GameObject::Create("spinner", root->transform());
    timer->clock = Engine::GameObject::Create("clock", root->transform());
    int expired = 0;
    timer->onTimerExpired.AddListener([&expired] { ++expired; });
    root->SetActive(true);

    // Without a server time only the spinner shows.
    rt.RunFrames(1);
    EXPECT_TRUE(timer->spinner->activeSelf());
    EXPECT_FALSE(timer->clock->activeSelf());
    EXPECT_FALSE(labelObject->activeSelf());

    TimeUtil::UpdateServerTime(DateTime::FromUnixTimeSeconds(1'800'000'000));
    timer->endTime = TimeUtil::serverTimeNow() + TimeSpan::FromSeconds(30);
    timer->Tick();
    EXPECT_FALSE(timer->spinner->activeSelf());
    EXPECT_TRUE(labelObject->activeSelf());
    EXPECT_EQ(timer->label->text(), "30<size=-10>S</size>");

    timer->setTextFunc = [](const std::string& text) { return "Ends in " + text; };
    // Less than a second still shows as 1, not 0: 0.45 s left gives 1S. The text function wraps
    // the finished string, size markup included.
    timer->endTime = TimeUtil::serverTimeNow() + TimeSpan::FromSeconds(0.45);
    timer->Tick();
    EXPECT_EQ(timer->label->text(), "Ends in 1<size=-10>S</size>");
    EXPECT_EQ(timer->label->color, timer->normalColor);

    // Sixty frames are one second, well past the 0.45 s left. The frames after the end show that
    // the event is not repeated while the end time stays the same. The expired text has no prefix,
    // so setTextFunc is not applied to it.
    rt.RunFrames(60);
    EXPECT_EQ(expired, 1);
    EXPECT_TRUE(timer->hasExpired);
    EXPECT_EQ(timer->label->text(), "0s");
    EXPECT_EQ(timer->label->color, timer->expiredColor);

    // A later end time restarts it, and it can expire again.
    timer->endTime = TimeUtil::serverTimeNow() + TimeSpan::FromMinutes(2.5);
    // One frame of 1/60 s leaves about 149.98 s, and the partial second is dropped: 2 minutes and
    // 29 seconds.
    rt.RunFrames(1);
    EXPECT_FALSE(timer->hasExpired);
    EXPECT_EQ(timer->label->text(), "Ends in 2<size=-10>M</size> 29<size=-10>S</size>");
    // Three frames past the new end raise the event once more, from 1 to 2, and not once per
    // frame.
    timer->endTime = TimeUtil::serverTimeNow();
    rt.RunFrames(3);
    EXPECT_EQ(expired, 2);
}

TEST_F(Timers, WarningBlinksAfterItsDelayAndFadesOutOnceWhenCleared) {
    auto* object = Engine::GameObject::CreateInactive("warning");
    auto* group = object->AddComponent<Engine::CanvasGroup>();
    auto* flasher = object->AddComponent<UIWarningFlasher>();
    flasher->Variable = &warning;
    flasher->Rate = 2.0f;
    flasher->Delay = 0.5f;
    object->SetActive(true);
    EXPECT_FALSE(flasher->showing());

    warning.SetValue(true);
    // At 1/60 s a frame, 24 frames are 0.4 s of the 0.5 s delay.
    rt.RunFrames(24);  // inside the delay
    EXPECT_EQ(group->alpha(), 0.0f);
    rt.RunFrames(36);  // half a second of fading in at 2 per second
    EXPECT_EQ(flasher->state(), UIWarningFlasher::FadeState::FadeOut);
    // Ten frames at 2 per second take about 0.33 off full alpha, which leaves the group near 0.67.
    rt.RunFrames(10);
    const float mid = group->alpha();
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);

    // Cleared mid-blink: it fades out at once and stays out.
    warning.SetValue(false);
    rt.RunFrames(1);
    EXPECT_LT(group->alpha(), mid);
    rt.RunFrames(60);
    EXPECT_EQ(group->alpha(), 0.0f);

    // Cleared while still in its first delay: no wait before fading out.
    warning.SetValue(true);
    // Five frames are about 0.08 s of the delay. The state is read before another frame runs, so
    // the switch to fading out happens within SetValue itself.
    rt.RunFrames(5);
    warning.SetValue(false);
    EXPECT_EQ(flasher->state(), UIWarningFlasher::FadeState::FadeOut);
    rt.RunFrames(60);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(flasher->showing());

    // Inverted, a set flag keeps the warning hidden.
    flasher->Invert = true;
    warning.SetValue(true);
    // Two seconds are well past the 0.5 s delay, so a warning that had wrongly started would be
    // showing by now.
    rt.RunFrames(120);
    EXPECT_FALSE(flasher->showing());
    EXPECT_EQ(group->alpha(), 0.0f);
}

}  // namespace
}  // namespace Pellucor::Quarnvane::UI
