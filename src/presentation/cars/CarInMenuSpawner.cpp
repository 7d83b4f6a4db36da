/*
 * Keeps one car model in the garage in step with the player's current car. Start spawns it, and
 * each lineup change either dresses the existing model again or replaces it, with both routes
 * sharing ApplyCustomization. The car object and its definition are set and cleared as a pair, so
 * that OnLineupChanged can tell whether the model on show still fits.
 */
#include "presentation/cars/CarInMenuSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Debug.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/Profile.h"
#include "hub/assets/Variables.h"
#include "presentation/cars/CarBodyKitCustomization.h"
#include "presentation/cars/CarBodyKitEffect.h"
#include "presentation/cars/CarMaterialController.h"
#include "presentation/cars/CarMeshCustomization.h"
#include "presentation/cars/CarModelTemplates.h"
#include "presentation/cars/CarVisuals.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/CarDefinition.h"
#include "profile/events/ChangedLineupEventChannel.h"
#include "ui/framework/events/MenuCarSpawnedEventChannel.h"

namespace Pellucor::Quarnvane::Cars {

void CarInMenuSpawner::Start() {
    // Spawned when started rather than when created, so the scene's spots are placed by then.
    if (const PlayerProfile* profile = DVAssets::PlayerProfile())
        if (const CarDefinition* car = profile->CurrentCarDefinition()) SpawnCar(*car);
    // Subscribed even if no car could be spawned above; the next lineup change then brings in the
    // first one.
    if (auto* channel = DVAssets::ChangedLineupEventChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &CarInMenuSpawner::OnLineupChanged);
}

void CarInMenuSpawner::OnDestroy() {
    subscriptions_.Clear();
}

// Overwrites carObject without destroying what was there, so a caller has to remove the old car
// first, as OnLineupChanged does.
void CarInMenuSpawner::SpawnCar(const CarDefinition& carDefinition) {
    Engine::Transform* parent = carHolder ? carHolder : transform();
    carObject = CarModelTemplates::Instantiate(carDefinition.carVisualsModel, parent);
    // On failure the current definition stays unset, so the next lineup change tries to spawn
    // again instead of just dressing a car.
    if (!carObject) {
        Engine::Debug::LogError("No car model at \"" + carDefinition.carVisualsModel + "\" for the garage");
        return;
    }
    // Only the spot's position: the car keeps the holder's facing, so it turns with the turntable
    // whenever it was spawned.
    if (spawnPosition) carObject->transform()->SetPosition(spawnPosition->position());
    // Keeps a pointer, not a copy: the definition has to outlive the spawned car.
    currentCarDefinition = &carDefinition;
    // The garage car flashes the kits the player equips.
    auto* flash = carObject->AddComponent<CarBodyKitEffect>();
    // The lambda holds its own copy of the template pointer and nothing of the spawner. Without a
    // template the kits still flash, just without particles.
    if (ParticleTemplatePtr sparkles = bodyKitFlashParticle) {
        flash->effectParticle = [sparkles](Engine::Transform* parent) {
            return sparkles->Instantiate(parent);
        };
        flash->useParticles = true;
    }
    // Dresses the car before the spawn event goes out, so listeners receive a model that already
    // has its lineup's paint and kits.
    ApplyCustomization();
    if (auto* visuals = carObject->GetComponent<Game::CarVisuals>())
        visuals->SetLodMode(CarLodController::Mode::Garage);
    if (auto* channel = DVAssets::MenuCarSpawnedEventChannel()) channel->RaiseEvent(carObject->transform());
}

// Serves both a fresh car and a changed lineup. Each component is optional, and with no car or no
// lineup the call changes nothing.
void CarInMenuSpawner::ApplyCustomization() {
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    const PlayerProfileRecords::Lineup* lineup = profile ? profile->GetCurrentLineup() : nullptr;
    if (!carObject || !lineup) return;
    if (auto* materials = carObject->GetComponent<CarMaterialController>()) materials->Setup(*lineup);
    if (auto* kits = carObject->GetComponentInChildren<Game::CarBodyKitCustomization>(true))
        kits->Setup(*lineup);
    if (auto* meshes = carObject->GetComponentInChildren<Game::CarMeshCustomization>(true)) meshes->Setup();
}

void CarInMenuSpawner::OnLineupChanged(int) {
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    const CarDefinition* current = profile ? profile->CurrentCarDefinition() : nullptr;
    // Compares names rather than pointers. If just the parts changed, the model stays, and with it
    // the flash component that has to show the newly equipped kit.
    if (carObject && currentCarDefinition && current && currentCarDefinition->name == current->name) {
        ApplyCustomization();
        return;
    }
    // Both fields are cleared before the new spawn, so if that fails, or there is no current car,
    // nothing still points at the destroyed model.
    if (carObject) Engine::Destroy(carObject);
    carObject = nullptr;
    currentCarDefinition = nullptr;
    if (current) SpawnCar(*current);
}

}  // namespace Pellucor::Quarnvane::Cars
