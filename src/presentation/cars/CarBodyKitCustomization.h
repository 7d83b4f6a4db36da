#pragma once
// Which body kit and which wheel kit of a car model are shown: exactly one of each, picked by the
// mesh index of the lineup's body and wheels parts.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {
class GameObject;
}

namespace Pellucor::Quarnvane {
namespace PlayerProfileRecords {
struct Lineup;
}

namespace Game {

class CarBodyKitCustomization : public Engine::Behaviour {
public:
    std::vector<Engine::GameObject*> bodyKits;
    std::vector<Engine::GameObject*> wheelFrontLeftKits;
    std::vector<Engine::GameObject*> wheelFrontRightKits;
    std::vector<Engine::GameObject*> wheelBackLeftKits;
    std::vector<Engine::GameObject*> wheelBackRightKits;
    // Names the car in the log when a lineup asks for a kit the model lacks.
    std::string carName;

    void Setup(const PlayerProfileRecords::Lineup& lineup);
    // Both clamp the index to the kits there are.
    void SetActiveBodyKit(int meshIndex);
    void SetActiveWheelsKit(int meshIndex);
    void SetupRandom();
    int GetActiveVariation() const;
};

}  // namespace Game
}  // namespace Pellucor::Quarnvane
