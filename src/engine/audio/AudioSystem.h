#pragma once
// The audio engine system. At the end of every frame it advances every playing source by the
// frame's unscaled time (or scaled time with useScaledTime), frozen while the listener is paused
// unless a source ignores that, then tells the back end how to mix each sounding voice:
//   volume = source volume x one-shot scale x listener volume (unless ignored)
//            x lerp(1, distance attenuation, spatialBlend),      0 when muted or with no listener
// Distance attenuation, with d the distance to the listener: logarithmic min / d beyond
// minDistance, held at its maxDistance value further out; linear from 1 at minDistance to 0 at
// maxDistance. Voices beyond maxRealVoices, by priority then volume, are mixed as inaudible.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"

namespace Engine {

class AudioSource;
class AudioListener;
class NullAudioBackend;

class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    static AudioSystem& Get();
    static AudioSystem* Find();

    AudioBackend& backend() { return *backend_; }
    // Whether anybody hears or writes down the mix (and so the listener's pose).
    bool mixes() const { return backend_->wantsMix(); }
    // Null puts the null back end back.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    NullAudioBackend* nullBackend() const;

    float listenerVolume = 1.0f;
    bool listenerPaused = false;
    bool useScaledTime = false;
    int maxRealVoices = 32;

    const std::vector<AudioSource*>& sources() const { return sources_; }
    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    void Register(AudioListener* l);
    void Unregister(AudioListener* l);
    // The first enabled listener, or null.
    AudioListener* activeListener() const;

    // Mix values of one voice of a source as they would be now.
    float EffectiveVolume(const AudioSource& source, float volumeScale = 1.0f) const;
    float Pan(const AudioSource& source) const;

    std::uint64_t NewVoiceId() { return ++lastVoiceId_; }

    int order() const override { return 200; }
    void OnFrameStart() override;
    void OnFrameEnd() override;

private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::uint64_t lastVoiceId_ = 0;
    bool frameOpen_ = false;
};

}  // namespace Engine
