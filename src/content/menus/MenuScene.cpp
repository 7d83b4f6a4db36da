#include "content/menus/MenuScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/menus/MenuCardGlow.h"
#include "content/menus/MenuCurrency.h"
#include "content/menus/MenuLook.h"
#include "content/menus/MenuPopups.h"
#include "core/events/VoidEventChannel.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/localization/LocalizedCaption.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hub/DV.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI.h"
#include "localization/LocalizationIds.h"
#include "presentation/cameras/MenuCameraController.h"
#include "presentation/effects/SceneEffects.h"
#include "presentation/sound/SoundClips.h"
#include "ui/framework/GarageDoor.h"
#include "ui/framework/MenuManager.h"
#include "ui/framework/MenuVisibility.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/buttons/ResponsiveButton.h"
#include "ui/framework/events/GarageScreenChangedEvent.h"
#include "ui/framework/layout/SafeArea.h"
#include "ui/framework/layout/UIDragController.h"
#include "ui/framework/sound/MenuSoundManager.h"
#include "ui/race/MatchmakingScreen.h"

namespace Pellucor::Quarnvane::Content::Menus {

namespace {

using UI::MenuScreen;

UI::MenuVisibility* Screen(Engine::Transform* parent, const std::string& name, MenuScreen screen) {
    Engine::RectTransform* rect = Fill(name, parent);
    rect->gameObject()->AddComponent<Engine::CanvasGroup>();
    auto* visibility = rect->gameObject()->AddComponent<UI::MenuVisibility>();
    visibility->menuScreen = screen;
    return visibility;
}

using Ids = Localization::LocalizationIds;

// A title over a framed content area, the frame of every main-menu screen; the title is the game's
// name (keyId 0) or a string-table entry.
Engine::RectTransform* Frame(UI::MenuVisibility* screen, std::int64_t title, Engine::Color band) {
    auto* rect = screen->transform();
    Solid(Rect("Band", rect, {0, 0.80f}, {1, 0.88f}), band);
    Engine::RectTransform* titleRect = Rect("Title", rect, {0, 0.80f}, {1, 0.88f});
    if (title)
        Caption(titleRect, title, 72);
    else
        Label(titleRect, "Quarnvane", 72);
    Engine::RectTransform* body = Rect("Body", rect, {0.05f, 0.16f}, {0.95f, 0.78f});
    Solid(body, Palette::panel, true);
    return body;
}

// A row of cards, each a round icon over a name; upgrade cards can glow (their glow controls are
// returned). The icon is a square, so it stays round on every screen shape.
std::vector<::UpgradeCardGlowEffectControl*> Cards(Engine::RectTransform* body,
                                                   const std::vector<std::int64_t>& names,
                                                   Engine::Color color, bool glow = false) {
    std::vector<::UpgradeCardGlowEffectControl*> glows;
    const float n = static_cast<float>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const float x0 = 0.04f + 0.92f * static_cast<float>(i) / n;
        const float x1 = 0.04f + 0.92f * static_cast<float>(i + 1) / n - 0.02f;
        Engine::RectTransform* card = Rect("Card" + std::to_string(i), body, {x0, 0.40f}, {x1, 0.92f});
        Engine::Image* face = Solid(card, Palette::background, true);
        if (glow) glows.push_back(AddCardGlow(*face));
        auto* dot = Solid(Square("Icon", card, {0.5f, 0.66f}, 170), color);
        dot->sprite = DotSprite();
        Caption(Rect("Name", card, {0.06f, 0.05f}, {0.94f, 0.32f}), names[i], 36, Palette::dim);
    }
    return glows;
}

// A screen behind the garage door opens the door when it shows (also the doorless ones: an open
// door then replays its opening without a sound).
void OpensTheDoor(UI::MenuVisibility* screen) {
    screen->OnShow += [] {
        if (auto* channel = DVAssets::OpenGarageDoorChannel()) channel->RaiseEvent();
    };
}

// The top bar's buttons in order, with the screen each one goes to through the garage door.
struct NavButton {
    const char* name;
    std::int64_t label;
    MenuScreen screen;
};
const NavButton kNavButtons[] = {{"NavGarage", Ids::BottomMenu::GARAGE, MenuScreen::Garage},
                                 {"NavRace", Ids::MainMenu::RACE_BUTTON, MenuScreen::MainMenu},
                                 {"NavStore", Ids::BottomMenu::STORE, MenuScreen::Store}};

// The screens built so far are placeholders: they show no button that has nothing behind it yet
// (the main menu's race button needs the stage select, the store's offers and the garage's
// upgrades their own screens).
TopBarAmounts BuildScreens(MenuScene& scene, Engine::Transform* safe) {
    UI::MenuVisibility* topBar = Screen(safe, "TopBar", MenuScreen::InAllMainMenuScreens);
    Solid(Rect("Bar", topBar->transform(), {0, 0.92f}, {1, 1}), Palette::panelEdge);
    const TopBarAmounts amounts = BuildTopBarAmounts(topBar->transform());
    scene.walletAmounts = amounts.display;
    for (int i = 0; i < 3; ++i) {
        const float x = 0.04f + 0.32f * static_cast<float>(i);
        scene.navButtons[kNavButtons[i].screen] =
            Button(kNavButtons[i].name, topBar->transform(), {x, 0.02f}, {x + 0.28f, 0.12f},
                   kNavButtons[i].label, i == 1 ? Palette::accent : Palette::secondary);
    }

    UI::MenuVisibility* mainMenu = Screen(safe, "MainMenu", MenuScreen::MainMenu);
    Engine::RectTransform* body = Frame(mainMenu, 0, Palette::accent);
    Cards(body, {Ids::Zones::NEW_ZEALAND, Ids::Zones::JAPAN, Ids::Zones::SPAIN}, Palette::secondary);
    // Adverts tick from the first time the main menu shows in this run of the game.
    mainMenu->OnShow += [] { DV::hasEnteredMainMenuThisSession = true; };
    OpensTheDoor(mainMenu);

    UI::MenuVisibility* store = Screen(safe, "Store", MenuScreen::Store);
    body = Frame(store, Ids::BottomMenu::STORE, Palette::secondary);
    Cards(body, {Ids::Currencies::GOLD, Ids::Currencies::GEMS, Ids::StoreMenu::PACKS}, Palette::accent);
    OpensTheDoor(store);

    UI::MenuVisibility* garage = Screen(safe, "Garage", MenuScreen::Garage);
    body = Frame(garage, Ids::BottomMenu::GARAGE, Palette::panelEdge);
    const auto glows = Cards(
        body, {Ids::GarageMenu::CATEGORY_ENGINE, Ids::GarageMenu::CATEGORY_WHEELS, Ids::FuelName::BASICFUEL},
        Palette::accent, true);
    OpensTheDoor(garage);
    // Until the garage's own screen is built, this one stands in for its lineup overview: entering
    // the garage shows its normal section (so the garage car flashes a kit equipped meanwhile), and
    // the upgrade cards glow while it shows.
    garage->OnShow += [glows] {
        if (auto* channel = DVAssets::GarageScreenChangedEvent())
            channel->RaiseEvent(UI::GarageMenu::GarageSection::Normal);
        for (auto* glow : glows) glow->RunGlowAnimation();
    };
    garage->OnHide += [glows] {
        for (auto* glow : glows) glow->StopGlowAnimation();
    };

    // Over the race while it waits for opponents: a band with "Opponents joining" that fades out.
    UI::MenuVisibility* matchmaking = Screen(safe, "Matchmaking", MenuScreen::Matchmaking);
    Solid(Rect("Band", matchmaking->transform(), {0, 0.70f}, {1, 0.78f}), Palette::panel, true);
    Engine::RectTransform* subText = Rect("SubText", matchmaking->transform(), {0, 0.70f}, {1, 0.78f});
    auto* caption = subText->gameObject()->AddComponent<Engine::LocalizedCaption>();
    caption->target = Label(subText, "", 56);
    caption->SetEntry(Localization::LocalizationIds::HUD::OPPONENTS_JOINING);
    auto* finder = matchmaking->gameObject()->AddComponent<UI::Race::MatchmakingScreen>();
    finder->canvasGroup = matchmaking->gameObject()->GetComponent<Engine::CanvasGroup>();
    finder->subTextRoot = subText->gameObject();
    matchmaking->OnShow += [finder] { finder->OnShow(); };

    // Over the finished race: its title and the way back to the garage (the results, rewards and
    // their claim come with the finish screen's own build).
    UI::MenuVisibility* finish = Screen(safe, "Finish", MenuScreen::Finish);
    Solid(Rect("Band", finish->transform(), {0, 0.80f}, {1, 0.88f}), Palette::panel, true);
    Caption(Rect("Title", finish->transform(), {0, 0.80f}, {1, 0.88f}), Ids::EndScreen::RACE_RESULTS, 72);
    Button("Continue", finish->transform(), {0.25f, 0.06f}, {0.75f, 0.14f}, Ids::GenericPopup::CONTINUEBTN,
           Palette::accent)
        ->onClick.AddListener([] {
            if (auto* channel = DVAssets::LoadGarageChannel()) channel->RaiseEvent();
        });

    scene.screens = {{MenuScreen::MainMenu, mainMenu},
                     {MenuScreen::Store, store},
                     {MenuScreen::Garage, garage},
                     {MenuScreen::Matchmaking, matchmaking},
                     {MenuScreen::Finish, finish}};
    return amounts;
}

// A roller door of slats with a handle; the markers give the open, store-open and closed heights.
UI::GarageDoor* BuildDoor(Engine::RectTransform* canvas) {
    Engine::RectTransform* holder = Fill("GarageDoorHolder", canvas);
    Engine::RectTransform* curtain = Fill("GarageDoor", holder);
    Solid(curtain, Palette::doorGroove);
    const int slats = 12;
    for (int i = 0; i < slats; ++i) {
        const float y0 = static_cast<float>(i) / slats;
        Solid(Rect("Slat" + std::to_string(i), curtain, {0, y0}, {1, y0 + 1.0f / slats}, {0, 6}, {0, -6}),
              Palette::doorSlat);
    }
    Solid(Rect("Handle", curtain, {0.4f, 0.02f}, {0.6f, 0.05f}), Palette::panelEdge, true);
    auto* door = holder->gameObject()->AddComponent<UI::GarageDoor>();
    door->image = curtain;
    door->bottomPoint = Rect("Bottom", canvas, {0.5f, 0.5f}, {0.5f, 0.5f});
    door->topPoint = Rect("Top", canvas, {0.5f, 1.5f}, {0.5f, 1.5f});
    door->storeTopPoint =
        Rect("StoreTop", canvas, {0.5f, 1.42f}, {0.5f, 1.42f});  // a lip shows over the store
    door->garageDoorClosingAnimationCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    door->garageDoorOpeningAnimationCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    return door;
}

// The menu scene's own camera. It is an overlay from the start, so it draws only once the camera
// manager has stacked it on the main camera (never as a base camera that would clear the view).
// Our screen-space canvases are drawn over every camera at the end of the frame, so it draws no
// layer itself; its controller keeps scene fog out of its rendering.
Engine::Camera* BuildMenuCamera() {
    Engine::GameObject* holder = Engine::GameObject::Create("MenuCamera");
    auto* camera = holder->AddComponent<Engine::Camera>();
    camera->renderType = Engine::CameraRenderType::Overlay;
    camera->clearFlags = Engine::CameraClearFlags::Depth;
    camera->cullingMask = Engine::LayerMask::None();
    holder->AddComponent<MenuCameraController>();  // announces the camera to the camera manager
    return camera;
}

}  // namespace

