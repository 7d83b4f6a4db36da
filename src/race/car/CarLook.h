#pragma once
// The car's look as the race asks for it: lineup and random paint, kits and window decal, and the
// respawn reveal. The root installs the presentation's object behind it
// (composition/links/CarLinks.cpp); without one the calls do nothing (headless tools and tests that
// build bare cars).
#include <string>

namespace Pellucor::Quarnvane {
namespace PlayerProfileRecords {
struct Lineup;
}
namespace Game {

class CarController;

class CarLook {
public:
    virtual ~CarLook() = default;
    virtual void SetupLineupLook(CarController& car, const PlayerProfileRecords::Lineup& lineup,
                                 const std::string& decalName, int raceNumber) = 0;
    virtual void SetupRandomLook(CarController& car, const std::string& decalName, int raceNumber) = 0;
    virtual void ActivateSpawnEffect(CarController& car, float delay) = 0;
    // The model's level of detail: the garage's full detail, else the race's.
    virtual void SetLodMode(CarController& car, bool garage) = 0;

    // The installed look, or null. The object stays the installer's.
    static CarLook* Installed();
    static void Install(CarLook* look);
};

}  // namespace Game
}  // namespace Pellucor::Quarnvane
