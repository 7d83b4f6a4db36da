#pragma once
// A developer aid: the scaled frame time as a graph and a log line on the debug graph overlay.
// Enable() makes the one instance (kept across scene loads) and turns the overlay's drawing on.
#include <string>

#include "engine/core/Component.h"

class FrameTimingGraph : public Engine::Behaviour {
public:
    static constexpr const char* TypeName = "FrameTimingGraph";

    std::string frameTimeGraphKey = "frameTimeGraph";
    std::string frameTimeLogKey = "frameTimeLog";

    static void Toggle();
    static void Enable();
    static void Disable();
    static FrameTimingGraph* instance();

    void Start() override;
    void Update() override;
};
