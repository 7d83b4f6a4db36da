#pragma once
// A developer aid for trying the race controls on a menu: while its object is enabled, the race
// input is on. The framework knows no race: the root installs what switching the input means.
#include <functional>

#include "engine/core/Component.h"

namespace Pellucor::Quarnvane::UI {

class DebugJoystickFixture : public Engine::Behaviour {
public:
    // Switches the race input on or off; unset (no input reader), nothing happens.
    static inline std::function<void(bool enabled)> setRaceInputEnabled;

    void OnEnable() override {
        if (setRaceInputEnabled) setRaceInputEnabled(true);
    }
    void OnDisable() override {
        if (setRaceInputEnabled) setRaceInputEnabled(false);
    }
};

}  // namespace Pellucor::Quarnvane::UI
