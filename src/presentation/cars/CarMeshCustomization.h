#pragma once
// Optional add-on meshes of a car model (spoiler, hood, side skirts, diffuser, rims), one active
// variation per group. The lineup's body part picks the add-on its name speaks of.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {
class GameObject;
}

namespace Pellucor::Quarnvane::Game {

enum class CustomizationGroupsTypes { Spoiler = 0, Hood = 1, Sideskirt = 2, Diffuser = 3, WheelRims = 4 };

class CarMeshCustomization : public Engine::Behaviour {
public:
    struct CustomizationGroup {
        std::string displayName;
        CustomizationGroupsTypes type = CustomizationGroupsTypes::Spoiler;
        std::vector<Engine::GameObject*> variations;
        int activeVariation = 0;
    };

    std::vector<CustomizationGroup> customizationGroups;
    std::string carName;  // for the log

    void SetActiveVariation(CustomizationGroupsTypes groupType, int variation);
    // From the profile's current lineup.
    void Setup();
    // From a body part's name and mesh index and a wheels part's mesh index.
    void Setup(const std::string& bodyPartName, int bodyMeshIndex, int wheelsMeshIndex);
    void SetupRandom();
    int GetNumVariants(CustomizationGroupsTypes type) const;
    int GetActiveVariation(CustomizationGroupsTypes type) const;
    std::string GetDisplayName(CustomizationGroupsTypes type) const;
};

}  // namespace Pellucor::Quarnvane::Game
