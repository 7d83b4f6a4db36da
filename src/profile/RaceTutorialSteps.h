#pragma once
// The steps of the race tutorial; the names are sent and stored as written.
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane {

enum class RaceTutorialSteps {
    none = -1,
    introduction = 0,
    touch_left_and_right = 1,
    choose_practise_or_race = 2,
    your_first_race = 3,
    joker_lane = 4,
    activate_boost = 5,
    boost_introduction = 6,
};
ENGINE_ENUM(RaceTutorialSteps, none, introduction, touch_left_and_right, choose_practise_or_race,
            your_first_race, joker_lane, activate_boost, boost_introduction)

}  // namespace Pellucor::Quarnvane
