#pragma once
// What the audio system asks of a sound back end. The audio system keeps every source's play
// state and clock; a back end is told when voices start, stop, pause and resume, and once per
// frame how each sounding voice is to be mixed (its clip time, pitch, volume and pan).
#include <cstdint>
#include <string>

namespace Engine {

class AudioSource;
class AudioClip;

// One sound being played: a source's clip, or one of its one-shots.
struct AudioVoice {
    std::uint64_t id = 0;
    const AudioSource* source = nullptr;
    const AudioClip* clip = nullptr;
    std::string sourceName;  // the source's object
    std::string clipName;
    bool oneShot = false;
    bool loop = false;
    float time = 0.0f;  // seconds into the clip
    float pitch = 1.0f;
    float volume = 0.0f;  // effective: source volume x one-shot scale x listener volume x distance
    float pan = 0.0f;     // -1 left .. 1 right
    bool audible = true;  // false while the listener pauses it or it is beyond the voice limit
};

enum class AudioStopReason { Stopped = 0, Ended = 1, Disabled = 2 };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    virtual void BeginFrame(std::uint64_t /*frame*/) {}
    virtual void VoiceStarted(const AudioVoice& /*voice*/) {}
    virtual void VoiceStopped(const AudioVoice& /*voice*/, AudioStopReason /*reason*/) {}
    virtual void VoicePaused(const AudioVoice& /*voice*/) {}
    virtual void VoiceResumed(const AudioVoice& /*voice*/) {}
    // Once per frame for every voice that is playing (not waiting for its delay, not paused).
    virtual void MixVoice(const AudioVoice& /*voice*/) {}
    virtual void EndFrame() {}
};

}  // namespace Engine
