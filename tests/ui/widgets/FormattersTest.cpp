// The value formatters: their texts, and that labels are rewritten only when the shown value changed.
#include <gtest/gtest.h>

#include <string>

#include "core/variables/FloatVariable.h"
#include "core/variables/IntVariable.h"
#include "core/variables/TimeVariable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/widgets/DigitFormatters.h"
#include "ui/widgets/UISpeedFormatter.h"
#include "ui/widgets/UITimeFormatter.h"
#include "ui/widgets/UIVariableFormatter.h"

namespace Pellucor::Quarnvane::UI {
namespace {

using Engine::TimeSpan;

// Checks the text formatters first as plain functions and then as components that follow
// variables. In the component tests a label is created inactive, gets its formatter and variable,
// and is then activated; after that a test changes the variable, runs frames and reads the text.
// Running frames matters because these formatters update per frame, while the slider label reacts
// at once. Several checks leave a label alone on purpose, to show that it is not rewritten without
// a reason.
TimeSpan Seconds(double s) {
    return TimeSpan::FromSeconds(s);
}

class Formatters : public ::testing::Test {
protected:
    // The variables outlive the runtime, whose objects unsubscribe from them when they go.
    TimeVariable time;
    FloatVariable speed, ratio;
    IntVariable gold;
    // Must stay the last member: members are destroyed in reverse order, so the runtime goes
    // before the variables.
    Engine::Runtime rt;

