#include "content/GameContent.h"

#include "composition/boot/Bootstrap.h"
#include "composition/links/Links.h"
#include "composition/registry/EventAssetTypes.h"
#include "composition/registry/RegistryAssetTypes.h"
#include "content/cameras/CameraRig.h"
#include "content/cars/CarTemplates.h"
#include "content/effects/EffectTemplates.h"
#include "content/menus/MenuConsent.h"
#include "content/menus/MenuLook.h"
#include "content/menus/MenuScene.h"
#include "content/sound/GameSounds.h"
#include "content/tracks/TrackScenes.h"
#include "core/capture/CaptureAssetTypes.h"
#include "core/logging/LifetimeEventCrashReportLogger.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Debug.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hub/AssetRegistry.h"
#include "hub/DV.h"
#include "hub/assets/Variables.h"
#include "online/RemoteEconomyManager.h"
#include "profile/definitions/CarDefinition.h"
#include "race/RaceLayers.h"
#include "race/flow/PlayerSpawner.h"
#include "race/flow/RaceManager.h"
#include "race/loading/TrackManager.h"
#include "race/pictures/RaceLineAssetTypes.h"
#include "ui/framework/UIFadeIn.h"
#include "ui/race/tutorial/TutorialManager.h"
#include "vendors/Analytics.h"

