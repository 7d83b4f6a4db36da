/*
 * Turns clicks, toggle changes and show or hide events into requests on the menu-sound channel.
 * Everything passes through PlayDelayedSound, so these components own no audio source. The click
 * components find their control in Awake and detach from it in OnDestroy.
 */
#include "ui/framework/sound/MenuSoundComponents.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "hub/assets/Events/UI.h"
#include "ui/framework/buttons/ResponsiveButton.h"
#include "ui/framework/events/MenuSoundEventChannel.h"

namespace Pellucor::Quarnvane::UI {

void MenuSoundPlayer::PlayDelayedSound(MenuSoundID soundId, float delay) {
    // Without a channel the request is dropped silently.
    if (auto* channel = DVAssets::MenuSoundEventChannel()) channel->RaiseEvent(soundId, delay);
}

void ButtonClickSound::OnClick() {
    MenuSoundPlayer::PlaySound(sound);
}

void ButtonClickSound::Awake() {
    responsiveButton_ = gameObject()->GetComponent<Common::ResponsiveButton>();
    if (responsiveButton_) {
        listener_ = responsiveButton_->onClick.AddListener([this] { OnClick(); });
        // Stops here so that an object with both kinds of button sounds once per press.
        return;
    }
    button_ = gameObject()->GetComponent<Engine::Button>();
    if (button_) listener_ = button_->onClick.AddListener([this] { OnClick(); });
}

// The listeners capture this, so they must be gone before the component is. At most one pointer is
// set, and listener_ belongs to that one.
void ButtonClickSound::OnDestroy() {
    if (responsiveButton_) responsiveButton_->onClick.RemoveListener(listener_);
    if (button_) button_->onClick.RemoveListener(listener_);
}

// The new value is ignored: switching on and off sound the same.
void CheckboxClickSound::OnClick(bool) {
    MenuSoundPlayer::PlaySound(sound);
}

void CheckboxClickSound::Awake() {
    toggle_ = gameObject()->GetComponent<Engine::Toggle>();
    if (toggle_) listener_ = toggle_->onValueChanged.AddListener([this](bool value) { OnClick(value); });
}

void CheckboxClickSound::OnDestroy() {
    if (toggle_) toggle_->onValueChanged.RemoveListener(listener_);
}

void MenuSoundPlayer::OnEnable() {
    if (playOnShow) PlayDelayedSound(playOnShowClip, playOnShowDelaySeconds);
}

void MenuSoundPlayer::OnDisable() {
    if (playOnHide) PlayDelayedSound(playOnHideClip, playOnHideDelaySeconds);
}

}  // namespace Pellucor::Quarnvane::UI