MenuScene BuildMenuScene() {
    MenuScene scene;
    scene.menuCamera = BuildMenuCamera();
    Engine::RectTransform* canvas = Engine::RectTransform::Create("MenuCanvas");
    scene.root = canvas->gameObject();
    scene.root->SetActive(false);
    scene.root->AddComponent<Engine::Canvas>();
    scene.scaler = scene.root->AddComponent<UI::SafeAreaCanvasScaler>();
    scene.scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scene.scaler->screenMatchMode = Engine::CanvasScaler::ScreenMatchMode::Expand;
    scene.scaler->referenceResolution = kReferenceResolution;
    // The backdrop belongs to the menu screens only: a race shows through the canvas.
    UI::MenuVisibility* backdrop = Screen(canvas, "Background", MenuScreen::InAllMainMenuScreens);
    Solid(static_cast<Engine::RectTransform*>(backdrop->transform()), Palette::background);
    // Drags on the backdrop turn the garage car's turntable; a flick lets it coast.
    backdrop->gameObject()->AddComponent<UI::UIDragController>()->keepVelocityOnRelease = true;

    Engine::RectTransform* safe = Fill("SafeArea", canvas);
    safe->gameObject()->AddComponent<UI::SafeArea>()->screenCanvasScaler = scene.scaler;
    const TopBarAmounts amounts = BuildScreens(scene, safe);

    auto* popupRoot = Fill("Popups", canvas);
    scene.popupManager = popupRoot->gameObject()->AddComponent<UI::Popups::PopupManager>();
    for (const char* layer : {"Lowest", "BeforeTopMenu", "AboveAll"})
        scene.popupManager->layers.push_back(Fill(layer, safe));
    AddPopupTemplates(*scene.popupManager);

    scene.garageDoor = BuildDoor(canvas);
    // The top bar navigates through the door, which decides whether the change needs the curtain.
    for (auto& [screen, button] : scene.navButtons)
        button->onClick.AddListener([door = scene.garageDoor, target = screen] { door->GoToMenu(target); });
    // Rewards fly over everything, the door included, into the top bar.
    scene.currencyParticles = BuildCurrencyParticles(canvas, amounts);
    scene.soundManager = scene.root->AddComponent<UI::MenuSoundManager>();
    scene.soundManager->menuSoundList = BuildMenuSoundList();
    scene.menuManager = scene.root->AddComponent<UI::MenuManager>();
    scene.root->SetActive(true);
    // As the boot does once: the door opens from where it hangs toward the top.
    scene.garageDoor->OpenDoor();
    return scene;
}

