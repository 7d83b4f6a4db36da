/*
 * Turns a rig description read from JSON into live camera objects and links the player's speed to
 * the motion blur. LoadCameraRig fills the description, and BuildCameraRig copies its values into
 * components under the managers object. The rig is assembled while inactive and woken once, then
 * handed to the camera manager together with the listener and a layer mask. Speed flows from the
 * local car's runtime values through PlayerSpeedMirror into a shared variable, and the blur
 * feature holds that same variable.
 */
#include "content/cameras/CameraRig.h"

#include <fstream>
#include <sstream>

#include "core/events/Subscription.h"
#include "core/variables/FloatVariable.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/render/RenderSystem.h"
#include "engine/serialization/Json.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Variables/Player/CarVariables.h"
#include "presentation/cameras/CameraManager.h"
#include "presentation/cameras/DrivingCameraShake.h"
#include "presentation/cameras/FollowCam.h"
#include "presentation/cameras/MotionBlur.h"
#include "presentation/cameras/OrbitCam.h"
#include "presentation/cameras/RaceIntroCamera.h"
#include "presentation/cameras/WaitingForOpponentsCamera.h"
#include "profile/VehicleRuntimeValues.h"
#include "race/car/CarController.h"
#include "race/events/PlayerSpawnedEventChannel.h"

