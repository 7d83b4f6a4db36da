#include "content/GameContent.h"

#include "core/boot/Bootstrap.h"
#include "core/events/EventAssetTypes.h"
#include "core/hub/DV.h"
#include "core/logging/LifetimeEventCrashReportLogger.h"
#include "core/registry/AssetRegistry.h"
#include "core/registry/RegistryAssetTypes.h"
#include "core/ui/UiAssetTypes.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/RemoteEconomyManager.h"
#include "race/RaceLayers.h"
#include "ui/framework/UIFadeIn.h"

namespace Pellucor::Quarnvane::Content {

void RegisterAssetTypes(Engine::AssetStore& store) {
    RegisterEventAssetTypes(store);
    RegisterRegistryAssetTypes(store);
    Pellucor::Utils::RegisterUiAssetTypes(store);
    Game::RaceLayers::SetUp();
}

namespace {

Engine::RectTransform* Stretch(Engine::RectTransform* rt) {
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    return rt;
}

// The loading screen: a full-screen background, the loading circle and the loading text.
void BuildLoadingScreen(Bootstrap& boot) {
    auto* canvasRect = Engine::RectTransform::Create("LoadingScreen");
    Engine::GameObject* canvasObject = canvasRect->gameObject();
    canvasObject->AddComponent<Engine::Canvas>()->sortingOrder = 100;
    auto* background = Stretch(Engine::RectTransform::Create("Background", canvasRect))
                           ->gameObject()->AddComponent<Engine::Image>();
    background->color = Engine::Color::black();
    auto* circleRect = Engine::RectTransform::Create("LoadingCircle", canvasRect);
    circleRect->SetSizeDelta({96, 96});
    auto* circle = circleRect->gameObject()->AddComponent<Engine::Image>();
    circle->type = Engine::Image::Type::Filled;
    circle->fillMethod = Engine::Image::FillMethod::Radial360;
    circle->SetFillAmount(0.0f);
    auto* labelRect = Engine::RectTransform::Create("LoadingDetails", canvasRect);
    labelRect->SetSizeDelta({600, 40});
    labelRect->SetAnchoredPosition({0, -90});
    auto* label = labelRect->gameObject()->AddComponent<Engine::Text>();
    auto* fade = canvasObject->AddComponent<UI::UIFadeIn>();
    fade->background = background;
    fade->images = {circle};
    fade->duration = 0.5f;
    boot.loadingCircleFill = circle;
    boot.loadingDetailsLabel = label;
    boot.fadeIn = fade;
}

}  // namespace

void RegisterScenes(Engine::SceneManager& scenes) {
    scenes.RegisterScene(kBootSceneName, [](Engine::Scene&) {
        Engine::GameObject* hub = Engine::GameObject::Create("DV");
        hub->AddComponent<DV>()->scriptableObjects =
            Engine::AssetStore::Current().Find<AssetRegistry>(DV::kRegistryAssetName);
        hub->AddComponent<LifetimeEventCrashReportLogger>();
        auto* boot = Engine::GameObject::Create("Bootstrap")->AddComponent<Bootstrap>();
        BuildLoadingScreen(*boot);
    });
    // The process-wide managers and the menus join the boot scene during the boot; their
    // components come with the subsystems that own them.
    // The managers stay loaded while the menus run: the economy sheets are fetched from here.
    scenes.RegisterScene("Managers", [](Engine::Scene&) {
        Engine::GameObject::Create("Managers")->AddComponent<RemoteEconomyManager>();
    });
    scenes.RegisterScene("Menus", [](Engine::Scene&) { Engine::GameObject::Create("Menus"); });
}

}  // namespace Pellucor::Quarnvane::Content
