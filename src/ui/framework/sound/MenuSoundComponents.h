#pragma once
// Designer components that raise the menu-sound channel: a click sound on a button, a sound on
// every change of a toggle, and sounds when an object is shown or hidden.
#include <cstdint>

#include "engine/core/Component.h"
#include "ui/framework/MenuSoundID.h"

namespace Engine {
class Button;
class Toggle;
}  // namespace Engine

namespace Pellucor::Quarnvane::UI {
namespace Common {
class ResponsiveButton;
}

class ButtonClickSound : public Engine::Behaviour {
public:
    MenuSoundID sound = MenuSoundID::TAP_CLICK;
    void OnClick();
    // Listens to the responsive button on its object, or else to its engine button.
    void Awake() override;
    void OnDestroy() override;

private:
    Common::ResponsiveButton* responsiveButton_ = nullptr;
    Engine::Button* button_ = nullptr;
    std::uint64_t listener_ = 0;
};

class CheckboxClickSound : public Engine::Behaviour {
public:
    MenuSoundID sound = MenuSoundID::TAP_CLICK;
    void OnClick(bool value);
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Toggle* toggle_ = nullptr;
    std::uint64_t listener_ = 0;
};

class MenuSoundPlayer : public Engine::Behaviour {
public:
    bool playOnShow = false;
    float playOnShowDelaySeconds = 0.0f;
    MenuSoundID playOnShowClip = MenuSoundID::TAP_CLICK;
    bool playOnHide = false;
    float playOnHideDelaySeconds = 0.0f;
    MenuSoundID playOnHideClip = MenuSoundID::TAP_CLICK;

    static void PlaySound(MenuSoundID soundId) { PlayDelayedSound(soundId, 0.0f); }
    static void PlayDelayedSound(MenuSoundID soundId, float delay);
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Pellucor::Quarnvane::UI
