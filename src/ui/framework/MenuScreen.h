#pragma once
// The menu navigation enum. The value 9 has no name and is never used.
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane::UI {

enum class MenuScreen : int {
    Nothing = 0,
    MainMenu = 1,
    HUD = 2,
    Finish = 3,
    Unused = 4,
    Loading = 5,
    Pause = 6,
    StageSelect = 7,
    Garage = 8,
    Matchmaking = 10,
    Store = 11,
    InAllMainMenuScreens = 12,
    Leaderboard = 13,
    Events = 14,
    CarSelection = 15,
    TrackInfo = 16,
    PlayerTips = 17,
};
ENGINE_ENUM(MenuScreen, Nothing, MainMenu, HUD, Finish, Unused, Loading, Pause, StageSelect, Garage,
            Matchmaking, Store, InAllMainMenuScreens, Leaderboard, Events, CarSelection, TrackInfo,
            PlayerTips)

}  // namespace Pellucor::Quarnvane::UI
