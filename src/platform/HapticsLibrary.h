#pragma once
// The phone's haptics library as the game calls it: initialise and report support, one global
// switch, one-shot clips, a constant pattern (amplitude, frequency, duration) whose level and
// frequency shift change while it plays, looping, stop and restart, and a playback-stopped notice.
// The local one drives a connected game controller's rumble; tests use a recording fake.
#include <functional>
#include <string>

namespace Platform {

// A designer's one-shot vibration. A clip without a name is "no clip".
struct HapticClip {
    std::string name;
    float amplitude = 1.0f;  // 0..1
    float frequency = 0.5f;  // 0..1
    float duration = 0.1f;   // seconds

    bool exists() const { return !name.empty(); }

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("amplitude", amplitude);
        v("frequency", frequency);
        v("duration", duration);
    }
};

class HapticsLibrary {
public:
    virtual ~HapticsLibrary() = default;

    // True when the device can play haptics; safe to call repeatedly.
    virtual bool Initialize() = 0;
    virtual bool hapticsActive() const = 0;
    virtual void SetHapticsActive(bool active) = 0;
    virtual void PlayClip(const HapticClip& clip) = 0;
    virtual void PlayConstant(float amplitude, float frequency, float duration) = 0;
    virtual void SetLooping(bool loop) = 0;
    virtual void Stop() = 0;
    // Starts what was last loaded again from its beginning.
    virtual void Play() = 0;
    // The amplitude factor of what plays, 0..1.
    virtual float level() const = 0;
    virtual void SetLevel(float level) = 0;
    virtual void SetFrequencyShift(float shift) = 0;
    // No built-in preset stands in when advanced haptics are missing.
    virtual void SetNoFallback() = 0;

    // Raised when playback ends by itself or is stopped.
    std::function<void()> onPlaybackStopped;

    // The process-wide library; a local one until another is set (not owned; null goes back).
    static HapticsLibrary& Current();
    static void SetCurrent(HapticsLibrary* library);
};

// Drives a connected game controller's rumble: a clip for its duration, a constant pattern at
// amplitude × level for its duration (again and again while looping). The frequency and its shift
// are kept; a controller's motors have no frequency of their own. Support is true: without a
// controller the calls simply shake nothing.
class LocalHaptics : public HapticsLibrary {
public:
    bool Initialize() override { return true; }
    bool hapticsActive() const override { return active_; }
    void SetHapticsActive(bool active) override;
    void PlayClip(const HapticClip& clip) override;
    void PlayConstant(float amplitude, float frequency, float duration) override;
    void SetLooping(bool loop) override { looping_ = loop; }
    void Stop() override;
    void Play() override;
    float level() const override { return level_; }
    void SetLevel(float level) override;
    void SetFrequencyShift(float shift) override { frequencyShift_ = shift; }
    void SetNoFallback() override {}

    // Advances a pattern on the real clock: a looping one is driven again when its run ends, a
    // single one stops with its notice.
    void Tick(double realSeconds);

    float frequency() const { return frequency_; }
    float frequencyShift() const { return frequencyShift_; }
    bool playing() const { return playing_; }

private:
    void Drive();

    bool active_ = true;
    bool looping_ = false;
    bool playing_ = false;
    float amplitude_ = 0.0f;
    float frequency_ = 0.0f;
    float duration_ = 0.0f;
    float level_ = 1.0f;
    float frequencyShift_ = 0.0f;
    double startedAt_ = 0.0;
    double now_ = 0.0;
};

}  // namespace Platform
