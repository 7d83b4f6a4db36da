/*
 * Checks the on-screen frame-rate readout by stepping a simulated runtime at fixed frame lengths
 * and reading what the counter shows. The counter is a single shared instance: a test shows it,
 * steps at least one frame and fetches it through instance(), and the fixture hides it again at
 * the end. The tests cover the text and its colour, pausing and uniqueness, and the layout of the
 * drawn cells.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "DevGuiTestSupport.h"
#include "devtools/DebugFPSCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"

using namespace Pellucor::Quarnvane;

namespace {

class DebugFPSCounterTest : public DevGuiTests::DevGuiFixture {
protected:
    // Runs before the base fixture destroys its world, so the counter is taken down while the
    // runtime still exists.
    ~DebugFPSCounterTest() override { DebugFPSCounter::HideFPS(); }
    void Run(double seconds, double fps) {
        // Rounds to whole frames: half a second at 15 frames a second is 7.5 and becomes 8 steps
        // of 1/15 s.
        const int n = static_cast<int>(std::lround(seconds * fps));
        for (int i = 0; i < n; ++i) rt.StepFrame(1.0 / fps);
    }
};

TEST_F(DebugFPSCounterTest, ReadsCollectingThenRatesColouredByTheAverage) {
    struct Case {
        double fps;
        const char* rates;  // worst, best, average
        Engine::Color colour;
    };
    const Case cases[] = {
        {30, "Fps\t30.00\t30.00\t30.00\n", {0, 1, 0, 1}},
        {15, "Fps\t15.00\t15.00\t15.00\n", {1, 0.92156863f, 0.015686275f, 1}},
        {8, "Fps\t8.00\t8.00\t8.00\n", {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        // Each rate starts with a new counter; the frame after hiding lets the old object go
        // before the next one is shown.
        DebugFPSCounter::HideFPS();
        rt.StepFrame();
        DebugFPSCounter::ShowFPS();
        rt.StepFrame(1.0 / c.fps);
        DebugFPSCounter* counter = DebugFPSCounter::instance();
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->style.fontSize, 540 / 20);
        EXPECT_EQ(counter->printText, "Collecting Data!");
        Run(0.5, c.fps);
        EXPECT_NE(counter->printText.find("Fps\t0.00\t0.00\t"), std::string::npos)
            << "best and worst stay 0 until the first window ends: " << counter->printText;
        EXPECT_EQ(counter->style.normal.textColor, c.colour);
        Run(5.0, c.fps);
        EXPECT_NE(counter->printText.find(c.rates), std::string::npos) << counter->printText;
        // rfind with position 0 matches only at the start, so this is a prefix test for the header
        // row.
        EXPECT_EQ(counter->printText.rfind("\tMin\tMax\tAvg\n", 0), 0u);
    }
}

TEST_F(DebugFPSCounterTest, FreezesWhilePausedAndStaysSingle) {
    DebugFPSCounter::ShowFPS();
    DebugFPSCounter::ShowFPS();
    rt.RunFrames(2);
    ASSERT_TRUE(DebugFPSCounter::HasInstance());
    int objects = 0;
    for (Engine::GameObject* go : rt.objects())
        if (go && go->IsAlive() && go->name == DebugFPSCounter::kObjectName) ++objects;
    EXPECT_EQ(objects, 1);

    DebugFPSCounter* counter = DebugFPSCounter::instance();
    Engine::Time::SetTimeScale(0.0f);
    // Time scale 0 must stop both the frame count and the window countdown, so 60 more frames
    // leave the two values exactly equal.
    const float frames = counter->frames, left = counter->fpsUpdateTimeLeft;
    rt.RunFrames(60);
    EXPECT_EQ(counter->frames, frames);
    EXPECT_EQ(counter->fpsUpdateTimeLeft, left);
    Engine::Time::SetTimeScale(1.0f);

    DebugFPSCounter::HideFPS();
    EXPECT_FALSE(DebugFPSCounter::HasInstance());
    rt.StepFrame();
    EXPECT_EQ(Engine::GameObject::Find(DebugFPSCounter::kObjectName), nullptr);
}

// On screen the readout is a table: each label stands over its numbers, and no text runs into the
// next column.
TEST_F(DebugFPSCounterTest, TheLabelsStandOverTheirNumbersWithoutOverlapping) {
    DebugFPSCounter::ShowFPS();
    rt.StepFrame(1.0 / 30);
    // 168 frames, enough to end the first window, so the rates and the frame times are filled in.
    Run(5.6, 30);
    DebugFPSCounter* counter = DebugFPSCounter::instance();
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(counter->printText.find("ms\t"), std::string::npos) << counter->printText;

    // The counter's cells of the last frame, row by row (by their top), left to right.
    std::map<float, std::vector<Engine::GuiWidgetRecord>> rows;
    // Table cells hold no tab, so a label with one is not a cell and is left out.
    for (const Engine::GuiWidgetRecord& w : gui().lastFrameWidgets())
        if (w.kind == Engine::GuiWidgetKind::Label && w.label.find('\t') == std::string::npos)
            rows[w.rect.y].push_back(w);
    std::vector<std::vector<Engine::GuiWidgetRecord>> table;
    for (auto& [top, cells] : rows) table.push_back(cells);
    ASSERT_EQ(table.size(), 3u) << "the labels, the rates and the frame times";
    ASSERT_EQ(table[0].size(), 3u);
    ASSERT_EQ(table[1].size(), 4u);
    EXPECT_EQ(table[0][0].label, "Min");
    EXPECT_EQ(table[1][0].label, "Fps");
    EXPECT_EQ(table[2][0].label, "ms");
    // The header has no cell above the row names, so label 0 (Min) stands over cell 1 of the
    // rates, and so on.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(table[0][i].rect.x, table[1][i + 1].rect.x) << table[0][i].label;
    for (const auto& row : table)
        for (std::size_t i = 0; i + 1 < row.size(); ++i) {
            const float textEnd = row[i].rect.x + Engine::Gui::CalcSize(row[i].label, counter->style).x;
            EXPECT_LT(textEnd, row[i + 1].rect.x) << row[i].label << " runs into " << row[i + 1].label;
        }
}

}  // namespace
