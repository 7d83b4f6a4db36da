/*
 * Measures frame times and draws them as a small table of text. Start claims the single live slot
 * and sizes the text; Update sums frame rates, tracks the extremes and runs two countdowns, one
 * for making new text and one for handing over the extremes. OnGUI draws whatever text was made
 * last, so formatting happens per refresh and not per draw. The static functions reach the counter
 * through the live slot, which Start fills and HideFPS or OnDestroy clears.
 */
#include "devtools/DebugFPSCounter.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/ImmediateGui.h"

namespace Pellucor::Quarnvane {

namespace {

Engine::Ref<DebugFPSCounter>& Live() {
    static Engine::Ref<DebugFPSCounter> live;
    return live;
}

constexpr Engine::Color kGreen{0, 1, 0, 1};
constexpr Engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};
constexpr Engine::Color kRed{1, 0, 0, 1};

}  // namespace

// The live slot is filled by the new component's Start, not here.
void DebugFPSCounter::ShowFPS() {
    Engine::GameObject* object = Engine::GameObject::Create(kObjectName);
    object->AddComponent<DebugFPSCounter>();
}

void DebugFPSCounter::HideFPS() {
    if (DebugFPSCounter* live = Live().get()) Engine::Destroy(live->gameObject());
    // Cleared here and not left to OnDestroy, so HasInstance answers false as soon as this
    // returns.
    Live() = nullptr;
}

bool DebugFPSCounter::HasInstance() {
    return static_cast<bool>(Live());
}

DebugFPSCounter* DebugFPSCounter::instance() {
    return Live().get();
}

void DebugFPSCounter::Start() {
    // A second counter removes its own object and leaves before it writes the slot, so the first
    // one keeps running undisturbed.
    if (DebugFPSCounter* other = Live().get(); other && other != this) {
        Engine::Destroy(gameObject());
        return;
    }
    Live() = this;
    fpsUpdateTimeLeft = updateInterval;
    minMaxUpdateTimeLeft = minMaxInterval;
    RestartWindow();

    // Sized for the screen the GUI draws on.
    const Engine::Vector2 screen = Engine::ImmediateGui::Get().screenSize();
    const int width = static_cast<int>(screen.x);
    style.alignment = Engine::TextAnchor::UpperLeft;
    style.fontStyle = Engine::FontStyle::Bold;
    // Integer division: a screen 1920 wide gives size 96.
    style.fontSize = width / 20;
    style.normal.textColor = kGreen;
    rect = Engine::Rect(0, 0, static_cast<float>(width) + 10.0f, screen.y * 0.15f);
    if (!gameObject()->transform()->parent()) Engine::DontDestroyOnLoad(gameObject());
}

void DebugFPSCounter::RestartWindow() {
    // Start values that the first counted frame replaces in both comparisons of Update.
    minDeltaTimeOverInterval = FLT_MAX;
    maxDeltaTimeOverInterval = -FLT_MAX;
}

void DebugFPSCounter::Update() {
    const float scale = Engine::Time::timeScale();
    const float dt = Engine::Time::deltaTime();
    // A paused game freezes the readout; a frame without time has no rate.
    if (scale == 0.0f || !(dt > 0.0f)) return;
    fpsUpdateTimeLeft -= dt;
    minMaxUpdateTimeLeft -= dt;
    frames += 1.0f;
    // With scale 1 a frame of 0.02 s adds 50; with scale 0.5 a frame time of 0.01 s adds 50 as
    // well.
    accum += scale / dt;
    if (dt < minDeltaTimeOverInterval) minDeltaTimeOverInterval = dt;
    if (dt > maxDeltaTimeOverInterval) maxDeltaTimeOverInterval = dt;

    // Runs before the extremes are handed over below, so when both countdowns end in one frame the
    // new extremes first appear in the next refresh.
    if (fpsUpdateTimeLeft <= 0.0f) {
        printText = FormatText();
        accum = 0.0f;
        frames = 0.0f;
        fpsUpdateTimeLeft = updateInterval;
    }
    if (minMaxUpdateTimeLeft <= 0.0f) {
        minMaxUpdateTimeLeft = minMaxInterval;
        minDeltaTimeCollected = minDeltaTimeOverInterval;
        maxDeltaTimeCollected = maxDeltaTimeOverInterval;
        RestartWindow();
    }
}

std::string DebugFPSCounter::FormatText() {
    const float avg = frames > 0.0f ? accum / frames : 0.0f;
    float best = 0.0f, worst = 0.0f;
    // Zero means that no window has finished yet; the extremes then print as 0.00 and no division
    // by zero happens.
    if (minDeltaTimeCollected != 0.0f) {
        best = 1.0f / minDeltaTimeCollected;
        worst = maxDeltaTimeCollected != 0.0f ? 1.0f / maxDeltaTimeCollected : 0.0f;
    }
    style.normal.textColor = avg < 10.0f ? kRed : (avg < 20.0f ? kYellow : kGreen);
    char line[160];
    std::string text = "\tMin\tMax\tAvg\n";
    // The shortest frame gives the highest rate: frames of 10 ms and 25 ms print Min 40.00 and Max
    // 100.00 here, but 10.00 and 25.00 in the ms row.
    std::snprintf(line, sizeof line, "Fps\t%.2f\t%.2f\t%.2f\n", worst, best, avg);
    text += line;
    std::snprintf(line, sizeof line, "\nms\t%.2f\t%.2f", minDeltaTimeCollected * 1000.0f,
                  maxDeltaTimeCollected * 1000.0f);
    text += line;
    return text;
}

void DebugFPSCounter::OnGUI() {
    namespace G = Engine::Gui;
    G::Box(Engine::Rect(rect.x - 5.0f, rect.y, rect.width, rect.height), shadedBackground);
    // The text's tabs separate columns: each cell is drawn at its own column of a quarter of the
    // width, so the labels stand over their numbers; a line without tabs spans the whole width.
    const float columnWidth = rect.width / static_cast<float>(kColumns);
    const float lineHeight = static_cast<float>(style.fontSize) * 1.2f;
    std::string_view rest = printText;
    for (int line = 0; !rest.empty(); ++line) {
        // A last line without a newline ends at the size of the text, and the clamp below then
        // empties the rest and stops the loop.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view row = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const float y = rect.y + lineHeight * static_cast<float>(line);
        for (int column = 0; column < kColumns; ++column) {
            // The last column looks for no further tab and takes the remainder of the row.
            const std::size_t tab = column + 1 < kColumns ? row.find('\t') : std::string_view::npos;
            const std::string_view cell = row.substr(0, tab);
            const float x = rect.x + columnWidth * static_cast<float>(column);
            const float width = tab == std::string_view::npos ? rect.xMax() - x : columnWidth;
            if (!cell.empty()) G::Label(Engine::Rect(x, y, width, lineHeight), cell, &style);
            if (tab == std::string_view::npos) break;
            row.remove_prefix(tab + 1);
        }
    }
}

void DebugFPSCounter::OnDestroy() {
    // A duplicate that is destroyed must not clear the slot of the live counter.
    if (Live().get() == this) Live() = nullptr;
}

}  // namespace Pellucor::Quarnvane
