#pragma once
// Switches the level-of-detail groups under a car model: the garage shows the most detailed level
// always, a race lets distance choose among the lower ones, and culled hides the car.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/LODGroup.h"

namespace Pellucor::Quarnvane {

class CarLodController : public Engine::Behaviour {
public:
    enum class Mode { Garage = 0, Racing = 1, Culled = 2 };

    struct LodGroupSettings {
        Engine::LODGroup* lodGroup = nullptr;
        std::vector<Engine::LOD> defaultLods;  // as authored
        std::vector<Engine::LOD> ingameLods;   // without the most detailed level

        void SetMode(Mode mode);
    };

    std::vector<LodGroupSettings> lodGroupSettings;

    void Awake() override;
    void SetMode(Mode mode);
};

}  // namespace Pellucor::Quarnvane
