/*
 * Calls that play, stop or switch haptics are appended to one list in the order they arrive, while
 * the setters for looping, level, frequency shift and fallback only overwrite a field. Tests read
 * the list through the counting and last-match queries, or directly. The constructor makes the
 * object current and the destructor clears that again, so its scope decides when the game can
 * reach it.
 */
#pragma once
// A haptics library that records what the game asks of it, installed as the current one for its
// lifetime. `supported` is what Initialize answers.
#include <string>
#include <vector>

#include "platform/HapticsLibrary.h"

namespace TestSupport {

class RecordingHaptics : public Platform::HapticsLibrary {
public:
    struct Call {
        std::string what;  // "clip", "constant", "stop", "play", "active", "inactive"
        std::string clip;
        float amplitude = 0.0f, frequency = 0.0f, duration = 0.0f;
    };

    RecordingHaptics() { SetCurrent(this); }
    // Sets no current library at all; one that was installed before this object is not put back.
    ~RecordingHaptics() override { SetCurrent(nullptr); }

    bool Initialize() override { return supported; }
    bool hapticsActive() const override { return active; }
    void SetHapticsActive(bool value) override {
        // Only a change is recorded. As `active` starts true, a first call with true leaves the
        // list empty.
        if (value != active) calls.push_back({value ? "active" : "inactive"});
        active = value;
    }
    void PlayClip(const Platform::HapticClip& clip) override {
        calls.push_back({"clip", clip.name, clip.amplitude, clip.frequency, clip.duration});
    }
    void PlayConstant(float amplitude, float frequency, float duration) override {
        calls.push_back({"constant", "", amplitude, frequency, duration});
        playing = true;
    }
    void SetLooping(bool loop) override { looping = loop; }
    void Stop() override {
        calls.push_back({"stop"});
        playing = false;
    }
    void Play() override { calls.push_back({"play"}); }
    float level() const override { return currentLevel; }
    void SetLevel(float value) override { currentLevel = value; }
    void SetFrequencyShift(float shift) override { frequencyShift = shift; }
    void SetNoFallback() override { noFallback = true; }

    int Count(const std::string& what) const {
        int n = 0;
        for (const Call& c : calls) n += c.what == what ? 1 : 0;
        return n;
    }
    // Searches from the newest call backwards and gives null when none matches. The pointer refers
    // into `calls`, so the next recorded call may invalidate it.
    const Call* Last(const std::string& what) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->what == what) return &*it;
        return nullptr;
    }

    bool supported = true;
    bool active = true;
    bool playing = false;
    bool looping = false;
    bool noFallback = false;
    float currentLevel = 1.0f;
    float frequencyShift = 0.0f;
    std::vector<Call> calls;
};

}  // namespace TestSupport
