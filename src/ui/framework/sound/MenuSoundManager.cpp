/*
 * Connects the menu-sound channel to a pool of audio sources. Awake builds the pool, and the
 * subscriptions last from OnEnable to OnDisable, so sounds raised while disabled are missed, not
 * queued. Both handlers find the sound, ask for the volume scale and only then touch the pool.
 */
#include "ui/framework/sound/MenuSoundManager.h"

#include "core/logging/Log.h"
#include "engine/core/GameObject.h"
#include "hub/assets/Events/UI.h"
#include "ui/framework/events/MenuSoundEventChannel.h"

namespace Pellucor::Quarnvane::UI {

void MenuSoundManager::Awake() {
    pool_.Init(Engine::GameObject::Create("AudioSourceContainer", transform()), preparedSources);
}

void MenuSoundManager::OnEnable() {
    // If there is no channel at this moment, nothing is subscribed until the next enable.
    if (auto* channel = DVAssets::MenuSoundEventChannel()) {
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &MenuSoundManager::PlayMenuSound);
        subscriptions_ += channel->OnPlayIncrementalEventRaised.Subscribe(
            this, &MenuSoundManager::PlayIncrementalMenuSound);
    }
}

void MenuSoundManager::OnDisable() {
    subscriptions_.Clear();
}

// Returns a pointer to the list's own entry, so the shuffle state advanced by a play is kept for
// the next one.
MenuSound* MenuSoundManager::Find(MenuSoundID soundID) {
    MenuSound* sound = menuSoundList ? menuSoundList->GetSound(soundID) : nullptr;
    // One warning per id, so a missing entry raised every frame does not flood the log.
    if (!sound && warned_.insert(soundID).second)
        Log::Warning("failed to find sound for ID:{0}", Engine::EnumToString(soundID));
    return sound;
}

void MenuSoundManager::PlayMenuSound(MenuSoundID soundID, float delay) {
    // Looked up before the volume check, so an unknown id is reported even while nothing can play.
    MenuSound* sound = Find(soundID);
    float scale = 0.0f;
    // volumeScale fills scale and returns whether it is valid. A sound dropped here has not used
    // up a clip.
    if (!sound || !volumeScale || !volumeScale(scale)) return;
    pool_.Play(*sound, scale, delay);
}

void MenuSoundManager::PlayIncrementalMenuSound(MenuSoundID soundID, float t, float delay) {
    MenuSound* sound = Find(soundID);
    float scale = 0.0f;
    if (!sound || !volumeScale || !volumeScale(scale)) return;
    pool_.PlayIncremental(*sound, t, scale, delay);
}

}  // namespace Pellucor::Quarnvane::UI
