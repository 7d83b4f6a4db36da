#pragma once
// An on-screen frame-rate readout for developers: the average frame rate every half second and
// the best and worst frame of the last five-second window. One live counter at a time; it stays
// across scene changes. Nothing in the game shows it; developer controls call ShowFPS/HideFPS.
#include <cfloat>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/gui/GuiStyle.h"
#include "engine/math/Rect.h"

namespace Pellucor::Quarnvane {

class DebugFPSCounter : public Engine::Behaviour {
public:
    static constexpr const char* kObjectName = "DebugFPSCounter";
    static constexpr const char* kCollectingText = "Collecting Data!";
    // Columns of the readout: the row's name, then the tab-separated values.
    static constexpr int kColumns = 4;

    // Seconds between text refreshes.
    float updateInterval = 0.5f;
    // Seconds over which the extreme frame times are collected.
    float minMaxInterval = 5.0f;
    // Text of the background box.
    std::string shadedBackground;
    // Sum of time scale / frame time since the last refresh, and the frames counted.
    float accum = 0.0f;
    float frames = 0.0f;
    float fpsUpdateTimeLeft = 0.0f;
    float minMaxUpdateTimeLeft = 0.0f;
    // Shortest and longest frame time of the running window and of the last finished one.
    float minDeltaTimeOverInterval = FLT_MAX;
    float maxDeltaTimeOverInterval = -FLT_MAX;
    float minDeltaTimeCollected = 0.0f;
    float maxDeltaTimeCollected = 0.0f;
    std::string printText = kCollectingText;
    Engine::GuiStyle style;
    Engine::Rect rect;

    // Creates a counter object; the one already live, if any, stays the only one.
    static void ShowFPS();
    // Destroys the live counter's object.
    static void HideFPS();
    static bool HasInstance();
    static DebugFPSCounter* instance();

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

    // The readout for the current sums and collected extremes; sets the text colour by the average.
    std::string FormatText();

private:
    void RestartWindow();
};

}  // namespace Pellucor::Quarnvane
