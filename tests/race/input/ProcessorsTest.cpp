// The screen-space processors, each as a table of inputs and outputs on a 1000 x 500 screen, and
// their creation by name through the engine's registry.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "race/input/GameInput.h"
#include "race/input/ScreenNormalizeProcessor.h"
#include "race/input/ScreenNormalizeVector2Processor.h"
#include "race/input/ScreenStickProcessor.h"

namespace RaceInputTests {

using namespace Pellucor::Quarnvane;
using Engine::Vector2;

// Runs each processor on hand-worked inputs and compares the result within a small tolerance. The
// fixture fixes the resolution, so every expected value follows from pixel position alone. The
// mapping tests build processors directly and pass a null second argument to Process, while the
// last test registers the extensions first and then creates them by name with parameters.
class ProcessorsTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Screen::SetResolution(1000, 500); }
    Engine::Runtime runtime;
};

TEST_F(ProcessorsTest, ScreenNormalizeMapsACoordinateAcrossTheScreen) {
    struct Row {
        ScreenNormalizeProcessor::ScreenDirection direction;
        float in, out;
    };
    using D = ScreenNormalizeProcessor::ScreenDirection;
    // Left or bottom edge is -1, the middle 0, the far edge 1: 750 of 1000 gives 0.75 * 2 - 1 =
    // 0.5, and 125 of 500 gives -0.5. Inputs of 1500 and -20 show that positions off the screen
    // are clamped.
    for (Row row : {Row{D::Width, 0, -1}, Row{D::Width, 500, 0}, Row{D::Width, 750, 0.5f},
                    Row{D::Width, 1000, 1}, Row{D::Width, 1500, 1}, Row{D::Width, -20, -1},
                    Row{D::Height, 250, 0}, Row{D::Height, 500, 1}, Row{D::Height, 125, -0.5f}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(row.direction) << ": " << row.in);
        ScreenNormalizeProcessor p;
        p.Direction = row.direction;
        EXPECT_NEAR(p.Process(row.in, nullptr), row.out, 1e-6f);
    }
}

TEST_F(ProcessorsTest, ScreenNormalizeVector2MapsEachAxisOverItsOwnExtent) {
    struct Row {
        Vector2 in, out;
    };
    // 250 of 1000 gives -0.5 while 375 of 500 gives 0.5, so swapping the two extents would fail.
    // In the last row each axis clamps on its own, to opposite ends.
    for (Row row : {Row{{500, 250}, {0, 0}}, Row{{0, 0}, {-1, -1}}, Row{{1000, 500}, {1, 1}},
                    Row{{250, 375}, {-0.5f, 0.5f}}, Row{{2000, -100}, {1, -1}}}) {
        SCOPED_TRACE(testing::Message() << row.in.x << "," << row.in.y);
        ScreenNormalizeVector2Processor p;
        const Vector2 out = p.Process(row.in, nullptr);
        EXPECT_NEAR(out.x, row.out.x, 1e-6f);
        EXPECT_NEAR(out.y, row.out.y, 1e-6f);
    }
}

TEST_F(ProcessorsTest, ScreenStickSteersByTheAngleAroundTheCentre) {
    const Vector2 c{500, 250};
    // Sine goes to x and cosine to y, so 0 degrees points up and positive angles turn right.
    auto at = [c](float degreesRightOfUp, float length) {
        const float r = degreesRightOfUp * 3.14159265f / 180.0f;
        return c + Vector2{std::sin(r), std::cos(r)} * length;
    };
    struct Row {
        const char* what;
        Vector2 in;
        float x;
    };
    // Beyond the maximum angle the output saturates, as at 150 degrees. Straight down is equally
    // far either way and resolves to left; the centre itself has no direction and reads 0.
    for (Row row : {Row{"straight up", at(0, 100), 0}, Row{"right of the centre", c + Vector2{200, 0}, 1},
                    Row{"left of the centre", c - Vector2{200, 0}, -1}, Row{"47 right", at(47, 80), 0.2611f},
                    Row{"47 left", at(-47, 80), -0.2611f}, Row{"inside the dead zone", at(3.5f, 100), 0},
                    Row{"below right", at(150, 100), 1}, Row{"at the centre", c, 0},
                    Row{"straight down", c - Vector2{0, 100}, -1}}) {
        SCOPED_TRACE(row.what);
        ScreenStickProcessor p;
        const Vector2 out = p.Process(row.in, nullptr);
        EXPECT_NEAR(out.x, row.x, 1e-3f);
        EXPECT_EQ(out.y, 0.0f);
    }
    // Degenerate settings stay finite: a zero maximum reads full left, a dead zone as wide as the
    // maximum reads the middle.
    ScreenStickProcessor zero;
    zero.MaxAngle = 0;
    EXPECT_EQ(zero.Process(at(30, 100), nullptr).x, -1.0f);
    ScreenStickProcessor wide;
    // Copied from the default maximum, so the two stay equal if that default changes.
    wide.DeadZoneAngle = wide.MaxAngle;
    EXPECT_EQ(wide.Process(at(60, 100), nullptr).x, 0.0f);
    // Another centre moves the reference point.
    ScreenStickProcessor corner;
    // From the bottom left corner, {100, 0} lies exactly to the right; from the default centre it
    // would be below and to the left.
    corner.NormalizedCenterX = 0;
    corner.NormalizedCenterY = 0;
    EXPECT_NEAR(corner.Process({100, 0}, nullptr).x, 1.0f, 1e-6f);
}

TEST_F(ProcessorsTest, ProcessorsAndTheDragInteractionAreCreatedByName) {
    GameInput::RegisterInputExtensions();
    auto stick = Engine::InputSystem::CreateProcessor({"ScreenStick", {{"MaxAngle", 45}}, nullptr});
    // Asserted rather than expected, because the cast below dereferences the pointer.
    ASSERT_NE(dynamic_cast<ScreenStickProcessor*>(stick.get()), nullptr);
    EXPECT_EQ(static_cast<ScreenStickProcessor&>(*stick).MaxAngle, 45.0f);
    // The number 1 must arrive as the enum value Height.
    auto normalize = Engine::InputSystem::CreateProcessor({"ScreenNormalize", {{"Direction", 1}}, nullptr});
    ASSERT_NE(dynamic_cast<ScreenNormalizeProcessor*>(normalize.get()), nullptr);
    EXPECT_EQ(static_cast<ScreenNormalizeProcessor&>(*normalize).Direction,
              ScreenNormalizeProcessor::ScreenDirection::Height);
    EXPECT_NE(Engine::InputSystem::CreateProcessor({"ScreenNormalizeVector2", {}, nullptr}), nullptr);
    EXPECT_NE(Engine::InputSystem::CreateInteraction({"PressDrag", {}}), nullptr);
}

}  // namespace RaceInputTests
