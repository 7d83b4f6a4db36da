/*
 * Plays one-shot sounds on reusable audio sources, flat or placed in the world. Every Play takes a
 * source from GetAvalibleAudioSource, overwrites its settings and starts it. Init must come first,
 * because creating a source dereferences the stored owner.
 */
#include "ui/framework/sound/AudioSourcePool.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "ui/framework/sound/MenuSoundList.h"

namespace Pellucor::Quarnvane {

namespace {

// Null entries are skipped, and a null result tells the caller that nothing is idle.
Engine::AudioSource* FirstIdle(const std::vector<Engine::AudioSource*>& pool) {
    for (Engine::AudioSource* source : pool)
        if (source && !source->isPlaying()) return source;
    return nullptr;
}

void Start(Engine::AudioSource* source, float delay) {
    if (delay > 0.0f)
        source->PlayDelayed(delay);
    else
        source->Play();
}

}  // namespace

// Preallocated sources are added to whatever the pool holds, so a second Init enlarges it and
// leaves the earlier sources in place.
void AudioSourcePool::Init(Engine::GameObject* ownerObject, int preallocationCount) {
    owner_ = ownerObject;
    for (int i = 0; i < preallocationCount; ++i) NewAudioSource();
}

Engine::AudioSource* AudioSourcePool::NewAudioSource() {
    auto* source = owner_->AddComponent<Engine::AudioSource>();
    // Keeps the new source silent until a Play call starts it.
    source->playOnAwake = false;
    pool_.push_back(source);
    return source;
}

Engine::AudioSource* AudioSourcePool::GetAvalibleAudioSource() {
    Engine::AudioSource* idle = FirstIdle(pool_);
    return idle ? idle : NewAudioSource();
}

Engine::AudioSource* AudioSourcePool::Play(Engine::AudioClipPtr clip, float volume, float pitch,
                                           float delay) {
    Engine::AudioSource* source = GetAvalibleAudioSource();
    // A reused source still carries its last sound's settings, so clip, volume and pitch are all
    // set before it starts.
    source->clip = std::move(clip);
    source->SetVolume(volume);
    source->SetPitch(pitch);
    Start(source, delay);
    return source;
}

Engine::AudioSource* AudioSourcePool::Play(UI::MenuSound& menuSound, float masterVolume, float delay) {
    // Fetching the clip also advances the sound's shuffle state, so call this once per audible
    // play. A drawn volume of 0.8 with a master volume of 0.5 plays at 0.4.
    return Play(menuSound.clip(), menuSound.volume() * masterVolume, menuSound.pitch(), delay);
}

Engine::AudioSource* AudioSourcePool::PlayIncremental(UI::MenuSound& menuSound, float t, float masterVolume,
                                                      float delay) {
    // Only volume and pitch follow t; the clip still comes from the shuffle method.
    return Play(menuSound.clip(), menuSound.Volume(t) * masterVolume, menuSound.Pitch(t), delay);
}

void AudioSourcePool3D::Init(Engine::GameObject* ownerObject, int preallocationCount) {
    owner_ = ownerObject;
    for (int i = 0; i < preallocationCount; ++i) NewAudioSource();
}

Engine::AudioSource* AudioSourcePool3D::NewAudioSource() {
    // Each source needs its own object because Play moves the source's transform; on a shared one,
    // a new sound would drag along those still playing.
    Engine::GameObject* object = Engine::GameObject::Create("soundObject", owner_->transform());
    auto* source = object->AddComponent<Engine::AudioSource>();
    source->playOnAwake = false;
    pool_.push_back(source);
    return source;
}

Engine::AudioSource* AudioSourcePool3D::GetAvalibleAudioSource() {
    Engine::AudioSource* idle = FirstIdle(pool_);
    return idle ? idle : NewAudioSource();
}

Engine::AudioSource* AudioSourcePool3D::Play(Engine::AudioClipPtr clip, Engine::Vector3 position, float range,
                                             float volume, float pitch, float delay) {
    Engine::AudioSource* source = GetAvalibleAudioSource();
    source->clip = std::move(clip);
    source->SetVolume(volume);
    source->SetPitch(pitch);
    source->SetMaxDistance(range);
    source->transform()->SetPosition(position);
    source->SetSpatialBlend(1.0f);
    Start(source, delay);
    return source;
}

}  // namespace Pellucor::Quarnvane