namespace Pellucor::Quarnvane::Content {

// Parses into a local description and moves it to `out` only at the end, so a failed read leaves
// the caller's values as they were. `error` is written only on failure and starts with the path.
bool LoadCameraRig(const std::string& path, CameraRigDescription& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    CameraRigDescription fresh;
    Engine::JsonReadResult read = Engine::Json::FromString(text.str(), fresh);
    if (!read) {
        error = path + ": " + read.error;
        return false;
    }
    out = std::move(fresh);
    return true;
}

namespace {

// The player's speed variable, which the motion blur reads, follows the local player's car: every
// car keeps its speed in its own runtime values.
class PlayerSpeedMirror : public Engine::Behaviour {
public:
    void Awake() override {
        // Without a channel nothing is subscribed, car_ stays null and LateUpdate writes nothing.
        if (auto* channel = DVAssets::PlayerSpawnedChannel())
            subscriptions_ += channel->OnEventRaised.Subscribe(this, &PlayerSpeedMirror::OnSpawned);
    }
    void OnDestroy() override { subscriptions_.Clear(); }
    // Copies the current speed on each late update. While the car, its runtime values or either
    // speed variable is missing, nothing is written and the target keeps its last value.
    void LateUpdate() override {
        FloatVariable* target = DVAssets::PlayerSpeed();
        VehicleRuntimeValues* values = car_ ? car_->RuntimeValues() : nullptr;
        if (target && values && values->Speed) target->SetValue(values->Speed->value);
    }

private:
    // Spawns of other cars must not replace car_. A later spawn of the local player does, which
    // moves the mirror on to the new car.
    void OnSpawned(Game::CarController* car) {
        if (car && car->profile.isLocalPlayer) car_ = car;
    }
    Engine::Ref<Game::CarController> car_;
    SubscriptionList subscriptions_;
};

// A template so that OrbitCam and PodiumCam can share it: a type with these five members fits.
template <class T>
void SetOrbit(T& cam, const CameraRigDescription::Orbit& o) {
    cam.LookAtOffset = o.lookAtOffset;
    cam.Radius = o.radius;
    cam.Height = o.height;
    cam.OrbitSpeed = o.orbitSpeed;
    cam.FieldOfView = o.fieldOfView;
}

}  // namespace

// Each call adds another rig, listener, manager and speed mirror to `managers`; only the blur
// feature is guarded against being added twice.
CameraManager* BuildCameraRig(Engine::GameObject& managers, const CameraRigDescription& rig) {
    // Built inactive: the rig cameras are set up before they wake, and start disabled.
    Engine::GameObject* rigObject = Engine::GameObject::CreateInactive("MainCameraRig", managers.transform());
    Engine::GameObject* cameraObject = Engine::GameObject::Create("MainCamera", rigObject->transform());
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->nearClipPlane = rig.nearClip;
    camera->farClipPlane = rig.farClip;
    camera->clearFlags = Engine::CameraClearFlags::Skybox;
    // The menu's currency icons fly on the UI layer in screen pixels; their own camera draws them.
    if (const int ui = Engine::Layers::NameToLayer("UI"); ui >= 0)
        camera->cullingMask = Engine::LayerMask(~(1u << ui));
    // The shaker sits on the camera's own object, while DrivingCameraShake sits on the rig object
    // and reaches it through the pointer set below.
    auto* shaker = cameraObject->AddComponent<Engine::CameraShaker>();

    auto* orbit = rigObject->AddComponent<OrbitCam>();
    SetOrbit(*orbit, rig.orbit);
    auto* shake = rigObject->AddComponent<Cameras::DrivingCameraShake>();
    shake->origin = rigObject->transform();
    shake->cameraShaker = shaker;
    shake->maxMagnitude = rig.shake.maxMagnitude;
    shake->maxRoughness = rig.shake.maxRoughness;
    shake->lerpMagnitude = rig.shake.lerpMagnitude;
    // Both curves run in a straight line from standstill to fullSpeed. With fullSpeed 40, a speed
    // of 20 gives 0.5 for magnitude and 0.6 for roughness, which starts at 0.2 instead of 0.
    shake->speedToMagnitude = Engine::AnimationCurve::Linear(0, 0, rig.shake.fullSpeed, 1);
    shake->speedToRoughness = Engine::AnimationCurve::Linear(0, 0.2f, rig.shake.fullSpeed, 1);
    auto* follow = rigObject->AddComponent<FollowCam>();
    follow->drivingCameraShake = shake;
    auto* podium = rigObject->AddComponent<PodiumCam>();
    SetOrbit(*podium, rig.podium);
    auto* waiting = rigObject->AddComponent<Cameras::WaitingForOpponentsCamera>();
    waiting->lookingForOpponentAngle = rig.waiting.lookingForOpponentAngle;
    waiting->fadeInAngle = rig.waiting.fadeInAngle;
    waiting->delayBetweenFirstAndSecondPan = rig.waiting.delayBetweenFirstAndSecondPan;
    waiting->panToFollowCamDuration = rig.waiting.panToFollowCamDuration;
    auto* garage = rigObject->AddComponent<GarageCam>();
    garage->defaultAngle = rig.garage.defaultAngle;
    garage->overrideAngles = rig.garage.overrideAngles;
    auto* intro = rigObject->AddComponent<RaceIntroCamera>();
    intro->lerpBetweenAngles = rig.introLerpBetweenAngles;
    // Has to come before SetActive, or the six cameras would wake enabled. The driving shake is
    // not in the list and stays enabled.
    for (Engine::Behaviour* b :
         {static_cast<Engine::Behaviour*>(orbit), static_cast<Engine::Behaviour*>(follow),
          static_cast<Engine::Behaviour*>(podium), static_cast<Engine::Behaviour*>(waiting),
          static_cast<Engine::Behaviour*>(garage), static_cast<Engine::Behaviour*>(intro)})
        b->SetEnabled(false);
    rigObject->SetActive(true);

    Engine::GameObject* listener = Engine::GameObject::Create("AudioListener", managers.transform());
    listener->AddComponent<Engine::AudioListener>();

    // One bit per layer: layers 3 and 8 give 8 | 256 = 264. Names with no layer are skipped, since
    // a negative shift is undefined.
    std::uint32_t hidden = 0;
    for (const std::string& n : rig.layersToHideWhileLoading)
        if (int layer = Engine::Layers::NameToLayer(n); layer >= 0) hidden |= 1u << layer;
    auto* manager = managers.AddComponent<CameraManager>(rigObject, listener, Engine::LayerMask(hidden));

    Engine::RenderPipelineAsset& pipeline = Engine::RenderSystem::Get().pipeline();
    // The pipeline belongs to the render system and not to this rig, so a feature that is already
    // there keeps its settings and the blur values of this `rig` are not applied.
    if (!pipeline.GetFeature<Rendering::CustomMotionBlurFeature>()) {
        auto* blur = pipeline.AddFeature<Rendering::CustomMotionBlurFeature>();
        blur->settings.material = Rendering::CustomMotionBlurFeature::DefaultMaterial();
        blur->settings.minSpeed = rig.blur.minSpeed;
        blur->settings.maxSpeed = rig.blur.maxSpeed;
        blur->settings.blurDist = rig.blur.blurDist;
        blur->settings.useCameraMotion = rig.blur.useCameraMotion;
        blur->settings.TargetSpeed = DVAssets::PlayerSpeed();
    }
    // Lives on the managers object, outside the rig, so switching the rig object off does not stop
    // it.
    managers.AddComponent<PlayerSpeedMirror>();
    return manager;
}

}  // namespace Pellucor::Quarnvane::Content
