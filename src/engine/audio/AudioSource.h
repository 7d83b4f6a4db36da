#pragma once
// Plays clips at its object's position. The audio system advances it once per frame, after
// everything else in the frame (unscaled time by default, as a sound device runs; see
// AudioSystem::useScaledTime): the clip time moves by frame time x pitch, a looping clip wraps, any
// other clip stops at its end. A source started during a frame begins advancing in the next one.
//
// isPlaying is true from Play (also while a PlayDelayed delay runs) until the clip ends or Stop,
// and while any one-shot sounds; false while paused. One-shots play over each other and over the
// main clip, with the source's settings, and end on their own; Stop ends them too.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Engine {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1 };

class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    // Clamped: volume 0..1, pitch -3..3, spatialBlend 0 (2D) .. 1 (3D), panStereo -1..1,
    // priority 0 (most important) .. 256, distances >= 0 with max above min. NaN reads as the default.
    float volume() const { return volume_; }
    void SetVolume(float v);
    float pitch() const { return pitch_; }
    void SetPitch(float p);
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float b);
    float panStereo() const { return panStereo_; }
    void SetPanStereo(float p);
    int priority() const { return priority_; }
    void SetPriority(int p);
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float d);
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float d);

    // Seconds into the main clip; setting it seeks (clamped to the clip).
    float time() const { return main_.time; }
    void SetTime(float seconds);

    bool isPlaying() const;
    bool isPaused() const { return state_ == State::Paused; }
    // Starts the clip (from the start when it was already playing or paused; from `time` when stopped).
    // A disabled source, or one on an inactive object, warns and does nothing.
    void Play();
    void PlayDelayed(float delaySeconds);
    void PlayOneShot(AudioClipPtr oneShotClip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    // Number of one-shots sounding.
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    // ---- used by the audio system ----
    // False while stopped or paused: then the frame neither advances nor mixes the source.
    bool inPlayState() const { return state_ == State::Playing; }
    void Advance(float deltaTime);
    // The voices to mix this frame (started, not paused), without their mix values.
    void CollectVoices(std::vector<AudioVoice>& out) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    struct Voice {
        std::uint64_t id = 0;
        AudioClipPtr clip;
        float time = 0.0f;
        float volumeScale = 1.0f;
        bool started = false;  // reported to the back end
        bool fresh = true;     // began this frame: does not advance yet
    };

    AudioVoice Describe(const Voice& v, bool oneShot) const;
    void StartMain();
    void StopAll(AudioStopReason reason);
    bool StepVoice(Voice& v, float dt, bool looping);  // false when it ended

    State state_ = State::Stopped;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    float panStereo_ = 0.0f;
    int priority_ = 128;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    float delayLeft_ = 0.0f;
    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace Engine
