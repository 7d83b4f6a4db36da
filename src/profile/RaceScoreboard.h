#pragma once
// The cars of the running race in ranking order with their progress records and the player's index
// (a shared asset the race manager refreshes every frame of a race; nothing of it is authored).
#include <vector>

#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RaceProgress;
namespace Game {
class CarController;
}

class RaceScoreboard : public Engine::AssetOf<RaceScoreboard> {
public:
    std::vector<Game::CarController*> cars;
    std::vector<RaceProgress*> raceProgresses;  // same order as cars
    int localPlayerIndex = -1;                  // -1 without a player's car

    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
