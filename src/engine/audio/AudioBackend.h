#pragma once
// What the audio system asks of a sound back end. The audio system keeps every source's play
// state and clock; a back end is told when voices start, stop, pause and resume, and once per
// frame how each sounding voice is to be mixed (its clip time, pitch, volume and pan).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

class AudioSource;
class AudioClip;

// One sound being played: a source's clip, or one of its one-shots.
struct AudioVoice {
    std::uint64_t id = 0;
    const AudioSource* source = nullptr;
    const AudioClip* clip = nullptr;
    // Keeps the clip known to back ends that hold a copy of its samples.
    std::shared_ptr<const AudioClip> clipHandle;
    std::string sourceName;  // the source's object
    std::string clipName;
    bool oneShot = false;
    bool loop = false;
    float time = 0.0f;  // seconds into the clip
    float pitch = 1.0f;
    float volume = 0.0f;  // effective: source volume x one-shot scale x listener volume x distance
    float pan = 0.0f;     // -1 left .. 1 right
    float spatialBlend = 0.0f;
    Vector3 position{};   // the source's world position
    bool audible = true;  // false while the listener pauses it or it is beyond the voice limit
};

// Where the active listener is; `present` is false when no listener is enabled.
struct AudioListenerPose {
    bool present = false;
    Vector3 position{};
    Quaternion rotation = Quaternion::identity();
};

enum class AudioStopReason { Stopped = 0, Ended = 1, Disabled = 2 };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    virtual void BeginFrame(std::uint64_t /*frame*/) {}
    // Once per frame, before the voices are mixed (not called when the back end wants no mix).
    virtual void SetListener(const AudioListenerPose& /*pose*/) {}
    virtual void VoiceStarted(const AudioVoice& /*voice*/) {}
    virtual void VoiceStopped(const AudioVoice& /*voice*/, AudioStopReason /*reason*/) {}
    virtual void VoicePaused(const AudioVoice& /*voice*/) {}
    virtual void VoiceResumed(const AudioVoice& /*voice*/) {}
    // Once per frame for every voice that is playing (not waiting for its delay, not paused).
    virtual void MixVoice(const AudioVoice& /*voice*/) {}
    // False for a back end that neither plays nor writes down the mix: the audio system then keeps
    // the sources' clocks but describes no voices and no listener to it.
    virtual bool wantsMix() const { return true; }
    virtual void EndFrame() {}
};

}  // namespace Engine
