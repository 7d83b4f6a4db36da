/*
 * Fills an asset store from the sounds folder and puts the sound components on cars and on the
 * owner of the music. LoadGameSounds has to run before the two Add functions: they look up their
 * settings by name in the current store, and the music clips are fetched through SoundClips, whose
 * folder it sets. When a lookup finds nothing, the component is still added and keeps the values
 * it was constructed with.
 */
#include "content/sound/GameSounds.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/io/Debug.h"
#include "presentation/sound/CarSoundController.h"
#include "presentation/sound/MusicManager.h"
#include "race/car/CarController.h"

namespace Pellucor::Quarnvane::Content {

void RegisterSoundAssetTypes(Engine::AssetStore& store) {
    store.RegisterType<CarSfxPackSO>("CarSfxPackSO");
    store.RegisterType<CarSoundDesignSO>("CarSoundDesignSO");
    store.RegisterType<MusicTracksSO>("MusicTracksSO");
}

bool LoadGameSounds(Engine::AssetStore& store, const std::string& dataDir) {
    // The types and the clip folder are set ahead of the load, so both stay set even when it fails
    // and false is returned.
    RegisterSoundAssetTypes(store);
    SoundClips::SetFolder(dataDir + "/sounds");
    if (Engine::AssetLoadError error = store.LoadFolder(dataDir + "/sounds")) {
        Engine::Debug::LogError("The sounds could not be loaded: " + error.ToString());
        return false;
    }
    return true;
}

void AddCarSound(Game::CarController& car) {
    // Made inactive so the design is in place before the controller wakes; it wakes in any case,
    // to join its car, and then follows the car's sound switch.
    Engine::GameObject* object = Engine::GameObject::CreateInactive("Sound", car.transform());
    auto* sound = object->AddComponent<CarSoundController>();
    if (const auto* design = Engine::AssetStore::Current().Find<CarSoundDesignSO>("CarSound"))
        sound->design = design->design;
    object->SetActive(true);
    // A car with its sound off still gets the child, left inactive.
    if (!car.soundIsEnabled) object->SetActive(false);
}

MusicManager* AddMusic(Engine::GameObject& owner) {
    auto* music = owner.AddComponent<MusicManager>();
    if (const auto* tracks = Engine::AssetStore::Current().Find<MusicTracksSO>("Music")) {
        music->fullVolumeAt = tracks->fullVolumeAt;
        music->menuMusic = SoundClips::Get(tracks->menuMusic);
        music->raceMusic = SoundClips::Get(tracks->raceMusic);
        music->race2Music = SoundClips::Get(tracks->race2Music);
        music->storeMusic = SoundClips::Get(tracks->storeMusic);
        music->raceFinishedMusic = SoundClips::Get(tracks->raceFinishedMusic);
    }
    return music;
}

}  // namespace Pellucor::Quarnvane::Content
