/*
 * Passes volume and pause through to the audio system; reads made without one give full volume and
 * not paused.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace Engine {

float AudioListener::volume() {
    AudioSystem* a = AudioSystem::Find();
    return a ? a->listenerVolume : 1.0f;
}

void AudioListener::SetVolume(float v) {
    // NaN is tested first, since std::clamp would let it through into listenerVolume.
    AudioSystem::Get().listenerVolume = std::isnan(v) ? 1.0f : std::clamp(v, 0.0f, 1.0f);
}

bool AudioListener::pause() {
    AudioSystem* a = AudioSystem::Find();
    return a && a->listenerPaused;
}

void AudioListener::SetPause(bool paused) {
    AudioSystem::Get().listenerPaused = paused;
}

void AudioListener::OnEnable() {
    AudioSystem::Get().Register(this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* a = AudioSystem::Find()) a->Unregister(this);
}

}  // namespace Engine
