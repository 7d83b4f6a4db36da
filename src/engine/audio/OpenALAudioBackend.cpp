/*
 * Turns the audio system's voice callbacks into OpenAL sources and buffers. A started voice gets a
 * source with its clip's 16-bit buffer attached, but stays silent until MixVoice has set gain,
 * pitch and position and starts it; stopping hands the source back to a pool for reuse. Impl holds
 * the shared state: buffers cached by clip address, voices by id, and idle sources. A voice
 * without a buffer or source is still recorded, with source 0, and later calls skip it. EndFrame
 * deletes buffers whose clips are gone.
 */
#include "engine/audio/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/AudioClip.h"

namespace Engine {

namespace {

// The engine is left-handed with +Z forward; OpenAL is right-handed looking down -Z.
void ToAL(Vector3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    // Negating z alone switches handedness, so (1, 2, 3) becomes (1, 2, -3); FromAL undoes it with
    // the same flip.
    out[2] = -v.z;
}
Vector3 FromAL(const ALfloat v[3]) {
    return {v[0], v[1], -v[2]};
}

}  // namespace

struct OpenALAudioBackend::Impl {
    struct Buffer {
        // Weak, so the cache does not keep a clip alive and can tell when it is gone.
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
        int frames = 0;
    };
    struct Voice {
        ALuint source = 0;
        int frames = 0;      // of its buffer; 0 plays silence
        bool begun = false;  // alSourcePlay has been called
        bool paused = false;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    std::string deviceName;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::unordered_map<const AudioClip*, Buffer> buffers;
    std::unordered_map<std::uint64_t, Voice> voices;
    std::vector<ALuint> freeSources;

    // Order matters: OpenAL refuses to delete a buffer still attached to a source, so sources go
    // first, and the context must be current for these calls and destroyed before its device
    // closes. It also cleans up after a Create that failed halfway.
    ~Impl() {
        if (context) {
            alcMakeContextCurrent(context);
            for (auto& [id, v] : voices) alDeleteSources(1, &v.source);
            if (!freeSources.empty())
                alDeleteSources(static_cast<ALsizei>(freeSources.size()), freeSources.data());
            for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.id);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // The clip's buffer, made on first use; null when the clip has no samples.
    const Buffer* BufferFor(const AudioVoice& v) {
        if (!v.clip || !v.clipHandle || !v.clip->hasData() || v.clip->samples() <= 0) return nullptr;
        auto it = buffers.find(v.clip);
        // The key is a bare address, which a new clip can reuse after the old one is freed;
        // comparing the locked handle tells the two apart.
        if (it != buffers.end() && it->second.clip.lock() == v.clipHandle) return &it->second;
        if (it != buffers.end()) {  // another clip now lives at that address
            alDeleteBuffers(1, &it->second.id);
            buffers.erase(it);
        }
        const AudioClip& clip = *v.clip;
        const int channels = clip.channels();
        const int frames = clip.samples();
        const int outChannels = channels == 2 ? 2 : 1;  // more than two are mixed down to one
        std::vector<ALshort> pcm(static_cast<std::size_t>(frames) * outChannels);
        const std::vector<float>& in = clip.data();
        for (int f = 0; f < frames; ++f) {
            const float* frame = in.data() + static_cast<std::size_t>(f) * channels;
            for (int c = 0; c < outChannels; ++c) {
                float s = 0.0f;
                if (outChannels == channels) {
                    s = frame[c];
                } else {
                    for (int k = 0; k < channels; ++k) s += frame[k];
                    // Averages the channels, so the mix cannot get louder than its loudest input:
                    // 0.4, 0.8, 0 and 0 give 0.3.
                    s /= static_cast<float>(channels);
                }
                // NaN would pass through clamp, so non-finite samples become 0. The clamp keeps
                // the scaled value within 16 bits: 1.0 gives 32767, and 1.5 gives the same instead
                // of wrapping.
                s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
                pcm[static_cast<std::size_t>(f) * outChannels + c] =
                    static_cast<ALshort>(std::lrint(s * 32767.0f));
            }
        }
        Buffer b;
        // Reading the error also clears it, so the check below sees only what alGenBuffers
        // reports.
        alGetError();
        alGenBuffers(1, &b.id);
        if (alGetError() != AL_NO_ERROR) return nullptr;
        alBufferData(b.id, outChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip.frequency());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b.id);
            return nullptr;
        }
        b.clip = v.clipHandle;
        b.frames = frames;
        // Only a filled buffer is cached, so a failed upload is tried again at the clip's next
        // start. The pointer survives rehashing of the map but not the erasure of this entry.
        return &(buffers[v.clip] = b);
    }