namespace Pellucor::Quarnvane::Content {

void RegisterAssetTypes(Engine::AssetStore& store) {
    RegisterEventAssetTypes(store);
    RegisterRegistryAssetTypes(store);
    Pellucor::Utils::RegisterCaptureAssetTypes(store);
    RegisterRaceLineAssetTypes(store);
    RegisterSoundAssetTypes(store);
    Game::RaceLayers::SetUp();
}

namespace {

// The friction that strong bots borrow: the road's own asphalt.
Engine::PhysicMaterialPtr AsphaltMaterial() {
    static Engine::PhysicMaterialPtr asphalt = [] {
        auto material = std::make_shared<Engine::PhysicMaterial>("asphalt");
        material->dynamicFriction = 0.8f;
        return material;
    }();
    return asphalt;
}

Game::CarController* WithSound(Game::CarController* car) {
    if (car) AddCarSound(*car);
    return car;
}

Engine::RectTransform* Stretch(Engine::RectTransform* rt) {
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    return rt;
}

// The loading screen: a full-screen background, the loading circle and the loading text, laid out
// for the menus' portrait reference and scaled to the screen as they are.
void BuildLoadingScreen(Bootstrap& boot) {
    auto* canvasRect = Engine::RectTransform::Create("LoadingScreen");
    Engine::GameObject* canvasObject = canvasRect->gameObject();
    canvasObject->AddComponent<Engine::Canvas>()->sortingOrder = 100;
    auto* scaler = canvasObject->AddComponent<Engine::CanvasScaler>();
    scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = Engine::CanvasScaler::ScreenMatchMode::Expand;
    scaler->referenceResolution = Menus::kReferenceResolution;
    auto* background = Stretch(Engine::RectTransform::Create("Background", canvasRect))
                           ->gameObject()
                           ->AddComponent<Engine::Image>();
    background->color = Engine::Color::black();
    auto* circleRect = Engine::RectTransform::Create("LoadingCircle", canvasRect);
    circleRect->SetSizeDelta({192, 192});
    auto* circle = circleRect->gameObject()->AddComponent<Engine::Image>();
    circle->sprite = Menus::RingSprite();
    circle->type = Engine::Image::Type::Filled;
    circle->fillMethod = Engine::Image::FillMethod::Radial360;
    circle->SetFillAmount(0.0f);
    // The text spans the screen's width less a margin, centred; a long translation shrinks to fit.
    auto* labelRect = Engine::RectTransform::Create("LoadingDetails", canvasRect);
    labelRect->SetAnchors({0, 0.5f}, {1, 0.5f});
    labelRect->SetSizeDelta({-120, 120});
    labelRect->SetAnchoredPosition({0, -190});
    auto* label = labelRect->gameObject()->AddComponent<Engine::Text>();
    label->alignment = Engine::TextAnchor::MiddleCenter;
    label->fontSize = 64;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 32;
    label->resizeTextMaxSize = 64;
    auto* fade = canvasObject->AddComponent<UI::UIFadeIn>();
    fade->background = background;
    fade->images = {circle};
    fade->duration = 0.5f;
    boot.loadingCircleFill = circle;
    boot.loadingDetailsLabel = label;
    boot.fadeIn = fade;
}

// A race car with its particle effects; the player's also with the vibration.
Game::CarController* WithEffects(Game::CarController* car, bool haptics) {
    if (car) AddCarEffects(*car, haptics);
    return car;
}

}  // namespace

void RegisterScenes(Engine::SceneManager& scenes, const std::string& dataDir) {
    // The root's hooks into the lower layers, once, before anything of the game runs.
    InstallLinks();
    if (!RegisterCarTemplates(Engine::AssetStore::Current(), dataDir + "/cars"))
        Engine::Debug::LogError("The car templates in " + dataDir + "/cars could not be loaded");
    if (!LoadEffectTemplates(dataDir + "/effects/particles.json"))
        Engine::Debug::LogError("The particle effects in " + dataDir + "/effects could not be loaded");
    LoadGameSounds(Engine::AssetStore::Current(), dataDir);
    if (Engine::AssetLoadError error = LoadTrackPictures(Engine::AssetStore::Current(), dataDir))
        Engine::Debug::LogError("The track pictures could not be loaded: " + error.ToString());
    TrackSceneRegistration tracks = RegisterTrackScenes(scenes, dataDir);
    for (const std::string& error : tracks.errors) Engine::Debug::LogError(error);

    scenes.RegisterScene(kBootSceneName, [](Engine::Scene&) {
        Engine::GameObject* hub = Engine::GameObject::Create("DV");
        hub->AddComponent<DV>()->scriptableObjects =
            Engine::AssetStore::Current().Find<AssetRegistry>(DV::kRegistryAssetName);
        hub->AddComponent<LifetimeEventCrashReportLogger>();
        // Analytics answers the boot's init-analytics request, so it is there before the boot runs.
        Engine::GameObject::Create("Analytics")->AddComponent<Analytics::AnalyticsComponent>();
        auto* boot = Engine::GameObject::Create("Bootstrap")->AddComponent<Bootstrap>();
        BuildLoadingScreen(*boot);
    });
    // The process-wide managers and the menus join the boot scene during the boot; their
    // components come with the subsystems that own them.
    // The managers stay loaded while the menus run: the economy sheets are fetched from here.
    scenes.RegisterScene("Managers", [dataDir](Engine::Scene&) {
        Engine::GameObject* managers = Engine::GameObject::Create("Managers");
        managers->AddComponent<RemoteEconomyManager>();
        Game::TrackManager::AddTo(*managers);
        // The race runs from here: the race manager subscribes before any track scene's
        // components, and the spawner makes the cars from the car templates.
        auto* race = managers->AddComponent<RaceManager>();
        race->carCount = DVAssets::PlayerCount();
        race->tutorialManagerTemplate = [] {
            Engine::GameObject* tutorial = Engine::GameObject::Create("TutorialManager");
            tutorial->AddComponent<UI::Race::TutorialManager>();
            return tutorial;
        };
        auto* spawner = managers->AddComponent<PlayerSpawner>();
        spawner->LocalPlayerTemplate = [](const CarDefinition& model) {
            return WithSound(WithEffects(CreateCar(model.name, CarTemplateKind::LocalPlayer, nullptr,
                                                   AsphaltMaterial(), model.carVisualsModel),
                                         true));
        };
        spawner->RemotePlayerTemplate = [](const CarDefinition& model) {
            return WithSound(WithEffects(CreateCar(model.name, CarTemplateKind::RemotePlayer, nullptr,
                                                   AsphaltMaterial(), model.carVisualsModel),
                                         false));
        };
        // The main camera rig and the camera manager that switches its cameras.
        CameraRigDescription rig;
        std::string error;
        if (!LoadCameraRig(dataDir + "/cameras/CameraRig.json", rig, error))
            Engine::Debug::LogError("The camera rig could not be loaded: " + error);
        BuildCameraRig(*managers, rig);
        AddMusic(*managers);
    });
    // The menu canvas: the screens, the popup layers, the door and the menu sounds; the menus start
    // the consent routine.
    scenes.RegisterScene(
        "Menus", [](Engine::Scene&) { Menus::BuildMenuScene().root->AddComponent<Menus::MenuConsent>(); });
}

}  // namespace Pellucor::Quarnvane::Content
