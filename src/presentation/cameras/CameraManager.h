#pragma once
// The one component that decides which rig camera moves the game's main camera. The rig carries
// the orbit, follow, podium, waiting, garage and race-intro cameras; exactly one is enabled. The
// manager switches them as tracks and the garage load and the race advances, hands the local
// player's car to each, marks that car as the camera target for car sound, stacks the menu camera
// over the main camera, hides the loading layers while a track loads (the garage camera keeps
// them hidden too until the track is in) and keeps the audio listener behind and above the car.
#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"

namespace Engine {
class Camera;
class GameObject;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane {
class FollowCam;
class GarageCam;
class OrbitCam;
class PodiumCam;
class RaceIntroCamera;
class RaceProgress;
class TrackInfo;
namespace Game {
class CarController;
}
namespace Cameras {
class WaitingForOpponentsCamera;
}

class CameraManager : public Engine::Behaviour {
public:
    CameraManager() = default;
    // The scene's wiring, set before the manager wakes.
    CameraManager(Engine::GameObject* mainCamera, Engine::GameObject* listener,
                  Engine::LayerMask hideWhileLoading)
        : MainCamera(mainCamera), audioListener(listener), layersToHideWhileLoading(hideWhileLoading) {}

    Engine::Ref<Engine::GameObject> MainCamera;
    Engine::Ref<Engine::GameObject> audioListener;
    Engine::LayerMask layersToHideWhileLoading = Engine::LayerMask::None();

    // Enables the given rig camera and disables the others; a follow camera snaps behind its car.
    void SetActiveCamera(Engine::Behaviour* camera);
    Engine::Behaviour* activeCamera() const;

    Engine::Camera* engineCamera() const { return camera_.get(); }
    Engine::Transform* currentTarget() const { return currentTarget_.get(); }
    OrbitCam* orbitCam() const { return orbitCam_.get(); }
    FollowCam* followCam() const { return followCam_.get(); }
    PodiumCam* podiumCam() const { return podiumCam_.get(); }
    Cameras::WaitingForOpponentsCamera* waitingCam() const { return waitingCam_.get(); }
    GarageCam* garageCam() const { return garageCam_.get(); }
    RaceIntroCamera* raceIntroCam() const { return raceIntroCam_.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnLoadTrackScene(TrackInfo* track);
    void OnTrackLoaded();
    void OnGarageLoaded();
    void OnPlayerSpawned(Game::CarController* car);
    void OnRaceStarting();
    void OnCarFinished(Game::CarController* car, RaceProgress* progress);
    void OnMenuCarSpawned(Engine::Transform* car);
    void OnMenuCameraLoaded(Engine::Camera* menuCamera);

    Engine::Ref<OrbitCam> orbitCam_;
    Engine::Ref<FollowCam> followCam_;
    Engine::Ref<PodiumCam> podiumCam_;
    Engine::Ref<Cameras::WaitingForOpponentsCamera> waitingCam_;
    Engine::Ref<GarageCam> garageCam_;
    Engine::Ref<RaceIntroCamera> raceIntroCam_;
    Engine::Ref<Engine::Camera> camera_;
    Engine::LayerMask originalLayerMask_ = Engine::LayerMask::All();
    Engine::Ref<Engine::Transform> currentTarget_;
    SubscriptionList subscriptions_;
};

}  // namespace Pellucor::Quarnvane