    // A label on an inactive object, so a component added next is set up before it wakes.
    Engine::Text* Label(const std::string& name) {
        // The caller activates the object when its formatter is ready. Labels that just receive
        // digits may stay inactive, since setting their text still works.
        auto* object = Engine::GameObject::CreateInactive(name);
        object->AddComponent<Engine::RectTransform>();
        return object->AddComponent<Engine::Text>();
    }
};

TEST(TimeFormats, MinutesSecondsAndMillisecondsWithHoursDropped) {
    // This is 1:02:03.456; the hour is dropped, not added to the minutes, so 02:03 remains.
    const TimeSpan time = Seconds(3600 + 120 + 3.456);
    UITimeFormatter formatter;
    EXPECT_EQ(formatter.FormatTimeNice(time), "02:03:456");
    // Nine characters are written in place and the length is kept, so the caller must supply a
    // buffer that is long enough.
    std::string buffer = "xxxxxxxxxx";
    UITimeFormatter::FormatTimeFast(time, buffer);
    EXPECT_EQ(buffer, "02:03.456x");  // the tenth character is the caller's

    formatter.RefreshCustomTimeFormat();
    // Set after the refresh and still effective, so the flag is read when the text is formatted.
    // The spaced format has places for minutes and seconds but none for milliseconds.
    formatter.overrideSpacing = true;
    EXPECT_EQ(formatter.customTimeFormat(),
              "<mspace=0.7em>{0:00}<mspace=0.4em>:<mspace=0.7em>{1:00}<mspace=0.4em>.</mspace>");
    EXPECT_EQ(formatter.FormatTimeNice(time),
              "<mspace=0.7em>02<mspace=0.4em>:<mspace=0.7em>03<mspace=0.4em>.</mspace>");
}

TEST(SpeedFormats, ThreeTruncatedDigitsPaddedWithBlanks) {
    const struct {
        float speed;
        const char* text;
    } cases[] = {{5.7f, "  5"},   {42.0f, " 42"},   {99.9f, " 99"},  {100.0f, "100"},
                 {123.9f, "123"}, {1234.0f, "234"}, {-42.0f, " 42"}, {0.0f, "  0"}};
    for (const auto& c : cases) {
        // Starts empty, so unlike the time version this formatter sets the length itself. The
        // cases show its rules: 99.9 is cut to 99, 1234 keeps its last three digits, -42 loses its
        // sign and 0 keeps one digit.
        std::string buffer;
        UISpeedFormatter::FormatSpeedFast(c.speed, buffer);
        EXPECT_EQ(buffer, c.text) << c.speed;
    }
}

TEST_F(Formatters, TimeLabelChangesOnlyWithTheWholeSeconds) {
    Engine::Text* label = Label("time");
    auto* formatter = label->gameObject()->AddComponent<UITimeFormatter>();
    formatter->Format = "Lap {0}";
    formatter->Time = &time;
    label->gameObject()->SetActive(true);

    time.SetValue(Seconds(12.1));
    rt.RunFrames(1);
    EXPECT_EQ(label->text(), "Lap 00:12:100");
    // Still second 12, so the label keeps the milliseconds of the moment when that second was
    // first shown: 100, not 900.
    time.SetValue(Seconds(12.9));
    rt.RunFrames(1);
    EXPECT_EQ(label->text(), "Lap 00:12:100");
    time.SetValue(Seconds(13.0));
    rt.RunFrames(1);
    EXPECT_EQ(label->text(), "Lap 00:13:000");
    EXPECT_EQ(formatter->time(), "00:13:000");

    // A label edited elsewhere stays as it is while the time keeps its value.
    label->SetText("edited");
    rt.RunFrames(2);
    EXPECT_EQ(label->text(), "edited");
}

TEST_F(Formatters, SpeedLabelFollowsTheVariableInItsUnit) {
    Engine::Text* label = Label("speed");
    auto* formatter = label->gameObject()->AddComponent<UISpeedFormatter>();
    formatter->Speed = &speed;
    formatter->Unit = SpeedUnit::MPH;
    label->gameObject()->SetActive(true);
    rt.RunFrames(1);
    EXPECT_EQ(label->text(), "  0 mph");
    // 20 m/s is 20 * 2.237 = 44.74 mph, cut to 44 and padded to three places.
    speed.SetValue(20.0f);  // 44.74 mph
    rt.RunFrames(1);
    EXPECT_EQ(label->text(), " 44 mph");

    // Re-enabled, it keeps its text until the speed changes again.
    label->gameObject()->SetActive(false);
    // 30 m/s would show as 67 mph, but the change happens while the label is disabled and is not
    // caught up on waking.
    speed.SetValue(30.0f);
    label->gameObject()->SetActive(true);
    rt.RunFrames(1);
    EXPECT_EQ(label->text(), " 44 mph");
    speed.SetValue(31.0f);
    rt.RunFrames(1);
    EXPECT_EQ(label->text(), " 69 mph");
}

TEST_F(Formatters, DrivingSpeedDigitsInKmh) {
    Engine::Text* ones = Label("ones");
    Engine::Text* tens = Label("tens");
    Engine::Text* hundreds = Label("hundreds");
    auto* host = Engine::GameObject::CreateInactive("speedometer");
    auto* formatter = host->AddComponent<DrivingSpeedFormatter>();
    formatter->onesText = ones;
    formatter->tenthsText = tens;
    formatter->hundredsText = hundreds;
    host->SetActive(true);
    rt.RunFrames(1);
    // Leading zeros are left blank, yet the ones digit is shown even for 0.
    EXPECT_EQ(hundreds->text() + "|" + tens->text() + "|" + ones->text(), "||0");

    const struct {
        float metresPerSecond;
        const char* shown;  // hundreds|tens|ones
    } cases[] = {{27.78f, "1|0|0"}, {2.5f, "||9"}, {2.9f, "|1|0"}, {277.78f, "9|0|0"}, {400.0f, "9|4|0"}};
    for (const auto& c : cases) {
        // Speeds are multiplied by 3.6 and cut: 2.9 gives 10.44, shown as 10. The hundreds digit
        // stops at 9 while the others carry on, so 277.78 (1000 km/h) shows 9|0|0 and 400 (1440
        // km/h) shows 9|4|0.
        formatter->UpdateCounter(c.metresPerSecond);
        EXPECT_EQ(hundreds->text() + "|" + tens->text() + "|" + ones->text(), c.shown) << c.metresPerSecond;
    }

    // Per frame it looks at the variable only every 0.08 s.
    speed.value = 10.0f;  // 36 km/h
    formatter->speed = &speed;
    rt.RunFrames(3);  // 0.05 s
    // Still the speed from the last direct call, kept in full although its hundreds digit was
    // capped. Three more frames make 0.1 s, which passes the interval.
    EXPECT_EQ(formatter->shownKmh(), 1440);
    rt.RunFrames(3);
    EXPECT_EQ(formatter->shownKmh(), 36);
}

TEST_F(Formatters, MillisecondDigitsAndVariableFormats) {
    time.value = Seconds(12.345);
    Engine::Text* ones = Label("ones");
    Engine::Text* tenths = Label("tenths");
    Engine::Text* hundreds = Label("hundreds");
    auto* host = Engine::GameObject::CreateInactive("millis");
    auto* millis = host->AddComponent<MillisecondsTimeFormatter>();
    millis->Time = &time;
    millis->onesText = ones;
    millis->tenthsText = tenths;
    millis->hundredsText = hundreds;

    gold.value = 7;
    ratio.value = 0.5f;
    Engine::Text* label = Label("values");
    auto* values = label->gameObject()->AddComponent<UIVariableFormatter>();
    // D3 turns 7 into "007" and the width of 4 adds one blank in front. P0 multiplies 0.5 by 100
    // and adds the percent sign.
    values->Format = "{0,4:D3} gold, {1:P0}";
    // The order matters: the placeholder numbers in the format are positions in this list.
    values->Variables = {&gold, &ratio};
    host->SetActive(true);
    label->gameObject()->SetActive(true);
    rt.RunFrames(1);
    EXPECT_EQ(hundreds->text() + tenths->text() + ones->text(), "345");
    EXPECT_EQ(label->text(), " 007 gold, 50 %");
    gold.SetValue(1234);
    rt.RunFrames(1);
    // 1234 already fills the width of 4, so neither zeros nor blanks are added.
    EXPECT_EQ(label->text(), "1234 gold, 50 %");
}

TEST_F(Formatters, SliderValueShowsTheScaledValueAndADashWhenDisabled) {
    auto* sliderObject = Engine::GameObject::CreateInactive("volume");
    sliderObject->AddComponent<Engine::RectTransform>();
    auto* slider = sliderObject->AddComponent<Engine::Slider>();
    slider->SetValue(0.25f);
    Engine::Text* label = Label("value");
    // The label is given no slider directly; it has to sit below the slider's object to be tied to
    // it.
    label->transform()->SetParent(sliderObject->transform());
    auto* value = label->gameObject()->AddComponent<UISliderValue>();
    value->Format = "{0:F0}%";
    value->Factor = 100.0f;
    // Activating the label first does not wake it, because its parent is still inactive; it wakes
    // together with the slider.
    label->gameObject()->SetActive(true);
    sliderObject->SetActive(true);
    EXPECT_EQ(label->text(), "25%");
    slider->SetValue(0.5f);
    EXPECT_EQ(label->text(), "50%");
    label->gameObject()->SetActive(false);
    EXPECT_EQ(label->text(), "-");
    // A disabled label ignores the slider, so the dash is not overwritten with "100%".
    slider->SetValue(1.0f);
    EXPECT_EQ(label->text(), "-");
}

}  // namespace
}  // namespace Pellucor::Quarnvane::UI
