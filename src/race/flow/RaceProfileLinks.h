#pragma once
// Connects the profile's race rules to the race: the loaded track's game mode, a car's place and
// time, the raced distance of the player's car, and the bot skill manager's record of results.
namespace Pellucor::Quarnvane {

struct RaceProfileLinks {
    // Sets the race links of PlayerProfile, keeping its other links.
    static void Install();
};

}  // namespace Pellucor::Quarnvane
