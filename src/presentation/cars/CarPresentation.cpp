/*
 * Passes the race's requests for a look on to the components found under the car's object. They
 * are looked up on each call and skipped when the model lacks them, so a model needs only those it
 * uses. The lineup path and the random path differ in where the choices come from, but both draw
 * the window decal before they set up the paint.
 */
#include "presentation/cars/CarPresentation.h"

#include "engine/core/GameObject.h"
#include "hub/assets/CarParts.h"
#include "presentation/cars/CarBodyKitCustomization.h"
#include "presentation/cars/CarMaterialController.h"
#include "presentation/cars/CarMeshCustomization.h"
#include "presentation/cars/CarSpawnEffect.h"
#include "presentation/cars/CarVisuals.h"
#include "profile/definitions/CarPartList.h"
#include "profile/records/PlayerProfileRecords.h"
#include "race/car/CarController.h"

namespace Pellucor::Quarnvane::Game {

namespace {

template <class T>
T* Find(CarController& car) {
    return car.gameObject()->GetComponentInChildren<T>(true);
}

// Works from the lineup passed in, where the meshes' own Setup() would read the profile's current
// one. A missing part gives an empty name and mesh 0, which puts the body add-ons or the rims on
// variation 0.
void SetupMeshes(CarMeshCustomization& meshes, const PlayerProfileRecords::Lineup& lineup) {
    const CarPartList* parts = DVAssets::CarPartList();
    std::unique_ptr<CarPart> body =
        parts ? parts->GetPart(CarPartType::Body, lineup.GetPartName(CarPartType::Body)) : nullptr;
    std::unique_ptr<CarPart> wheels =
        parts ? parts->GetPart(CarPartType::Wheels, lineup.GetPartName(CarPartType::Wheels)) : nullptr;
    meshes.Setup(body ? body->name : std::string(), body ? body->meshIndex : 0,
                 wheels ? wheels->meshIndex : 0);
}

}  // namespace

void CarPresentation::SetupLineupLook(CarController& car, const PlayerProfileRecords::Lineup& lineup,
                                      const std::string& decalName, int raceNumber) {
    if (auto* materials = Find<CarMaterialController>(car)) {
        // Drawn first, so that Setup already has the texture to hand to the glass materials.
        materials->GenerateWindowDecalTexture(decalName, raceNumber);
        materials->Setup(lineup);
    }
    if (auto* kits = Find<CarBodyKitCustomization>(car)) kits->Setup(lineup);
    if (auto* meshes = Find<CarMeshCustomization>(car)) SetupMeshes(*meshes, lineup);
}

void CarPresentation::SetupRandomLook(CarController& car, const std::string& decalName, int raceNumber) {
    if (auto* materials = Find<CarMaterialController>(car)) {
        materials->GenerateWindowDecalTexture(decalName, raceNumber);
        materials->SetupRandom();
    }
    if (auto* kits = Find<CarBodyKitCustomization>(car)) {
        kits->SetupRandom();
        // The add-ons follow the body kit drawn, as a lineup's body part would pick them.
        if (auto* meshes = Find<CarMeshCustomization>(car)) {
            const CarPartList* parts = DVAssets::CarPartList();
            // The kit's variation serves as index into the body list and as mesh index: kit 2
            // takes the name of body 2, and if that contains "hood" the hood goes to variation 2.
            // Past the list's end the name stays empty and the body add-ons go to 0.
            const int body = kits->GetActiveVariation();
            std::string name;
            if (parts && body < static_cast<int>(parts->bodyList.size()) &&
                parts->bodyList[static_cast<std::size_t>(body)])
                name = parts->bodyList[static_cast<std::size_t>(body)]->name;
            meshes->Setup(name, body, 0);
        }
    }
}

void CarPresentation::ActivateSpawnEffect(CarController& car, float delay) {
    // While an effect is still running, Activate only logs a warning and the new delay is dropped.
    if (auto* effect = Find<CarSpawnEffect>(car)) effect->Activate(delay);
}

void CarPresentation::SetLodMode(CarController& car, bool garage) {
    if (auto* visuals = Find<CarVisuals>(car))
        visuals->SetLodMode(garage ? CarLodController::Mode::Garage : CarLodController::Mode::Racing);
}

}  // namespace Pellucor::Quarnvane::Game
