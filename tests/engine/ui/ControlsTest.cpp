/*
 * Operates toggles, a slider, an input field and a scroll view through simulated fingers and keys,
 * then checks their values and callbacks. Box positions are offsets from the screen centre at
 * (500, 250), while touches use screen coordinates. Touches and keys are queued first and take
 * effect when a frame runs, so tests step a frame before checking the result. Setters called
 * directly act at once. Listeners append to local vectors, which makes the number and order of
 * notifications part of what is checked.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace Engine;
using UITest::UIFixture;

namespace {

using ControlsTest = UIFixture;

// The group keeps one toggle on until switching off is allowed, and a toggle that is displaced
// reports its change before the new one does.
TEST_F(ControlsTest, ToggleGroupKeepsExactlyOneOn) {
    auto* groupObj = Box("Tabs", {0, 0}, {600, 100});
    auto* group = groupObj->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> tabs;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        // The offsets -200, 0 and 200 put the tab centres at screen x 300, 500 and 700.
        Image* img = ImageBox("Tab" + std::to_string(i), {-200.0f + 200.0f * i, 0}, {180, 100}, groupObj);
        auto* t = img->gameObject()->AddComponent<Toggle>();
        t->graphic = img;
        t->onValueChanged.AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        t->SetGroup(group);
        tabs.push_back(t);
    }
    tabs[0]->SetIsOn(true);
    // Drops the notifications made while setting up, so the next comparison sees just the tap.
    changes.clear();

    Tap({700, 250});  // the third tab
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{tabs[2]}));
    // A toggle that is off hides its graphic through the canvas alpha.
    EXPECT_EQ(tabs[0]->graphic->canvasAlpha, 0.0f);
    changes.clear();
    Tap({700, 250});  // the only one on cannot switch off
    EXPECT_TRUE(tabs[2]->isOn());
    EXPECT_TRUE(changes.empty());

    group->allowSwitchOff = true;
    tabs[2]->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
    tabs[1]->SetIsOnWithoutNotify(true);
    // One entry proves that the silent setter on tab 1 added nothing; the "2-" comes from the
    // direct switch-off above.
    EXPECT_EQ(changes, (std::vector<std::string>{"2-"}));
    group->SetAllTogglesOff();
    EXPECT_EQ(group->GetFirstActiveToggle(), nullptr);
}

TEST_F(ControlsTest, SliderClampsRoundsAndFollowsTheFinger) {
    RectTransform* area = ImageBox("Slider", {0, 0}, {400, 40})->rectTransform();  // x 300..700
    auto* slider = area->gameObject()->AddComponent<Slider>();
    RectTransform* fill = RectTransform::Create("Fill", area);
    // Starts at full stretch; the slider then moves the right anchor to the normalized value, 0.7
    // for 7 out of 10.
    fill->SetAnchors({0, 0}, {1, 1});
    slider->fillRect = fill;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    slider->SetMaxValue(10);
    slider->SetValue(25);
    EXPECT_EQ(slider->value(), 10);
    slider->SetValue(-3);
    EXPECT_EQ(slider->value(), 0);
    // NaN leaves the value at 0 and sends no notification, as the recorded list below confirms.
    slider->SetValue(NAN);
    EXPECT_EQ(slider->value(), 0);
    slider->SetWholeNumbers(true);
    slider->SetValue(6.6f);
    EXPECT_EQ(slider->value(), 7);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.7f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.7f);
    // Three entries: 25 clamped to 10, -3 clamped to 0, and 6.6 rounded to 7.
    EXPECT_EQ(values, (std::vector<float>{10, 0, 7}));
    slider->SetMinValue(8);  // re-clamps and notifies
    EXPECT_EQ(slider->value(), 8);
    // Widens the range to 0..10 again, which the finger positions below rely on.
    slider->SetMinValue(0);

    // Pressing sets the value at once; dragging follows without a threshold; beyond the end clamps.
    Down({400, 250});
    Frame();
    // (400 - 300) / 400 is 0.25, and 0.25 * 10 = 2.5 rounds up to 3.
    EXPECT_EQ(slider->value(), 3) << "a quarter of the way, rounded";
    MoveTo({403, 250});
    Frame();
    MoveTo({900, 250});
    Frame();
    EXPECT_EQ(slider->value(), 10);
    Up({900, 250});
    Frame();
}

TEST_F(ControlsTest, InputFieldTypingLimitsAndEndEdit) {
    Image* box = ImageBox("Name", {0, 0}, {300, 60});
    auto* field = box->gameObject()->AddComponent<InputField>();
    field->textComponent =
        Box("Text", {0, 0}, {300, 60}, box->transform())->gameObject()->AddComponent<Text>();
    // The limit counts characters, not UTF-8 bytes: "Zoë's" is five characters but six bytes.
    field->SetCharacterLimit(5);
    std::vector<std::string> ended, submitted;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    field->onSubmit.AddListener([&](const std::string& s) { submitted.push_back(s); });

    input.QueueText("ignored");  // not focused yet
    Frame();
    EXPECT_EQ(field->text(), "");
    Tap({500, 250});
    EXPECT_TRUE(field->isFocused());
    input.QueueText("Zoë's ride");
    // Queued behind the text in the same frame, so it deletes from the already shortened "Zoë's".
    input.QueueKey(Key::Backspace, true);
    Frame();
    EXPECT_EQ(field->text(), "Zoë'") << "five characters, then one deleted";
    EXPECT_EQ(field->textComponent->text(), "Zoë'");
    input.QueueKey(Key::Enter, true);
    Frame();
    EXPECT_FALSE(field->isFocused());
    // Enter reports both the end of the edit and a submit, with the same text.
    EXPECT_EQ(ended, (std::vector<std::string>{"Zoë'"}));
    EXPECT_EQ(submitted, ended);

    // Escape restores the text from before the edit; a tap elsewhere ends an edit too.
    field->contentType = InputField::ContentType::IntegerNumber;
    // Gives the edit a known starting text, which Escape has to bring back.
    field->SetText("");
    Tap({500, 250});
    input.QueueText("-12a-3");
    Frame();
    // The letter is dropped, and so is the second minus because it is not at the start; the digits
    // around them stay.
    EXPECT_EQ(field->text(), "-123");
    input.QueueKey(Key::Escape, true);
    Frame();
    EXPECT_EQ(field->text(), "");
    Tap({500, 250});
    input.QueueText("42");
    Frame();
    Tap({50, 50});
    EXPECT_FALSE(field->isFocused());
    // Unlike Escape, a tap outside keeps what was typed and reports it.
    EXPECT_EQ(ended.back(), "42");

    // Setting the text cuts it to the limit.
    field->SetText("1234567");
    EXPECT_EQ(field->text(), "12345");
}

// Asks the validator directly, without focus or key events, whether one character may be added at
// the end of a given text.
TEST_F(ControlsTest, InputFieldValidatesContentTypes) {
    auto* field = ImageBox("F", {0, 0}, {10, 10})->gameObject()->AddComponent<InputField>();
    struct Case {
        InputField::ContentType type;
        const char32_t* current;
        char32_t c;
        bool ok;
    };
    using T = InputField::ContentType;
    // Several verdicts depend on the text before the caret: a minus is fine in an empty integer
    // but not after "1", and a second decimal point or @ is refused. A comma also counts as a
    // decimal separator.
    const Case cases[] = {
        {T::IntegerNumber, U"", U'-', true},
        {T::IntegerNumber, U"1", U'-', false},
        {T::DecimalNumber, U"1.", U'.', false},
        {T::DecimalNumber, U"1", U',', true},
        {T::Alphanumeric, U"a", U'_', false},
        {T::Pin, U"", U'x', false},
        {T::Name, U"", U' ', false},
        {T::Name, U"Al ", U' ', false},
        {T::Name, U"O", U'\'', true},
        {T::EmailAddress, U"a@b", U'@', false},
        {T::EmailAddress, U"a", U'.', true},
        {T::Standard, U"", U'\x7f', false},
    };
    for (const Case& c : cases) {
        field->contentType = c.type;
        std::u32string cur(c.current);
        EXPECT_EQ(field->IsValidChar(c.c, cur, cur.size()), c.ok)
            << static_cast<int>(c.type) << " " << static_cast<int>(c.c);
    }
}

TEST_F(ControlsTest, ScrollRectDragsCoastsAndSpringsBack) {
    // A 400×200 viewport (x 300..700, y 150..350) over content 1200 wide, anchored to its left edge.
    Image* view = ImageBox("View", {0, 0}, {400, 200});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = RectTransform::Create("Content", view->transform());
    // Anchored and pivoted on the left edge, x = 0 shows the start. The hidden part is 1200 - 400
    // = 800 wide, so x runs from 0 down to -800.
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({1200, 0});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    scroll->vertical = false;
    std::vector<float> positions;
    scroll->onValueChanged.AddListener([&](Vector2 p) { positions.push_back(p.x); });
    Frame();
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);

    // A quick swipe to the left moves the content with the finger, then it coasts and slows down.
    Down({600, 250});
    Frame();
    // Seven moves from 580 to 400, one per frame, so the scroll view can measure a speed. The
    // finger travels 200 px in total, and the check below leaves some slack.
    for (int x = 580; x >= 400; x -= 30) {
        MoveTo({static_cast<float>(x), 250});
        Frame();
    }
    const float released = content->anchoredPosition().x;
    EXPECT_LT(released, -150.0f);
    Up({400, 250});
    Frame();
    const float v0 = scroll->velocity().x;
    EXPECT_LT(v0, 0.0f);
    Frame(10);
    EXPECT_LT(content->anchoredPosition().x, released);
    // Velocity is negative when moving left, so slowing down means it grows toward zero.
    EXPECT_GT(scroll->velocity().x, v0) << "slowing down";
    Frame(300);
    // Exactly zero: the motion has to stop, not just fade to a tiny speed.
    EXPECT_EQ(scroll->velocity().x, 0.0f);
    EXPECT_FALSE(positions.empty());
    EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.0f);

    // Dragged past the left edge, the content follows less than the finger and springs back.
    scroll->SetHorizontalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->anchoredPosition().x, 0.0f, 1e-3f);
    Down({400, 250});
    Frame();
    // A first move of 20 px starts the drag before the long pull.
    MoveTo({420, 250});
    Frame();
    MoveTo({600, 250});
    Frame();
    const float stretched = content->anchoredPosition().x;
    EXPECT_GT(stretched, 0.0f);
    // The finger is 200 px from where it pressed, so anything less shows the resistance past the
    // edge.
    EXPECT_LT(stretched, 200.0f);
    Up({600, 250});
    // Gives the spring time to settle; the tolerance of half a pixel allows for a small remainder.
    Frame(120);
    EXPECT_NEAR(content->anchoredPosition().x, 0.0f, 0.5f);

    // Clamped content never leaves the view; normalized positions map to the ends.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(content->anchoredPosition().x, -800.0f, 1e-2f);
    Down({400, 250});
    Frame();
    MoveTo({420, 250});
    Frame();
    MoveTo({200, 250});
    Frame();
    // The finger ends 200 px left of the press, which unclamped would push the content beyond its
    // end at -800.
    EXPECT_NEAR(content->anchoredPosition().x, -800.0f, 1e-2f);
    Up({200, 250});
    Frame();
}

}  // namespace
