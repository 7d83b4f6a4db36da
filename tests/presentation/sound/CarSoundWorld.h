#pragma once
// A world for the car sound: the shipped data with the sounds, a listener, and cars built from the
// car templates with their sound. The cars' own physics and boost are switched off so that a test
// scripts the motion state the sound reads (speed, grounding, drift, boost) frame by frame; the
// null back end writes down what is heard.
#include <gtest/gtest.h>

#include <string>

#include "composition/links/Links.h"
#include "content/cars/CarTemplates.h"
#include "content/sound/GameSounds.h"
#include "core/events/IntEventChannel.h"
#include "core/events/VoidEventChannel.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "hub/assets/Cars.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Variables.h"
#include "presentation/sound/CarSoundController.h"
#include "presentation/sound/SoundClips.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/CarDefinitionList.h"
#include "race/RaceLayers.h"
#include "race/car/CarController.h"
#include "race/car/DriftBoost.h"
#include "race/events/PlayerSpawnedEventChannel.h"
#include "race/events/RaceFinishedEventChannel.h"
#include "support/ShippedData.h"
#include "support/TestWorld.h"

namespace SoundTests {

using namespace Pellucor::Quarnvane;

class CarSoundWorld {
public:
    CarSoundWorld() : base(Options()) {
        Game::RaceLayers::SetUp();
        Engine::AssetStore& store = Engine::AssetStore::Current();
        EXPECT_TRUE(Content::RegisterCarTemplates(store, TestSupport::DataDir() + "/cars"));
        CarLinks::Install();
        SoundClips::Clear();
        EXPECT_TRUE(Content::LoadGameSounds(store, TestSupport::DataDir()));
        base.StartHub();
        listener = Engine::GameObject::Create("Ears");
        listener->AddComponent<Engine::AudioListener>();
        backend().historyLimit = 4;
    }
    ~CarSoundWorld() { SoundClips::Clear(); }

    static TestSupport::WorldOptions Options() {
        TestSupport::WorldOptions options{.tag = "qv-car-sound", .hub = false};
        return options;
    }

    // A car of that model with its sound, placed at `x` on the x axis, motion scripted by the test.
    Game::CarController* Car(CarName model, bool localPlayer, float x = 0.0f) {
        Game::CarController* car =
            Content::CreateCar(model, localPlayer ? Content::CarTemplateKind::LocalPlayer
                                                  : Content::CarTemplateKind::RemotePlayer);
        EXPECT_NE(car, nullptr);
        car->profile.isLocalPlayer = localPlayer;
        car->carDefinition = DVAssets::CarDefinitionList()->GetCarDefinition(model);
        Content::AddCarSound(*car);
        car->SetEnabled(false);
        if (car->driftBoost) car->driftBoost->SetEnabled(false);
        car->transform()->SetPosition({x, 0, 0});
        car->isGrounded = true;
        car->enablePhysics = true;
        return car;
    }
    static CarSoundController& Sound(Game::CarController* car) { return *car->soundController; }
    static const CarSfxPackSO& Pack(Game::CarController* car) {
        return *Engine::AssetStore::Current().Find<CarSfxPackSO>(car->carDefinition->SfxPack);
    }

    void Spawn(Game::CarController* car) { DVAssets::PlayerSpawnedChannel()->RaiseEvent(car); }
    void StartRace() { DVAssets::RaceStartedChannel()->RaiseEvent(); }
    void Finish(Game::CarController* car) {
        DVAssets::RaceFinishedChannel()->RaiseEvent(car, RemoteRaceRewards::RaceReward{},
                                                    RemoteRaceRewards::RaceReward{});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) base.runtime->StepFrame();
    }
    // The player's master x effects volume.
    static float Effects() {
        const auto& audio = DVAssets::PlayerProfile()->userSettings()->audioSettings;
        return audio.masterVolume * audio.sfxVolume;
    }

    static Engine::NullAudioBackend& backend() { return *Engine::AudioSystem::Get().nullBackend(); }
    static const Engine::AudioFrameLog& heard() { return backend().lastFrame(); }
    // The engine loop that sounded last frame on the car's sound object, "" for none.
    static std::string EngineClip() {
        for (const Engine::AudioVoice& v : heard().voices)
            for (const char* name : {"Idle", "First", "Second", "Third", "Jump", "Drift"})
                if (v.sourceName == "Sound" && v.clipName == name) return name;
        return "";
    }

    TestSupport::TestWorld base;
    Engine::GameObject* listener = nullptr;
};

}  // namespace SoundTests
