#pragma once
// Ties the race's cars to their models: the look the race asks for (lineup or random paint, kits,
// add-ons and window decal; the respawn reveal; the level of detail) applied to the model under
// the car. The root installs one as the race's car look (composition/links/CarLinks.cpp).
#include "race/car/CarLook.h"

namespace Pellucor::Quarnvane::Game {

class CarPresentation : public CarLook {
public:
    void SetupLineupLook(CarController& car, const PlayerProfileRecords::Lineup& lineup,
                         const std::string& decalName, int raceNumber) override;
    void SetupRandomLook(CarController& car, const std::string& decalName, int raceNumber) override;
    void ActivateSpawnEffect(CarController& car, float delay) override;
    void SetLodMode(CarController& car, bool garage) override;
};

}  // namespace Pellucor::Quarnvane::Game
