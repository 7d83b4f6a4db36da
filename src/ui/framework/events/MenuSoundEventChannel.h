#pragma once
// Channel: play a menu sound after a delay, or one step of an incremental sound.
#include "core/events/EventChannel.h"
#include "ui/framework/MenuSoundID.h"

namespace Pellucor::Quarnvane {

class MenuSoundEventChannel : public EventChannel<MenuSoundEventChannel, UI::MenuSoundID, float> {
public:
    // (soundID, t, delay)
    MulticastCallback<UI::MenuSoundID, float, float> OnPlayIncrementalEventRaised;

    void RaiseEvent(UI::MenuSoundID soundID, float delay = 0.0f) { OnEventRaised.Invoke(soundID, delay); }
    void RaisePlayIncrementalEvent(UI::MenuSoundID soundID, float t, float delay = 0.0f) {
        OnPlayIncrementalEventRaised.Invoke(soundID, t, delay);
    }
};

}  // namespace Pellucor::Quarnvane