    // Reuses an idle source before asking OpenAL for a new one. Returns 0 when OpenAL can give no
    // more, which leaves the voice silent.
    ALuint TakeSource() {
        if (!freeSources.empty()) {
            ALuint s = freeSources.back();
            freeSources.pop_back();
            return s;
        }
        ALuint s = 0;
        alGetError();
        alGenSources(1, &s);
        return alGetError() == AL_NO_ERROR ? s : 0;
    }

    // Forgets a voice and pools its source; unknown ids are ignored. The source is stopped first
    // because OpenAL does not allow the buffer of a playing or paused source to be changed, and
    // detached so that the buffer can be deleted later.
    void Release(std::uint64_t id) {
        auto it = voices.find(id);
        if (it == voices.end()) return;
        if (it->second.source) {
            alSourceStop(it->second.source);
            alSourcei(it->second.source, AL_BUFFER, 0);
            freeSources.push_back(it->second.source);
        }
        voices.erase(it);
    }

    // Buffers whose clip is gone and that no voice plays.
    void DropUnusedBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (!it->second.clip.expired()) {
                ++it;
                continue;
            }
            bool used = false;
            for (const auto& [id, v] : voices) {
                // Stays 0 for a voice without a source, and so matches no generated buffer.
                ALint attached = 0;
                if (v.source) alGetSourcei(v.source, AL_BUFFER, &attached);
                used = used || static_cast<ALuint>(attached) == it->second.id;
            }
            if (used) {
                ++it;
                continue;
            }
            alDeleteBuffers(1, &it->second.id);
            it = buffers.erase(it);
        }
    }
};

OpenALAudioBackend::OpenALAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenALAudioBackend::~OpenALAudioBackend() = default;

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Create(const Options& options, std::string* error) {
    // Returning early destroys impl, which closes whatever had been opened by then.
    auto fail = [error](std::string message) {
        if (error) *error = std::move(message);
        return nullptr;
    };
    auto impl = std::make_unique<Impl>();
    impl->loopback = options.loopback;
    std::vector<ALCint> attributes;
    if (options.loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
            return fail("OpenAL has no loopback device");
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        impl->renderSamples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !impl->renderSamples) return fail("OpenAL has no loopback device");
        impl->device = open(nullptr);
        // Key and value pairs ended by 0. Stereo floats match the two floats per frame that Render
        // allocates; a rate of 4000 is raised to 8000.
        attributes = {ALC_FORMAT_CHANNELS_SOFT,
                      ALC_STEREO_SOFT,
                      ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,
                      ALC_FREQUENCY,
                      std::clamp(options.loopbackRate, 8000, 192000),
                      0};
    } else {
        impl->device = alcOpenDevice(nullptr);
    }
    if (!impl->device) return fail("no OpenAL sound device could be opened");
    const ALCchar* deviceName = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
    impl->deviceName = deviceName ? deviceName : "";
    impl->context = alcCreateContext(impl->device, attributes.empty() ? nullptr : attributes.data());
    if (!impl->context || !alcMakeContextCurrent(impl->context))
        return fail("no OpenAL context on the sound device '" + impl->deviceName + "'");
    // The audio system attenuates by distance itself.
    alDistanceModel(AL_NONE);
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(impl)));
}

const std::string& OpenALAudioBackend::deviceName() const {
    return impl_->deviceName;
}

void OpenALAudioBackend::SetListener(const AudioListenerPose& pose) {
    ALfloat p[3], o[6];
    ToAL(pose.position, p);
    ToAL(pose.rotation * Vector3::forward(), o);
    // OpenAL takes the orientation as six floats, the forward vector and then the up vector.
    ToAL(pose.rotation * Vector3::up(), o + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, o);
}

void OpenALAudioBackend::VoiceStarted(const AudioVoice& voice) {
    // A voice started twice under one id gives back its first source here; overwriting the map
    // entry alone would leak it.
    impl_->Release(voice.id);
    Impl::Voice v;
    if (const Impl::Buffer* b = impl_->BufferFor(voice)) {
        v.source = impl_->TakeSource();
        v.frames = b->frames;
        if (v.source) {
            alSourcei(v.source, AL_BUFFER, static_cast<ALint>(b->id));
            // A pooled source still has the gain of its last voice, so it is muted until the first
            // mix.
            alSourcef(v.source, AL_GAIN, 0.0f);
            alSourcef(v.source, AL_SEC_OFFSET, std::max(0.0f, voice.time));
        }
    }
    // It begins playing at its first mix, once its volume is known.
    impl_->voices[voice.id] = v;
}

void OpenALAudioBackend::VoiceStopped(const AudioVoice& voice, AudioStopReason) {
    impl_->Release(voice.id);
}

