#pragma once
// Builds the menu scene: its camera, stacked over the main camera, and its canvas with the screen
// panels with the top bar (its wallet amounts and the buttons that go through the door), the three
// popup layers with the popup templates, the garage door, the currency icons flying over
// everything, and the menu sounds.
#include <map>
#include <memory>

#include "engine/math/Vector2.h"
#include "ui/framework/MenuScreen.h"

namespace Engine {
class Camera;
class GameObject;
class RectTransform;
}  // namespace Engine

class MenuCurrencyParticles;

namespace Pellucor::Quarnvane::UI {
namespace Common {
class ResponsiveButton;
}
class GarageDoor;
class MenuManager;
class MenuSoundList;
class MenuSoundManager;
class MenuVisibility;
class SafeAreaCanvasScaler;
class WalletAmountsDisplay;
namespace Popups {
class PopupManager;
}
}  // namespace Pellucor::Quarnvane::UI

namespace Pellucor::Quarnvane::Content::Menus {

struct MenuScene {
    Engine::GameObject* root = nullptr;  // the canvas
    Engine::Camera* menuCamera = nullptr;
    UI::SafeAreaCanvasScaler* scaler = nullptr;
    UI::MenuManager* menuManager = nullptr;
    UI::Popups::PopupManager* popupManager = nullptr;
    UI::GarageDoor* garageDoor = nullptr;
    UI::MenuSoundManager* soundManager = nullptr;
    UI::WalletAmountsDisplay* walletAmounts = nullptr;      // the top bar's gold and gem amounts
    ::MenuCurrencyParticles* currencyParticles = nullptr;   // the icons flying into them
    std::map<UI::MenuScreen, UI::MenuVisibility*> screens;  // the screens built so far
    // The top bar's buttons by the screen each goes to through the door.
    std::map<UI::MenuScreen, UI::Common::ResponsiveButton*> navButtons;
};

// The portrait reference the menus are laid out for; wider screens keep it whole (Expand).
inline constexpr Engine::Vector2 kReferenceResolution{1080, 1920};

// The menu camera and the whole canvas, active, with the door open over no screen.
MenuScene BuildMenuScene();
// Every menu sound id with its ranges and its clips (data/sounds/menu).
std::shared_ptr<UI::MenuSoundList> BuildMenuSoundList();

}  // namespace Pellucor::Quarnvane::Content::Menus
