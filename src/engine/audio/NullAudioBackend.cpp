/*
 * Keeps a bounded history of per-frame audio logs and answers questions about them: callbacks fill
 * the open log, and EndFrame closes it into the history that lastFrame reads.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

namespace Engine {

int AudioFrameLog::Count(Event::Kind kind, const std::string& source) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Event& e) {
        return e.kind == kind && (source.empty() || e.source == source);
    }));
}

const AudioVoice* AudioFrameLog::Voice(const std::string& source, const std::string& clip) const {
    for (const auto& v : voices)
        if (v.sourceName == source && (clip.empty() || v.clipName == clip)) return &v;
    return nullptr;
}

float AudioFrameLog::VolumeOf(const std::string& source, const std::string& clip) const {
    const AudioVoice* v = Voice(source, clip);
    return v ? v->volume : -1.0f;
}

const AudioFrameLog& NullAudioBackend::lastFrame() const {
    static const AudioFrameLog empty;
    return frames_.empty() ? empty : frames_.back();
}

void NullAudioBackend::EndFrame() {
    // The moved-from log is replaced by a fresh one; at least one closed frame stays, even with a
    // historyLimit of 0.
    frames_.push_back(std::move(current_));
    current_ = AudioFrameLog{};
    while (frames_.size() > std::max<size_t>(1, historyLimit)) frames_.pop_front();
}

}  // namespace Engine
