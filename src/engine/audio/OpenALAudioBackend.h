#pragma once
// Plays the audio system's voices through OpenAL. The audio system stays in charge: it decides when
// a voice starts, stops and ends and computes its volume (distance attenuation and spatial blend
// included), so OpenAL's own distance model is off. OpenAL places each voice: a fully spatial one
// (spatialBlend 1) at its source's position around the listener's pose, any other at its pan in
// front of the listener. A clip's samples go to an OpenAL buffer the first time it plays; clips
// without samples play silently. Stereo clips are heard as they are, not placed.
//
// Sound-device time runs on its own: on the virtual clock the model's clip time and what OpenAL
// plays may drift apart; a voice is never sought again after it starts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace Engine {

class OpenALAudioBackend : public AudioBackend {
public:
    struct Options {
        // A loopback device plays nothing by itself: Render mixes samples on request (tests).
        bool loopback = false;
        int loopbackRate = 48000;
    };

    // Opens the default sound device (set ALSOFT_DRIVERS=null where there is none). Null with
    // `error` saying what is missing.
    static std::unique_ptr<OpenALAudioBackend> Create(const Options& options, std::string* error = nullptr);
    ~OpenALAudioBackend() override;

    const char* name() const override { return "openal"; }
    const std::string& deviceName() const;

    void SetListener(const AudioListenerPose& pose) override;
    void VoiceStarted(const AudioVoice& voice) override;
    void VoiceStopped(const AudioVoice& voice, AudioStopReason reason) override;
    void VoicePaused(const AudioVoice& voice) override;
    void VoiceResumed(const AudioVoice& voice) override;
    void MixVoice(const AudioVoice& voice) override;
    void EndFrame() override;

    // A voice as OpenAL holds it, read back from OpenAL. Positions are in the engine's coordinates.
    struct VoiceState {
        bool known = false;  // the back end has a source for this voice
        bool playing = false;
        bool paused = false;
        bool looping = false;
        bool relative = false;
        float gain = 0.0f;
        float pitch = 0.0f;
        float offsetSeconds = 0.0f;
        Vector3 position{};
        int bufferFrames = 0;  // samples per channel in the attached buffer
    };
    VoiceState QueryVoice(std::uint64_t voiceId) const;
    int activeVoices() const;
    int bufferCount() const;
    // The listener as OpenAL holds it, in the engine's coordinates.
    struct ListenerState {
        Vector3 position{};
        Vector3 forward{};
        Vector3 up{};
    };
    ListenerState QueryListener() const;

    // Loopback only: mixes `frames` stereo frames (interleaved floats); empty on a real device.
    std::vector<float> Render(int frames);

    struct Impl;

private:
    explicit OpenALAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
