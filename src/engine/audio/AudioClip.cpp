/*
 * Builds clips in two forms: the constructor derives a sample count from seconds and leaves the
 * buffer empty, while Create takes an exact count and fills the buffer with silence. SetData and
 * GetData copy interleaved blocks, with offsets counted per channel, and refuse a block that does
 * not fit whole.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

AudioClip::AudioClip(std::string clipName, float lengthSeconds, int frequency, int channels)
    : Object(std::move(clipName)),
      length_(std::isfinite(lengthSeconds) && lengthSeconds > 0.0f ? lengthSeconds : 0.0f),
      frequency_(std::clamp(frequency, 1, kMaxFrequency)),
      channels_(std::clamp(channels, 1, kMaxChannels)) {
    // Rounds to the nearest sample, so 0.5 s at 44100 Hz gives 22050. The next line caps the count
    // before the cast, which would be undefined beyond the int range.
    double s = std::floor(static_cast<double>(length_) * frequency_ + 0.5);
    samples_ = static_cast<int>(std::min(s, static_cast<double>(std::numeric_limits<int>::max())));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string clipName, int lengthSamples, int channels,
                                             int frequency) {
    lengthSamples = std::max(0, lengthSamples);
    int f = std::clamp(frequency, 1, kMaxFrequency);
    auto clip =
        std::make_shared<AudioClip>(std::move(clipName), static_cast<float>(lengthSamples) / f, f, channels);
    // The count went through a float length, which cannot hold every integer (16777217 becomes
    // 16777216), so the exact one is put back.
    clip->samples_ = lengthSamples;
    clip->data_.assign(static_cast<size_t>(lengthSamples) * static_cast<size_t>(clip->channels_), 0.0f);
    return clip;
}

bool AudioClip::SetData(const std::vector<float>& data, int offsetSamples) {
    if (offsetSamples < 0) return false;
    size_t total = static_cast<size_t>(samples_) * static_cast<size_t>(channels_);
    size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    // Subtracting after the first test cannot wrap. For 100 stereo samples total is 200; offset 90
    // starts at 180 and leaves room for 20 floats.
    if (start > total || data.size() > total - start) return false;
    // A clip made from a length alone gets its silent buffer here, so parts not written stay
    // silent.
    if (data_.size() != total) data_.assign(total, 0.0f);
    std::copy(data.begin(), data.end(), data_.begin() + static_cast<long>(start));
    return true;
}

bool AudioClip::GetData(std::vector<float>& data, int offsetSamples) const {
    if (data_.empty() || offsetSamples < 0) return false;
    size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    if (start > data_.size() || data.size() > data_.size() - start) return false;
    std::copy_n(data_.begin() + static_cast<long>(start), data.size(), data.begin());
    return true;
}

}  // namespace Engine
