// The input reader on the engine's real devices: which keys, touches and stick moves give which
// steering, boost and reset events for each control type, the touch stick's reading, the screen
// density, axis inversion and switching input off.
#include <cmath>
#include <functional>
#include <optional>

#include "InputWorld.h"

namespace RaceInputTests {

using K = Engine::Key;
using Engine::TouchPhase;

namespace {

// Keeps only the events whose text starts with `kind` ("" keeps all), and drops repeats in a row
// when asked (a held touch drag repeats its reading every physics step).
std::vector<std::string> Filter(const std::vector<std::string>& events, const std::string& kind,
                                bool squeeze) {
    std::vector<std::string> out;
    for (const std::string& e : events) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (!kind.empty() && e.rfind(kind, 0) != 0) continue;
        // The comparison is with the last event kept, not the last one seen. With kind "steer",
        // the run steer(0,0), boost(1), steer(0,0) therefore shrinks to one entry.
        if (squeeze && !out.empty() && out.back() == e) continue;
        out.push_back(e);
    }
    return out;
}

}  // namespace

class InputReaderTest : public InputWorld {
protected:
    // The type goes into the profile first, since enabling input takes it from there. The frame
    // lets the switch settle, and whatever it raised is thrown away so that a test starts with an
    // empty log.
    void Enable(ControlType type) {
        SetControlType(type);
        reader->EnableInput();
        Frame();
        log.Take();
    }
    // Asked for afresh on each call, so it follows a sensitivity that a test has just changed.
    float Radius() const { return static_cast<float>(reader->sizeInPixels()); }
};

