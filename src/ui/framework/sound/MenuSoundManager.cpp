#include "ui/framework/sound/MenuSoundManager.h"

#include "core/hub/DV.h"
#include "core/logging/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "ui/framework/events/MenuSoundEventChannel.h"

namespace Pellucor::Quarnvane::UI {

void MenuSoundManager::Awake() {
    container_ = Engine::GameObject::Create("AudioSourceContainer", transform());
    for (int i = 0; i < preparedSources; ++i) AddSource();
}

void MenuSoundManager::OnEnable() {
    if (auto* channel = DV::MenuSoundEventChannel()) {
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &MenuSoundManager::PlayMenuSound);
        subscriptions_ += channel->OnPlayIncrementalEventRaised.Subscribe(
            this, &MenuSoundManager::PlayIncrementalMenuSound);
    }
}

void MenuSoundManager::OnDisable() {
    subscriptions_.Clear();
}

Engine::AudioSource* MenuSoundManager::TakeSource() {
    for (Engine::AudioSource* source : sources_)
        if (!source->isPlaying()) return source;
    return AddSource();
}

Engine::AudioSource* MenuSoundManager::AddSource() {
    auto* source = container_->AddComponent<Engine::AudioSource>();
    source->playOnAwake = false;
    sources_.push_back(source);
    return source;
}

MenuSound* MenuSoundManager::Find(MenuSoundID soundID) {
    MenuSound* sound = menuSoundList ? menuSoundList->GetSound(soundID) : nullptr;
    // One warning per id, so a missing entry raised every frame does not flood the log.
    if (!sound && warned_.insert(soundID).second)
        Log::Warning("failed to find sound for ID:{0}", Engine::EnumToString(soundID));
    return sound;
}

void MenuSoundManager::Play(Engine::AudioClipPtr clip, float volume, float pitch, float delay) {
    Engine::AudioSource* source = TakeSource();
    source->clip = std::move(clip);
    source->SetVolume(volume);
    source->SetPitch(pitch);
    if (delay > 0.0f)
        source->PlayDelayed(delay);
    else
        source->Play();
}

void MenuSoundManager::PlayMenuSound(MenuSoundID soundID, float delay) {
    MenuSound* sound = Find(soundID);
    float scale = 0.0f;
    if (!sound || !volumeScale || !volumeScale(scale)) return;
    Play(sound->clip(), sound->volume() * scale, sound->pitch(), delay);
}

void MenuSoundManager::PlayIncrementalMenuSound(MenuSoundID soundID, float t, float delay) {
    MenuSound* sound = Find(soundID);
    float scale = 0.0f;
    if (!sound || !volumeScale || !volumeScale(scale)) return;
    Play(sound->clip(), sound->Volume(t) * scale, sound->Pitch(t), delay);
}

}  // namespace Pellucor::Quarnvane::UI
