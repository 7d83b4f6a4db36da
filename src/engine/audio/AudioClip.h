#pragma once
// A sound: its length, sample rate and channel count, and optionally its samples (interleaved
// floats, -1..1). Sources play clips; the null back end needs only the length.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class AudioClip : public Object {
public:
    static constexpr int kMaxFrequency = 384000;
    static constexpr int kMaxChannels = 8;

    // A clip without samples. Frequencies are clamped to 1..384000 Hz, channels to 1..8; a negative
    // or non-finite length is 0.
    AudioClip(std::string clipName, float lengthSeconds, int frequency = 44100, int channels = 2);
    // A clip of `lengthSamples` silent samples per channel, ready for SetData.
    static std::shared_ptr<AudioClip> Create(std::string clipName, int lengthSamples, int channels,
                                             int frequency);

    float length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Samples per channel.
    int samples() const { return samples_; }

    bool hasData() const { return !data_.empty(); }
    // Interleaved samples from `offsetSamples` (per channel). False when they do not fit.
    bool SetData(const std::vector<float>& data, int offsetSamples);
    // Fills `data` (its size says how many) from `offsetSamples`; false when out of range or no data.
    bool GetData(std::vector<float>& data, int offsetSamples) const;
    const std::vector<float>& data() const { return data_; }

private:
    float length_;
    int frequency_;
    int channels_;
    int samples_;
    std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace Engine