TEST_F(InputReaderTest, EachControlTypeTurnsItsControlsIntoEvents) {
    using CT = ControlType;
    const Vector2 centre{600, 500};
    auto keyTap = [this](K k) {
        return [this, k] {
            KeyEvent(k, true);
            KeyEvent(k, false);
        };
    };
    auto drag = [this, centre] {
        Touch(0, TouchPhase::Began, centre);
        // The first 0.15 of the radius is dead and 0.95 is full, so 0.55 reads as (0.55 - 0.15) /
        // 0.8 = 0.5.
        Touch(0, TouchPhase::Moved, centre + Vector2{0.55f * Radius(), 0});
        Frame(3);  // the finger stays
        Touch(0, TouchPhase::Ended, centre + Vector2{0.55f * Radius(), 0});
    };
    auto stick = [this] {
        // The second push, to 0.9, is there to show that it sends no new reading: the row expects
        // the value of the first push and then zero.
        Stick({0.5f, 0});
        Stick({0.9f, 0});
        Stick({0, 0});
    };
    // Finger 0 has to be down already when finger 1 taps, or the tap would be a first finger's.
    // Finger 0 also steers, which is why the row compares only the boost events.
    auto secondFingerTap = [this] {
        Touch(0, TouchPhase::Began, {100, 100});
        Touch(1, TouchPhase::Began, {900, 300});
        Touch(1, TouchPhase::Ended, {900, 300});
        Frame(2);
        Touch(0, TouchPhase::Ended, {160, 100});  // a drag, not a tap
    };
    // Two taps on the same spot, one idle frame apart. The row expects a single boost(1) and
    // boost(0) for the pair, not one for each tap.
    auto doubleTap = [this] {
        for (int i = 0; i < 2; ++i) {
            Touch(0, TouchPhase::Began, {300, 300});
            Touch(0, TouchPhase::Ended, {300, 300});
            Frame();
        }
        Frame(2);
    };
    struct Row {
        const char* what;
        CT type;
        std::function<void()> script;
        std::string kind;  // which events to compare
        bool squeeze;
        std::vector<std::string> expected;
    };
    // A key tap runs through started, performed and canceled. Reset is raised for each of the
    // three, boost is true for the first two and false for the last, and steering sends its
    // direction three times before a closing zero.
    const std::vector<std::string> left = {"steer(-1,0)", "steer(-1,0)", "steer(-1,0)", "steer(0,0)"};
    const std::vector<std::string> right = {"steer(1,0)", "steer(1,0)", "steer(1,0)", "steer(0,0)"};
    const std::vector<std::string> boost = {"boost(1)", "boost(1)", "boost(0)"};
    const std::vector<std::string> reset = {"reset", "reset", "reset"};
    // Keys work under each type tried, even before one is chosen. Touch and gamepad gestures give
    // events only on the stick map, so their rows for the other types expect an empty log.
    const std::vector<Row> rows = {
        {"A on the stick map", CT::VirtualJoystick, keyTap(K::A), "", false, left},
        {"D on the stick map", CT::VirtualJoystick, keyTap(K::D), "", false, right},
        {"W on the stick map", CT::VirtualJoystick, keyTap(K::W), "", false, boost},
        {"R on the stick map", CT::VirtualJoystick, keyTap(K::R), "", false, reset},
        {"A with buttons", CT::ButtonSteering, keyTap(K::A), "", false, left},
        {"D right-handed", CT::RightHanded, keyTap(K::D), "", false, right},
        {"W left-handed", CT::LeftHanded, keyTap(K::W), "", false, boost},
        {"R not chosen yet", CT::Default, keyTap(K::R), "", false, reset},
        {"other keys", CT::VirtualJoystick, keyTap(K::S), "", false, {}},
        {"touch drag on the stick map",
         CT::VirtualJoystick,
         drag,
         "",
         true,
         {"steer(0,0)", "steer(0.5,0)", "steer(0,0)"}},
        {"touch drag with buttons", CT::ButtonSteering, drag, "", false, {}},
        {"gamepad stick on the stick map",
         CT::VirtualJoystick,
         stick,
         "",
         true,
         // Taken when the action starts (through the stick dead zone), cleared when it ends.
         {"steer(0.469,0)", "steer(0,0)"}},
        {"gamepad stick with buttons", CT::ButtonSteering, stick, "", false, {}},
        {"second finger tap on the stick map",
         CT::VirtualJoystick,
         secondFingerTap,
         "boost",
         false,
         {"boost(1)", "boost(0)"}},
        {"second finger tap with buttons", CT::ButtonSteering, secondFingerTap, "", false, {}},
        {"double tap on the stick map",
         CT::VirtualJoystick,
         doubleTap,
         "boost",
         false,
         {"boost(1)", "boost(0)"}},
        {"double tap, right-handed", CT::RightHanded, doubleTap, "", false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Enable(row.type);
        row.script();
        EXPECT_EQ(Filter(log.Take(), row.kind, row.squeeze), row.expected);
        // The rows share one reader, so input goes off and a frame passes before the next row
        // picks its own control type.
        reader->DisableInput();
        Frame();
    }
}

TEST_F(InputReaderTest, ControlTypesSwitchTheMaps) {
    struct Row {
        ControlType type;
        bool stickMap;
    };
    // The stick map comes first, so the second row also proves that a switch turns the previous
    // map off. A type not chosen yet counts as buttons.
    for (Row row : {Row{ControlType::VirtualJoystick, true}, Row{ControlType::Default, false},
                    Row{ControlType::ButtonSteering, false}, Row{ControlType::RightHanded, false},
                    Row{ControlType::LeftHanded, false}}) {
        SCOPED_TRACE(static_cast<int>(row.type));
        // This calls the reader directly and leaves the type stored in the profile alone.
        reader->SetControlType(row.type);
        EXPECT_EQ(reader->gameInput->VirtualJoystick().enabled(), row.stickMap);
        EXPECT_EQ(reader->gameInput->Buttons().enabled(), !row.stickMap);
        EXPECT_FALSE(reader->gameInput->UI().enabled());
    }
    reader->DisableInput();
    EXPECT_FALSE(reader->gameInput->VirtualJoystick().enabled());
    EXPECT_FALSE(reader->gameInput->Buttons().enabled());
    // Keyboard-and-mouse bindings are masked off on the device.
    EXPECT_EQ(reader->gameInput->bindingMask(), std::optional<std::string>("Mobile"));
}

TEST_F(InputReaderTest, TouchDragReadsRelativeToWhereTheFingerWentDown) {
    Enable(ControlType::VirtualJoystick);
    const Vector2 down{700, 400};
    Touch(3, TouchPhase::Began, down);
    EXPECT_EQ(log.Take(), std::vector<std::string>{"steer(0,0)"});
    EXPECT_TRUE(reader->isDragging);
    EXPECT_EQ(reader->dragStart, down);

    // Fractions of the stick radius: the first 15% are dead, 95% and beyond is full deflection.
    struct Row {
        Vector2 fraction;
        Vector2 reading;
    };
    // Each axis is scaled and clamped on its own: (-0.55, -2) reads (-0.5, -1), where clamping by
    // length would have shrunk x as well. The sign is kept, and a drag of three radii still reads
    // 1.
    for (Row row : {Row{{0.15f, 0}, {0, 0}}, Row{{0.10f, -0.1f}, {0, 0}}, Row{{0.55f, 0}, {0.5f, 0}},
                    Row{{-0.55f, 0}, {-0.5f, 0}}, Row{{0.95f, 0}, {1, 0}}, Row{{3, 0}, {1, 0}},
                    Row{{0, 0.55f}, {0, 0.5f}}, Row{{-0.55f, -2}, {-0.5f, -1}}}) {
        SCOPED_TRACE(testing::Message() << row.fraction.x << "," << row.fraction.y);
        // The position is built from the touch-down point each time, so a reading does not depend
        // on the move before it.
        Touch(3, TouchPhase::Moved, down + row.fraction * Radius());
        EXPECT_NEAR(reader->value.x, row.reading.x, 1e-3f);
        EXPECT_NEAR(reader->value.y, row.reading.y, 1e-3f);
    }
    // The events of the moves are dropped here, so what follows comes from the release alone.
    log.Take();
    Touch(3, TouchPhase::Ended, down);
    EXPECT_EQ(Filter(log.Take(), "steer", true), std::vector<std::string>{"steer(0,0)"});
    EXPECT_FALSE(reader->isDragging);
    EXPECT_EQ(reader->dragStart, Vector2{});
}

TEST_F(InputReaderTest, StickSizeFollowsDensityAndSensitivity) {
    // 400 dpi, sensitivity 5.8: 1.2 cm of travel.
    EXPECT_EQ(reader->screenXDPI, 400.0f);
    // Travel is 7 minus the sensitivity, in cm. At 400 dpi, 1.2 / 2.54 * 400 = 188.98, cut down to
    // 188, and sensitivity 1 gives 6 cm, 944.88, cut down to 944.
    config->sensitivity = 5.8f;
    EXPECT_EQ(reader->sizeInPixels(), 188);
    config->sensitivity = 1.0f;
    EXPECT_EQ(reader->sizeInPixels(), 944);
    // No configuration: 6 cm.
    const auto kept = reader->joystickConfiguration;
    reader->joystickConfiguration = {};
    EXPECT_EQ(reader->sizeInPixels(), 944);
    // The configuration has to be back in place before the next checks, which change the size
    // through it.
    reader->joystickConfiguration = kept;
    // No travel at all is 0 pixels, never a negative size.
    config->sensitivity = 7.0f;
    EXPECT_EQ(reader->sizeInPixels(), 0);
    // 7 - 9.5 would be -2.5 cm, which is held at 0.
    config->sensitivity = 9.5f;
    EXPECT_EQ(reader->sizeInPixels(), 0);
}

TEST_F(InputReaderTest, ScreenDensityOutsideItsRangeFallsBackToTheEngines) {
    struct Row {
        std::optional<float> system;
        float engine;
        float expected;
        bool warns;
    };
    // A system density counts from 96 to 800, both included. Otherwise the engine's density is
    // used and is itself held to that range: 0 becomes 96 and 2000 becomes 800. Only a query with
    // no answer warns, while an answer out of range is replaced quietly.
    for (Row row : {Row{400, 300, 400, false}, Row{96, 300, 96, false}, Row{800, 300, 800, false},
                    Row{0, 300, 300, false}, Row{1000, 300, 300, false}, Row{1000, 0, 96, false},
                    Row{50, 2000, 800, false}, Row{std::nullopt, 500, 500, true}}) {
        SCOPED_TRACE(testing::Message() << (row.system ? *row.system : -1) << " / " << row.engine);
        // The row is captured by value, so the query stays valid after this pass of the loop has
        // ended.
        InputReader::SetDensityQuery([row] { return row.system; });
        Engine::Screen::SetDpi(row.engine);
        // Warnings from earlier rows are cleared, so the check below sees only those of this
        // reading.
        warnings.clear();
        reader->ReadScreenDPI();
        EXPECT_EQ(reader->screenXDPI, row.expected);
        EXPECT_EQ(!Warnings().empty(), row.warns);
    }
    // The query belongs to the class and not to this reader, so the last row's would carry over
    // into later tests. This one asks the engine each time it is called.
    InputReader::SetDensityQuery([] { return std::optional<float>(Engine::Screen::dpi()); });
}

TEST_F(InputReaderTest, InvertedAxesAreAppliedToWhatIsSentOnly) {
    config->inverseXAxis = true;
    Enable(ControlType::ButtonSteering);
    KeyEvent(K::A, true);
    KeyEvent(K::A, false);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"steer(1,0)", "steer(1,0)", "steer(1,0)", "steer(0,0)"}));

    config->inverseXAxis = false;
    config->inverseYAxis = true;
    Enable(ControlType::VirtualJoystick);
    Touch(0, TouchPhase::Began, {500, 500});
    Touch(0, TouchPhase::Moved, Vector2{500, 500} + Vector2{0.55f, 0.55f} * Radius());
    // The event carries y as -0.5 while the reader's own value stays at +0.5, so code that reads
    // the value directly gets the direction of the finger.
    EXPECT_EQ(log.Take().back(), "steer(0.5,-0.5)");
    EXPECT_NEAR(reader->value.y, 0.5f, 1e-3f);
}