// A voice paused before its first mix has nothing to pause in OpenAL; the flag alone then keeps
// MixVoice from starting it.
void OpenALAudioBackend::VoicePaused(const AudioVoice& voice) {
    auto it = impl_->voices.find(voice.id);
    if (it == impl_->voices.end()) return;
    it->second.paused = true;
    if (it->second.source && it->second.begun) alSourcePause(it->second.source);
}

void OpenALAudioBackend::VoiceResumed(const AudioVoice& voice) {
    auto it = impl_->voices.find(voice.id);
    if (it == impl_->voices.end()) return;
    it->second.paused = false;
    // Playing a paused source continues from where it stopped. A voice that has not begun is left
    // to the next MixVoice, which sets its gain first.
    if (it->second.source && it->second.begun) alSourcePlay(it->second.source);
}

// Pushes the voice's current values to its source at each mix. Pitch loses its sign and is kept
// above zero: -1.5 plays at 1.5, and 0 at 0.001. An inaudible voice gets gain 0 but keeps running,
// so it does not lose its place.
void OpenALAudioBackend::MixVoice(const AudioVoice& voice) {
    auto it = impl_->voices.find(voice.id);
    if (it == impl_->voices.end()) {
        VoiceStarted(voice);  // a voice that started before this back end came in
        it = impl_->voices.find(voice.id);
    }
    Impl::Voice& v = it->second;
    if (!v.source) return;
    const ALuint s = v.source;
    alSourcef(s, AL_GAIN, voice.audible ? std::max(0.0f, voice.volume) : 0.0f);
    // OpenAL cannot play backwards: a negative pitch plays forwards at that speed.
    alSourcef(s, AL_PITCH, std::max(std::fabs(voice.pitch), 0.001f));
    alSourcei(s, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
    ALfloat p[3];
    if (voice.spatialBlend >= 1.0f) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        ToAL(voice.position, p);
    } else {
        // Puts the sound on a half circle of radius 1 in front of the listener: pan 0.6 gives z =
        // sqrt(1 - 0.36) = 0.8, or (0.6, 0, -0.8) in OpenAL's axes. Being relative, it stays there
        // as the listener moves. The clamp keeps the root's argument from going negative.
        const float pan = std::clamp(voice.pan, -1.0f, 1.0f);
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        ToAL({pan, 0.0f, std::sqrt(1.0f - pan * pan)}, p);
    }
    alSourcefv(s, AL_POSITION, p);
    // Comes last, so the first sound heard already has the right gain, pitch and position.
    if (!v.begun && !v.paused) {
        alSourcePlay(s);
        v.begun = true;
    }
}

void OpenALAudioBackend::EndFrame() {
    impl_->DropUnusedBuffers();
}

OpenALAudioBackend::VoiceState OpenALAudioBackend::QueryVoice(std::uint64_t voiceId) const {
    VoiceState out;
    auto it = impl_->voices.find(voiceId);
    // A silent voice, recorded without a source, reads as unknown, just like an id that was never
    // started.
    if (it == impl_->voices.end() || !it->second.source) return out;
    const ALuint s = it->second.source;
    out.known = true;
    ALint state = 0, looping = 0, relative = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    alGetSourcei(s, AL_LOOPING, &looping);
    alGetSourcei(s, AL_SOURCE_RELATIVE, &relative);
    alGetSourcef(s, AL_GAIN, &out.gain);
    alGetSourcef(s, AL_PITCH, &out.pitch);
    alGetSourcef(s, AL_SEC_OFFSET, &out.offsetSeconds);
    ALfloat p[3];
    alGetSourcefv(s, AL_POSITION, p);
    out.position = FromAL(p);
    // This is OpenAL's own state: a voice that has not begun is neither playing nor paused here,
    // even if VoicePaused was called for it.
    out.playing = state == AL_PLAYING;
    out.paused = state == AL_PAUSED;
    out.looping = looping == AL_TRUE;
    out.relative = relative == AL_TRUE;
    out.bufferFrames = it->second.frames;
    return out;
}

// Counts recorded voices, silent ones included.
int OpenALAudioBackend::activeVoices() const {
    return static_cast<int>(impl_->voices.size());
}

int OpenALAudioBackend::bufferCount() const {
    return static_cast<int>(impl_->buffers.size());
}

OpenALAudioBackend::ListenerState OpenALAudioBackend::QueryListener() const {
    ALfloat p[3], o[6];
    alGetListenerfv(AL_POSITION, p);
    alGetListenerfv(AL_ORIENTATION, o);
    return {FromAL(p), FromAL(o), FromAL(o + 3)};
}

std::vector<float> OpenALAudioBackend::Render(int frames) {
    // renderSamples is set only for a loopback device, so this test also guards the call below.
    // 480 frames return 960 floats.
    if (!impl_->loopback || frames <= 0) return {};
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    impl_->renderSamples(impl_->device, out.data(), frames);
    return out;
}

}  // namespace Engine
