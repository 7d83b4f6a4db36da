/*
 * Turns a mesh index into visible kits: the index is clamped to the list, then every entry of that
 * list is switched on or off to match. Setup takes the indices from the lineup and SetupRandom
 * draws them, and both go through the same two setters. The four wheel lists run in parallel, one
 * per corner, under a shared index. No index is stored, so GetActiveVariation reads the choice
 * back from the objects.
 */
#include "presentation/cars/CarBodyKitCustomization.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/io/Debug.h"
#include "engine/math/Random.h"
#include "hub/assets/CarParts.h"
#include "profile/definitions/CarPartList.h"
#include "profile/records/PlayerProfileRecords.h"

namespace Pellucor::Quarnvane::Game {

namespace {

// Falls back to kit 0 when there is no part list or the lineup's part is not in it. The part found
// is owned here and freed on return; just its index leaves.
int MeshIndexOf(const PlayerProfileRecords::Lineup& lineup, CarPartType type) {
    const CarPartList* parts = DVAssets::CarPartList();
    if (!parts) return 0;
    std::unique_ptr<CarPart> part = parts->GetPart(type, lineup.GetPartName(type));
    return part ? part->meshIndex : 0;
}

// Activates exactly entry `index` of the kits; a missing entry is logged with the car's name.
void ActivateExactly(std::vector<Engine::GameObject*>& kits, int index, const std::string& car,
                     const char* what) {
    for (std::size_t i = 0; i < kits.size(); ++i)
        if (kits[i]) kits[i]->SetActive(static_cast<int>(i) == index);
    // A null entry at the index still hides all the others, so the list then shows nothing.
    if (index >= 0 && index < static_cast<int>(kits.size()) && !kits[static_cast<std::size_t>(index)])
        Engine::Debug::LogWarning(std::string("Car ") + car + " has no " + what + " " +
                                  std::to_string(index));
}

// Gives -1 for an empty list, which the setters take as nothing to do. With three kits, 5 becomes
// 2 and -1 becomes 0, each with a warning.
int Clamped(int index, std::size_t count, const std::string& car, const char* what) {
    // Has to come first: with no kits the upper bound would be -1, below the lower bound, which
    // std::clamp does not allow.
    if (count == 0) return -1;
    const int last = static_cast<int>(count) - 1;
    if (index < 0 || index > last)
        Engine::Debug::LogWarning(std::string("Car ") + car + " has no " + what + " " +
                                  std::to_string(index) + "; showing " +
                                  std::to_string(std::clamp(index, 0, last)));
    return std::clamp(index, 0, last);
}

}  // namespace

void CarBodyKitCustomization::Setup(const PlayerProfileRecords::Lineup& lineup) {
    SetActiveBodyKit(MeshIndexOf(lineup, CarPartType::Body));
    SetActiveWheelsKit(MeshIndexOf(lineup, CarPartType::Wheels));
}

void CarBodyKitCustomization::SetActiveBodyKit(int meshIndex) {
    const int index = Clamped(meshIndex, bodyKits.size(), carName, "body kit");
    if (index >= 0) ActivateExactly(bodyKits, index, carName, "body kit");
}

void CarBodyKitCustomization::SetActiveWheelsKit(int meshIndex) {
    // The front right list stands for all four: its size sets the range, and if it is empty no
    // wheel is touched.
    const int index = Clamped(meshIndex, wheelFrontRightKits.size(), carName, "wheel kit");
    if (index < 0) return;
    for (auto* kits : {&wheelFrontLeftKits, &wheelFrontRightKits, &wheelBackLeftKits, &wheelBackRightKits})
        ActivateExactly(*kits, index, carName, "wheel kit");
}

// Body and wheels are drawn separately, so any pairing can come up. An empty list is skipped
// before its size is used as a range.
void CarBodyKitCustomization::SetupRandom() {
    if (!bodyKits.empty()) SetActiveBodyKit(Engine::Random::Range(0, static_cast<int>(bodyKits.size())));
    if (!wheelFrontRightKits.empty())
        SetActiveWheelsKit(Engine::Random::Range(0, static_cast<int>(wheelFrontRightKits.size())));
}

// Returns the first active body kit. A result of 0 can also mean that none is active or that there
// are no kits.
int CarBodyKitCustomization::GetActiveVariation() const {
    for (std::size_t i = 0; i < bodyKits.size(); ++i)
        if (bodyKits[i] && bodyKits[i]->activeSelf()) return static_cast<int>(i);
    return 0;
}

}  // namespace Pellucor::Quarnvane::Game
