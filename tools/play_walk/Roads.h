#pragma once
// The roads the play walk knows, each from the save folder its player starts with.
#include <string>
#include <vector>

#include "Walker.h"

namespace PlayWalk {

// A first start on an empty save folder: the consent popup and the consent form answered, the
// tutorial race driven by the autopilot to its finish, then the menus.
Road NewPlayerRoad();
// A returning player (fixtures/veteran): from the main menu to the garage and the store through
// the top bar, and back to the main menu, the garage door opening over each.
Road VeteranRoad();

// The road of that name ("new-player", "veteran"); false for another name.
bool RoadNamed(const std::string& name, Road& road);
std::vector<std::string> RoadNames();

}  // namespace PlayWalk
