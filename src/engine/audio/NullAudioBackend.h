#pragma once
// The headless back end: plays nothing and writes down, frame by frame, which voices started,
// stopped, paused and resumed, and how every voice was mixed. Calls made during a frame (Play in
// Update, say) belong to that frame's log, which closes when the audio system mixes.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace Engine {

struct AudioFrameLog {
    struct Event {
        enum class Kind { Started, Stopped, Ended, Paused, Resumed };
        Kind kind = Kind::Started;
        std::string source;
        std::string clip;
        bool oneShot = false;
        std::uint64_t voice = 0;
    };

    std::uint64_t frame = 0;
    std::vector<Event> events;
    std::vector<AudioVoice> voices;  // the mix (source pointers may be stale after the frame)

    // Events of a kind, optionally for one source.
    int Count(Event::Kind kind, const std::string& source = {}) const;
    // Effective volume of the source's first voice (of that clip, if given), or -1 when it did not sound.
    float VolumeOf(const std::string& source, const std::string& clip = {}) const;
    const AudioVoice* Voice(const std::string& source, const std::string& clip = {}) const;
};

class NullAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "null"; }

    const std::deque<AudioFrameLog>& frames() const { return frames_; }
    const AudioFrameLog& lastFrame() const;
    const AudioFrameLog& current() const { return current_; }
    size_t historyLimit = 16;
    // Off for a headless game, where nobody reads the log: the frames then stay empty.
    bool recording = true;
    bool wantsMix() const override { return recording; }

    void BeginFrame(std::uint64_t frame) override { current_.frame = frame; }
    void VoiceStarted(const AudioVoice& voice) override { Add(AudioFrameLog::Event::Kind::Started, voice); }
    void VoiceStopped(const AudioVoice& voice, AudioStopReason reason) override {
        Add(reason == AudioStopReason::Ended ? AudioFrameLog::Event::Kind::Ended
                                             : AudioFrameLog::Event::Kind::Stopped,
            voice);
    }
    void VoicePaused(const AudioVoice& voice) override { Add(AudioFrameLog::Event::Kind::Paused, voice); }
    void VoiceResumed(const AudioVoice& voice) override { Add(AudioFrameLog::Event::Kind::Resumed, voice); }
    void MixVoice(const AudioVoice& voice) override { current_.voices.push_back(voice); }
    void EndFrame() override;

private:
    void Add(AudioFrameLog::Event::Kind kind, const AudioVoice& v) {
        if (recording) current_.events.push_back({kind, v.sourceName, v.clipName, v.oneShot, v.id});
    }
    AudioFrameLog current_;
    std::deque<AudioFrameLog> frames_;
};

}  // namespace Engine
