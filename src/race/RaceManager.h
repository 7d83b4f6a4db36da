#pragma once
// The race state machine.
// Minimal for now: only the state enum that the race-state channel carries.
#include "engine/core/Component.h"
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane {

class RaceManager : public Engine::Behaviour {
public:
    enum class RaceState {
        NotRacing = 0,
        ShowingPopups = 1,
        Intro = 2,
        WaitingForOpponents = 3,
        Countdown = 4,
        Racing = 5,
        RaceEnding = 6,
    };
};
ENGINE_ENUM(RaceManager::RaceState, NotRacing, ShowingPopups, Intro, WaitingForOpponents, Countdown, Racing,
            RaceEnding)

}  // namespace Pellucor::Quarnvane
