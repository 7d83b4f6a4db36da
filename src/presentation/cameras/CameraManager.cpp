/*
 * Reacts to game events by choosing which of six rig cameras is enabled and what they look at.
 * Awake collects the cameras from the rig, OnEnable subscribes the handlers, and the handlers
 * change cameras through SetActiveCamera. currentTarget_ is shared: the spawn handlers set it and
 * LateUpdate places the audio listener from it. The camera's culling mask is saved in Awake,
 * reduced when a track starts loading and restored when the track is in.
 */
#include "presentation/cameras/CameraManager.h"

#include <algorithm>

#include "core/events/VoidEventChannel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Debug.h"
#include "engine/render/Camera.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI.h"
#include "presentation/cameras/FollowCam.h"
#include "presentation/cameras/GarageCam.h"
#include "presentation/cameras/OrbitCam.h"
#include "presentation/cameras/RaceIntroCamera.h"
#include "presentation/cameras/WaitingForOpponentsCamera.h"
#include "race/car/CarController.h"
#include "race/events/CarFinishedEventChannel.h"
#include "race/events/LoadTrackSceneChannel.h"
#include "race/events/PlayerSpawnedEventChannel.h"
#include "ui/framework/events/MenuCameraLoadedEvent.h"
#include "ui/framework/events/MenuCarSpawnedEventChannel.h"

namespace Pellucor::Quarnvane {

using Engine::Vector3;

// Without a rig the camera references stay null, and the handlers skip what is missing.
void CameraManager::Awake() {
    Engine::GameObject* rig = MainCamera.get();
    if (!rig) return;
    orbitCam_ = rig->GetComponent<OrbitCam>();
    followCam_ = rig->GetComponent<FollowCam>();
    podiumCam_ = rig->GetComponent<PodiumCam>();
    waitingCam_ = rig->GetComponent<Cameras::WaitingForOpponentsCamera>();
    garageCam_ = rig->GetComponent<GarageCam>();
    raceIntroCam_ = rig->GetComponent<RaceIntroCamera>();
    camera_ = rig->GetComponentInChildren<Engine::Camera>(true);
    // Nothing renders until a track or the garage has loaded.
    if (camera_) {
        camera_->SetEnabled(false);
        // Saved before any loading layers are removed, since OnTrackLoaded restores this value.
        originalLayerMask_ = camera_->cullingMask;
    }
    // The orbit camera may move the rig from now on, though the engine camera is still off.
    SetActiveCamera(orbitCam_.get());
}

// A channel that is null is skipped, and its event then changes nothing here. The subscriptions
// are gathered in one list so that OnDisable can drop them together; otherwise enabling again
// would run handlers twice.
void CameraManager::OnEnable() {
    if (auto* c = DVAssets::LoadTrackSceneChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &CameraManager::OnLoadTrackScene);
    if (auto* c = DVAssets::TrackLoadedChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &CameraManager::OnTrackLoaded);
    if (auto* c = DVAssets::GarageLoadedChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &CameraManager::OnGarageLoaded);
    if (auto* c = DVAssets::PlayerSpawnedChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &CameraManager::OnPlayerSpawned);
    if (auto* c = DVAssets::RaceStartingChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &CameraManager::OnRaceStarting);
    if (auto* c = DVAssets::CarFinishedChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &CameraManager::OnCarFinished);
    if (auto* c = DVAssets::MenuCarSpawnedEventChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &CameraManager::OnMenuCarSpawned);
    if (auto* c = DVAssets::MenuCameraLoadedEvent())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &CameraManager::OnMenuCameraLoaded);
}

void CameraManager::OnDisable() {
    subscriptions_.Clear();
}

// Passing null, or a behaviour that is not one of the six, disables them all and logs "none". That
// happens when a handler asks for a camera the rig does not have.
void CameraManager::SetActiveCamera(Engine::Behaviour* camera) {
    Engine::Behaviour* all[] = {orbitCam_.get(),   followCam_.get(), podiumCam_.get(),
                                waitingCam_.get(), garageCam_.get(), raceIntroCam_.get()};
    // Must keep the order of the array above, as the loop pairs them by index; a new camera also
    // needs the loop's bound raised and an entry in activeCamera.
    static const char* const names[] = {
        "OrbitCam", "FollowCam", "PodiumCam", "WaitingForOpponentsCamera", "GarageCam", "RaceIntroCamera"};
    const char* name = "none";
    // The null test stops a null request from matching a missing camera and logging its name.
    for (int i = 0; i < 6; ++i)
        if (all[i] && all[i] == camera) name = names[i];
    Engine::Debug::Log(std::string("SetActiveCamera: ") + name);
    for (Engine::Behaviour* behaviour : all)
        if (behaviour) behaviour->SetEnabled(behaviour == camera);
    // Done after the loop, when the enabled flags are settled. It also runs if the follow camera
    // was already active, so asking for it again snaps it again.
    if (followCam_ && followCam_->enabled()) followCam_->ResetPosition();
}

