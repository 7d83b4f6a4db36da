#pragma once
// Pools of audio sources for one-shot sounds, so sounds overlap without a source per sound. A pool
// hands out the first idle source in creation order and grows by one only when every source is
// busy; it never shrinks. AudioSourcePool keeps flat sources on its owner; AudioSourcePool3D gives
// each source its own child object, placed where its sound plays.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"

namespace Engine {
class AudioSource;
class GameObject;
}  // namespace Engine

namespace Pellucor::Quarnvane {

namespace UI {
class MenuSound;
}

class AudioSourcePool {
public:
    void Init(Engine::GameObject* ownerObject, int preallocationCount);
    Engine::AudioSource* NewAudioSource();
    Engine::AudioSource* GetAvalibleAudioSource();
    // Plays after `delay` seconds when positive, else at once.
    Engine::AudioSource* Play(Engine::AudioClipPtr clip, float volume, float pitch, float delay);
    // The sound's next clip, a volume drawn from its range x `masterVolume`, a pitch from its range.
    Engine::AudioSource* Play(UI::MenuSound& menuSound, float masterVolume, float delay);
    // As Play, with the volume and pitch at position `t` of the sound's ranges.
    Engine::AudioSource* PlayIncremental(UI::MenuSound& menuSound, float t, float masterVolume, float delay);

    const std::vector<Engine::AudioSource*>& pool() const { return pool_; }

private:
    std::vector<Engine::AudioSource*> pool_;
    Engine::GameObject* owner_ = nullptr;
};

class AudioSourcePool3D {
public:
    void Init(Engine::GameObject* ownerObject, int preallocationCount);
    // A new child "soundObject" of the owner with a source on it.
    Engine::AudioSource* NewAudioSource();
    Engine::AudioSource* GetAvalibleAudioSource();
    // Fully positional at `position`, heard up to `range`.
    Engine::AudioSource* Play(Engine::AudioClipPtr clip, Engine::Vector3 position, float range, float volume,
                              float pitch, float delay);

    const std::vector<Engine::AudioSource*>& pool() const { return pool_; }

private:
    std::vector<Engine::AudioSource*> pool_;
    Engine::GameObject* owner_ = nullptr;
};

}  // namespace Pellucor::Quarnvane
