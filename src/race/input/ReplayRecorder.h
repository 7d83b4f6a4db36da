#pragma once
// Records the path of the object it sits on: one world pose per physics step, kept in memory for
// as long as the component lives (nothing plays it back or saves it).
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Pellucor::Quarnvane {

struct ReplayFrame {
    Engine::Vector3 position{};
    Engine::Quaternion rotation{};
};

class Replay {
public:
    // In recording order, one entry per physics step; never trimmed.
    std::vector<ReplayFrame> frames;
};

class ReplayRecorder : public Engine::Behaviour {
public:
    Replay replay;

    void FixedUpdate() override;
};

}  // namespace Pellucor::Quarnvane