// Reads the enabled flags instead of a stored choice, so it stays right when a camera is switched
// elsewhere. Gives the first enabled one in array order, or null.
Engine::Behaviour* CameraManager::activeCamera() const {
    Engine::Behaviour* all[] = {orbitCam_.get(),   followCam_.get(), podiumCam_.get(),
                                waitingCam_.get(), garageCam_.get(), raceIntroCam_.get()};
    for (Engine::Behaviour* behaviour : all)
        if (behaviour && behaviour->enabled()) return behaviour;
    return nullptr;
}

void CameraManager::OnLoadTrackScene(TrackInfo*) {
    // Clears just the hidden bits: a mask of 1111 with 0100 to hide becomes 1011. Repeating it
    // changes nothing more.
    if (camera_)
        camera_->cullingMask =
            Engine::LayerMask(camera_->cullingMask.value & ~layersToHideWhileLoading.value);
    // The swap announces the Loading screen, on which the garage camera sets the mask again: it
    // keeps these layers out until the track is in.
    if (garageCam_) garageCam_->SetHiddenLayers(layersToHideWhileLoading);
}

void CameraManager::OnTrackLoaded() {
    // Lifted before the mask is restored, so the garage camera no longer holds the layers back.
    if (garageCam_) garageCam_->SetHiddenLayers(Engine::LayerMask::None());
    if (camera_) {
        camera_->cullingMask = originalLayerMask_;
        camera_->SetEnabled(true);
    }
    // A track that arrives while the intro camera is still on (the tutorial's intro when a quick
    // race loads its own track) starts its intro afresh: the camera reads the angles and the
    // duration when it is enabled.
    if (raceIntroCam_ && raceIntroCam_->enabled()) raceIntroCam_->SetEnabled(false);
    SetActiveCamera(raceIntroCam_.get());
}

void CameraManager::OnGarageLoaded() {
    if (camera_) camera_->SetEnabled(true);
    SetActiveCamera(garageCam_.get());
}

void CameraManager::OnPlayerSpawned(Game::CarController* car) {
    // Other players' cars spawn through the same channel and must not take over the cameras.
    if (!car || !car->profile.isLocalPlayer) return;
    // Read before currentTarget_ is overwritten, so the old car can lose its mark below.
    Engine::Transform* previous = currentTarget_.get();
    currentTarget_ = car->transform();
    if (orbitCam_) orbitCam_->Target = currentTarget_.get();
    if (followCam_) followCam_->SetTarget(currentTarget_.get());
    if (waitingCam_) waitingCam_->Target = currentTarget_.get();
    if (garageCam_) garageCam_->Target = currentTarget_.get();
    if (podiumCam_) podiumCam_->Target = currentTarget_.get();
    // The same car announced twice keeps its mark. The previous target may also be a menu car set
    // by OnMenuCarSpawned, which need not have a CarController.
    if (previous && previous != currentTarget_.get())
        if (auto* old = previous->GetComponent<Game::CarController>()) old->SetIsCameraTarget(false);
    car->SetIsCameraTarget(true);
}

void CameraManager::OnRaceStarting() {
    SetActiveCamera(waitingCam_.get());
    // The waiting camera is enabled before it is set up, and its callback passes control to the
    // follow camera. The callback captures this manager, so it must not run after the manager is
    // gone.
    if (waitingCam_) waitingCam_->Setup([this] { SetActiveCamera(followCam_.get()); });
}

void CameraManager::OnCarFinished(Game::CarController* car, RaceProgress*) {
    // Opponents finishing leave the view as it is.
    if (car && car->profile.isLocalPlayer) SetActiveCamera(podiumCam_.get());
}

// Gives the menu car to the garage camera alone and makes it the listener's target. A null car
// clears both.
void CameraManager::OnMenuCarSpawned(Engine::Transform* car) {
    currentTarget_ = car;
    if (garageCam_) garageCam_->Target = car;
}

void CameraManager::OnMenuCameraLoaded(Engine::Camera* menuCamera) {
    if (!menuCamera || !camera_) return;
    // Overlay makes it draw on top of the main camera's picture once it is in the stack.
    menuCamera->renderType = Engine::CameraRenderType::Overlay;
    auto& stack = camera_->cameraStack;
    // The event can come again for the same camera, which must not be stacked twice.
    if (std::none_of(stack.begin(), stack.end(),
                     [menuCamera](const auto& c) { return c.get() == menuCamera; }))
        stack.push_back(menuCamera);
}

void CameraManager::LateUpdate() {
    // Runs after the rig cameras (the listener follows the car, not the camera), and headless too,
    // where nothing is drawn: a quick race with sound mixes for this listener. Only the mix reads
    // it, so without one (headless without sound) it rests.
    if (!currentTarget_ || !audioListener) return;
    // Rests only if an audio system exists and reports that it does not mix; with none found the
    // listener is still placed.
    if (const auto* audio = Engine::AudioSystem::Find(); audio && !audio->mixes()) return;
    const Engine::Transform* target = currentTarget_.get();
    // A car at the origin facing +z puts the listener at (0, 4.5, -2.5), turned the same way as
    // the car.
    audioListener->transform()->SetPositionAndRotation(
        target->position() - target->forward() * 2.5f + Vector3::up() * 4.5f, target->rotation());
}

}  // namespace Pellucor::Quarnvane