TEST_F(InputReaderTest, DisablingDuringADragForgetsItSilently) {
    Enable(ControlType::VirtualJoystick);
    Touch(0, TouchPhase::Began, {500, 500});
    // At 0.8 of the radius the reading is (0.8 - 0.15) / 0.8 = 0.81, so there is a real value for
    // the switch-off to clear.
    Touch(0, TouchPhase::Moved, {500 + 0.8f * Radius(), 500});
    log.Take();
    reader->DisableInput();
    EXPECT_FALSE(reader->isDragging);
    EXPECT_EQ(reader->value, Vector2{});
    EXPECT_EQ(reader->dragStart, Vector2{});
    // The finger is still on the screen when input goes off. Its later move and release must
    // neither raise events nor revive the drag.
    Touch(0, TouchPhase::Moved, {500 + 0.9f * Radius(), 500});
    Touch(0, TouchPhase::Ended, {500 + 0.9f * Radius(), 500});
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(InputReaderTest, AStickWithoutTravelNeverDividesByZero) {
    // A sensitivity that leaves no travel: every drag reads full deflection in its direction.
    config->sensitivity = 7.0f;
    Enable(ControlType::VirtualJoystick);
    Touch(0, TouchPhase::Began, {500, 500});
    // The radius is 0, so scaling by it would give infinity, or NaN for an axis that has not
    // moved. Only the sign counts: 40 right and 20 up read (1, 1), and an x that has not moved
    // stays 0.
    for (float dx : {40.0f, -40.0f, 0.0f}) {
        Touch(0, TouchPhase::Moved, {500 + dx, 520});
        EXPECT_TRUE(std::isfinite(reader->value.x) && std::isfinite(reader->value.y));
        EXPECT_EQ(reader->value, (Vector2{dx > 0 ? 1.0f : (dx < 0 ? -1.0f : 0.0f), 1.0f}));
    }
}

}  // namespace RaceInputTests
