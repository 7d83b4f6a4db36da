/*
 * Activates the chosen variation in each add-on group and deactivates the others. The body part's
 * name decides which groups take its mesh index, while SetupRandom draws a variation for each type
 * instead. Both paths go through SetActiveVariation, which records the choice in the group, where
 * GetActiveVariation reads it.
 */
#include "presentation/cars/CarMeshCustomization.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/io/Debug.h"
#include "engine/math/Random.h"
#include "hub/assets/CarParts.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/CarPartList.h"
#include "profile/records/PlayerProfileRecords.h"

namespace Pellucor::Quarnvane::Game {

// Several groups may share a type, and each of them takes the choice. An index outside the list is
// logged but still stored, and as it matches no entry the group shows nothing: 5 in a group of two
// hides both.
void CarMeshCustomization::SetActiveVariation(CustomizationGroupsTypes groupType, int variation) {
    for (CustomizationGroup& g : customizationGroups) {
        if (g.type != groupType) continue;
        g.activeVariation = variation;
        if (variation < 0 || variation >= static_cast<int>(g.variations.size()))
            Engine::Debug::LogWarning("Car " + carName + " has no " + g.displayName + " " +
                                      std::to_string(variation));
        for (std::size_t i = 0; i < g.variations.size(); ++i)
            if (g.variations[i]) g.variations[i]->SetActive(static_cast<int>(i) == variation);
    }
}

void CarMeshCustomization::Setup() {
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    const CarPartList* parts = DVAssets::CarPartList();
    const PlayerProfileRecords::Lineup* lineup = profile ? profile->GetCurrentLineup() : nullptr;
    // Without a lineup or part list the meshes stay as they are.
    if (!lineup || !parts) return;
    std::unique_ptr<CarPart> body = parts->GetPart(CarPartType::Body, lineup->GetPartName(CarPartType::Body));
    std::unique_ptr<CarPart> wheels =
        parts->GetPart(CarPartType::Wheels, lineup->GetPartName(CarPartType::Wheels));
    Setup(body ? body->name : std::string(), body ? body->meshIndex : 0, wheels ? wheels->meshIndex : 0);
}

void CarMeshCustomization::Setup(const std::string& bodyPartName, int bodyMeshIndex, int wheelsMeshIndex) {
    std::string lower = bodyPartName;
    // std::tolower must not be given a negative value, which a plain char can hold for non-ASCII
    // bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const std::pair<CustomizationGroupsTypes, const char*> words[] = {
        {CustomizationGroupsTypes::Spoiler, "spoiler"},
        {CustomizationGroupsTypes::Sideskirt, "skirt"},
        {CustomizationGroupsTypes::Diffuser, "diffuser"},
        {CustomizationGroupsTypes::Hood, "hood"}};
    // Each type is set on every call, so the add-on of an earlier body part goes back to variation
    // 0. "Sport Spoiler" with mesh index 2 puts the spoiler on 2 and the skirts, diffuser and hood
    // on 0.
    for (const auto& [type, word] : words)
        SetActiveVariation(type, lower.find(word) != std::string::npos ? bodyMeshIndex : 0);
    SetActiveVariation(CustomizationGroupsTypes::WheelRims, wheelsMeshIndex);
}

void CarMeshCustomization::SetupRandom() {
    // Walks the enum by value, which relies on WheelRims staying last and on values without gaps.
    for (int t = 0; t <= static_cast<int>(CustomizationGroupsTypes::WheelRims); ++t) {
        const auto type = static_cast<CustomizationGroupsTypes>(t);
        const int n = GetNumVariants(type);
        if (n > 0) SetActiveVariation(type, Engine::Random::Range(0, n));
    }
}

// The largest group of the type counts: groups of 2 and 4 variations give 4.
int CarMeshCustomization::GetNumVariants(CustomizationGroupsTypes type) const {
    int n = 0;
    for (const CustomizationGroup& g : customizationGroups)
        if (g.type == type) n = std::max(n, static_cast<int>(g.variations.size()));
    return n;
}

int CarMeshCustomization::GetActiveVariation(CustomizationGroupsTypes type) const {
    for (const CustomizationGroup& g : customizationGroups)
        if (g.type == type) return g.activeVariation;
    return 0;
}

std::string CarMeshCustomization::GetDisplayName(CustomizationGroupsTypes type) const {
    for (const CustomizationGroup& g : customizationGroups)
        if (g.type == type) return g.displayName;
    return "unknown";
}

}  // namespace Pellucor::Quarnvane::Game