std::shared_ptr<UI::MenuSoundList> BuildMenuSoundList() {
    using UI::MenuSoundID;
    using UI::SoundShuffleMethod;
    struct Entry {
        MenuSoundID id;
        SoundShuffleMethod method;
        int variants;
    };
    // The clips are data/sounds/menu/<ID>_<n>.ogg; clicks vary their pitch a little.
    const Entry entries[] = {
        {MenuSoundID::TAP_CLICK, SoundShuffleMethod::RANDOM_NO_REPEAT, 3},
        {MenuSoundID::TAP_DENIED, SoundShuffleMethod::BY_ORDER, 1},
        {MenuSoundID::COIN_BLIP, SoundShuffleMethod::RANDOM, 2},
        {MenuSoundID::SOFT_CLICK, SoundShuffleMethod::RANDOM_NO_REPEAT, 3},
        {MenuSoundID::CONFIRM, SoundShuffleMethod::BY_ORDER, 1},
        {MenuSoundID::GARAGE_DOOR_CLOSING, SoundShuffleMethod::BY_ORDER, 1},
        {MenuSoundID::GARAGE_DOOR_OPENING, SoundShuffleMethod::BY_ORDER, 1},
        {MenuSoundID::BUY, SoundShuffleMethod::BY_ORDER, 1},
        {MenuSoundID::CHANGE_SCREEN, SoundShuffleMethod::BY_ORDER, 1},
        {MenuSoundID::CANCEL, SoundShuffleMethod::BY_ORDER, 1},
        {MenuSoundID::BACK, SoundShuffleMethod::BY_ORDER, 1},
        {MenuSoundID::OPEN_POPUP, SoundShuffleMethod::BY_ORDER, 1},
        {MenuSoundID::XP_CHARGE, SoundShuffleMethod::BY_ORDER, 4},
    };
    auto list = std::make_shared<UI::MenuSoundList>();
    for (const Entry& e : entries) {
        UI::MenuSound sound;
        sound.name = Engine::EnumToString(e.id);
        sound.soundID = e.id;
        sound.shuffleMethod = e.method;
        sound.volumeRange = {0.8f, 1.0f};
        sound.pitchRange =
            e.variants > 1 ? UI::MenuSound::RandomRange{0.95f, 1.05f} : UI::MenuSound::RandomRange{1, 1};
        for (int v = 0; v < e.variants; ++v)
            if (auto clip = SoundClips::Get("menu/" + sound.name + "_" + std::to_string(v) + ".ogg"))
                sound.audioClip.push_back(std::move(clip));
        list->menuSounds.push_back(std::move(sound));
    }
    return list;
}

}  // namespace Pellucor::Quarnvane::Content::Menus
