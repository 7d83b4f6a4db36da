#include "composition/links/Links.h"
#include "engine/core/GameObject.h"
#include "presentation/cars/CarPresentation.h"
#include "presentation/effects/CarHapticEffects.h"
#include "presentation/sound/CarSoundController.h"
#include "race/car/CarCompanions.h"
#include "race/car/CarController.h"
#include "race/car/CarLook.h"
#include "race/collisions/SoftCollider.h"

namespace Pellucor::Quarnvane {

void CarLinks::Install() {
    // The look the race asks of a car, applied to the model under it.
    static Game::CarPresentation presentation;
    Game::CarLook::Install(&presentation);

    // The car controller reaches its sound through these.
    Game::CarSoundHooks& sound = Game::CarCompanions::soundHooks;
    sound.didResetCar = [](CarSoundController& s) { s.DidResetCar(); };
    sound.setActive = [](CarSoundController& s, bool active) { s.gameObject()->SetActive(active); };
    sound.setCameraTarget = [](CarSoundController& s, bool isTarget) {
        s.SetSoundIdentity(isTarget ? SoundIdentity::CameraTarget : SoundIdentity::Opponent);
    };
    sound.setSurface = [](CarSoundController& s, Game::SurfaceType surface) {
        s.SetCurrentTrackMaterial(surface);
    };
    sound.collision = [](CarSoundController& s, const Engine::Collision& c) { s.TriggerCollisionSound(c); };

    // Light props tap the car they are hit by.
    SoftCollider::PlayLightImpactHaptic = [](Game::CarController& car) {
        if (car.hapticEffects) car.hapticEffects->PlayHapticClip(car.hapticEffects->lightImpactClip);
    };
}

}  // namespace Pellucor::Quarnvane
