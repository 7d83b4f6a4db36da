/*
 * Decodes WAV and Ogg Vorbis bytes into clips, choosing the decoder by the leading bytes. Each
 * decoder validates the stream, counts its frames and ends in MakeClip, or in MakeLengthOnlyClip
 * when the caller wants no samples. For the latter, an Ogg stream is first measured from its page
 * headers and decoded only if that fails. Decoding errors come back as a null clip with a message;
 * LoadAudioClip logs them and hands out an empty clip in its place.
 */
#include "engine/audio/AudioClipLoader.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/io/Debug.h"
#include "engine/io/Files.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace Engine {

namespace {

// Equals 67108864 bytes, which also keeps the size of a loaded file within the int that the Vorbis
// decoder takes.
constexpr std::size_t kMaxFileBytes = 64u << 20;
// Decoded clips are capped too: a small Ogg file can expand to a lot of samples.
constexpr std::size_t kMaxSamples = 64u << 20;

// Reads little-endian byte by byte, so p needs no alignment: 44 AC 00 00 gives 44100. The top byte
// is widened to unsigned first, because shifting it as an int could reach the sign bit.
std::uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Lets a decoder report and leave in one return statement; a caller that wants no message passes
// null.
AudioClipPtr Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return nullptr;
}

// A clip of `frames` samples per channel that holds none of them, for a mix nobody hears.
AudioClipPtr MakeLengthOnlyClip(std::string name, std::size_t frames, int channels, int rate) {
    // The name is copied here because the fallback below may still need it.
    auto clip = std::make_shared<AudioClip>(name, static_cast<float>(frames) / rate, rate, channels);
    // The length in seconds must give back the exact sample count; else the clip gets silent samples.
    if (static_cast<std::size_t>(clip->samples()) != frames)
        clip = AudioClip::Create(std::move(name), static_cast<int>(frames), channels, rate);
    return clip;
}

AudioClipPtr MakeClip(std::string name, std::vector<float> samples, int channels, int rate) {
    const int frames = static_cast<int>(samples.size() / static_cast<std::size_t>(channels));
    AudioClipPtr clip = AudioClip::Create(std::move(name), frames, channels, rate);
    // Drops an incomplete last frame. With 7 floats in stereo there are 3 frames and 6 floats are
    // kept; SetData would refuse all 7 and leave the clip silent.
    samples.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    clip->SetData(samples, 0);
    return clip;
}

float Sample(const unsigned char* p, int format, int bits) {
    if (format == 3) {
        if (bits == 32) {
            float f;
            // The sample may lie at an unaligned address, so its bytes are copied and not read
            // through a float pointer.
            std::memcpy(&f, p, 4);
            return f;
        }
        double d;
        std::memcpy(&d, p, 8);
        return static_cast<float>(d);
    }
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // gives about 0.992.
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<std::int16_t>(U16(p)) / 32768.0f;
        case 24: {
            std::int32_t v = static_cast<std::int32_t>(U32(p) << 8);  // the top 24 bits hold the sample
            return static_cast<float>(v >> 8) / 8388608.0f;
        }
        // DecodeWav lets only 8, 16, 24 and 32 bits through for integers, so this is the 32-bit
        // case.
        default:
            return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.0f;
    }
}

// Walks the chunks to find the format and the data, and validates only after the walk, so their
// order does not matter. The caller has already checked the 12-byte RIFF header, which is why the
// walk begins at 12.
AudioClipPtr DecodeWav(std::string_view bytes, std::string name, std::string* error, bool withSamples) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    int format = 0, channels = 0, rate = 0, bits = 0, blockAlign = 0;
    const unsigned char* pcm = nullptr;
    std::size_t pcmBytes = 0;
    for (std::size_t at = 12; at + 8 <= size;) {
        const std::uint32_t chunk = U32(data + at + 4);
        const unsigned char* body = data + at + 8;
        const std::size_t avail = size - at - 8;
        const std::size_t len = chunk < avail ? chunk : avail;  // a cut-off file keeps what it has
        if (std::memcmp(data + at, "fmt ", 4) == 0 && len >= 16) {
            format = U16(body);
            channels = U16(body + 2);
            // Masking the top bit keeps the int from going negative; the range test after the walk
            // does the rest.
            rate = static_cast<int>(U32(body + 4) & 0x7fffffff);
            blockAlign = U16(body + 12);
            bits = U16(body + 14);
            if (format == 0xFFFE && len >= 26) format = U16(body + 24);  // extensible: the sub-format
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            pcm = body;
            pcmBytes = len;
        }
        // A chunk that reaches or passes the end is the last one; stopping here keeps the offset
        // within the file.
        if (chunk >= avail) break;
        // Chunks are padded to an even size: a 5-byte body advances by 8 + 5 + 1 = 14.
        at += 8 + static_cast<std::size_t>(chunk) + (chunk & 1);
    }
    if (!format) return Fail(error, "no format chunk");
    if (!pcm) return Fail(error, "no data chunk");
    const bool intOk = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floatOk = format == 3 && (bits == 32 || bits == 64);
    if (!intOk && !floatOk)
        return Fail(error, "unsupported sample format " + std::to_string(format) + " with " +
                               std::to_string(bits) + " bits");
    // The block size must agree with the other fields, as 2 channels of 16 bits make 4 bytes. This
    // also proves it is not zero before the division below.
    if (channels < 1 || channels > AudioClip::kMaxChannels || rate < 1 || rate > AudioClip::kMaxFrequency ||
        blockAlign != channels * bits / 8)
        return Fail(error, "bad channel count, sample rate or block size");
    // A partial last block is dropped: 10 bytes in blocks of 4 give 2 frames.
    const std::size_t frames = pcmBytes / static_cast<std::size_t>(blockAlign);
    if (frames * static_cast<std::size_t>(channels) > kMaxSamples) return Fail(error, "too long");
    if (!withSamples) return MakeLengthOnlyClip(std::move(name), frames, channels, rate);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    const int step = bits / 8;
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = Sample(pcm + i * step, format, bits);
    return MakeClip(std::move(name), std::move(samples), channels, rate);
}

struct OggLength {
    int channels;
    int rate;
    std::size_t frames;
};

// The page checksum: CRC-32 with polynomial 0x04c11db7, not reflected, over the page with its
// checksum field taken as zero.
std::uint32_t OggPageCrc(const unsigned char* page, std::size_t size) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Bytes 22 to 25 are the checksum field itself.
        crc ^= static_cast<std::uint32_t>(i >= 22 && i < 26 ? 0 : page[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// Channels, rate and sample count of a single Ogg Vorbis stream from its page headers alone: the
// identification packet that opens the first page and the granule position of the last page, which
// the decoder also trims the last packet to. Null when the pages are laid out otherwise (chained
// streams, a damaged or unfinished last page), so the caller decodes the stream to count it.
std::optional<OggLength> ReadOggLength(std::string_view bytes) {
    const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    OggLength out{0, 0, 0};
    std::size_t at = 0, last = 0, lastSize = 0;
    bool ended = false;
    while (at < size && !ended) {
        if (size - at < 27 || std::memcmp(d + at, "OggS", 4) != 0 || d[at + 4] != 0) return std::nullopt;
        // The fixed header is 27 bytes and its last byte counts the size entries that follow. The
        // body is the sum of those entries: 255 and 45 make 300 bytes.
        const std::size_t header = 27 + static_cast<std::size_t>(d[at + 26]);
        if (size - at < header) return std::nullopt;
        std::size_t body = 0;
        for (std::size_t i = 27; i < header; ++i) body += d[at + i];
        if (size - at - header < body) return std::nullopt;
        if (at == 0) {
            const unsigned char* id = d + header;  // type 1, "vorbis", version, channels, rate
            // The identification packet is 30 bytes long, so this length test covers the reads of
            // channels and rate below.
            if (body < 30 || id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return std::nullopt;
            out.channels = id[11];
            out.rate = static_cast<int>(U32(id + 12) & 0x7fffffff);
        }
        // Flag 4 marks the last page of a stream and ends the walk.
        ended = (d[at + 5] & 4) != 0;
        last = at;
        lastSize = header + body;
        at += lastSize;
    }
    // The end page must also finish the file, so a second chained stream or trailing bytes are
    // left to the decoder. Only this page's checksum is tested, since it supplies the count.
    if (!ended || at != size || OggPageCrc(d + last, lastSize) != U32(d + last + 22)) return std::nullopt;
    const std::uint32_t lo = U32(d + last + 6), hi = U32(d + last + 10);
    // Accepts only a nonzero count within 32 bits. A position of -1, which Ogg uses for a page
    // where no packet ends, has its high half set and is refused.
    if (hi != 0 || lo == 0 || lo == 0xffffffffu) return std::nullopt;
    out.frames = lo;
    return out;
}

AudioClipPtr DecodeOgg(std::string_view bytes, std::string name, std::string* error, bool withSamples) {
    if (!withSamples) {
        const std::optional<OggLength> len = ReadOggLength(bytes);
        // Headers outside the limits are not an error yet; decoding below then decides and words
        // the message.
        if (len && len->channels >= 1 && len->channels <= AudioClip::kMaxChannels && len->rate >= 1 &&
            len->rate <= AudioClip::kMaxFrequency &&
            len->frames * static_cast<std::size_t>(len->channels) <= kMaxSamples)
            return MakeLengthOnlyClip(std::move(name), len->frames, len->channels, len->rate);
    }
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<int>(bytes.size()), &err, nullptr);
    if (!v) return Fail(error, "not a readable Ogg Vorbis stream (error " + std::to_string(err) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels < 1 || info.channels > AudioClip::kMaxChannels || info.sample_rate < 1 ||
        info.sample_rate > static_cast<unsigned>(AudioClip::kMaxFrequency)) {
        // The decoder is closed on every path after a successful open, this early return included.
        stb_vorbis_close(v);
        return Fail(error, "bad channel count or sample rate");
    }
    std::vector<float> samples;
    std::vector<float> chunk(4096 * static_cast<std::size_t>(info.channels));
    bool tooLong = false;
    for (;;) {
        const int n = stb_vorbis_get_samples_float_interleaved(v, info.channels, chunk.data(),
                                                               static_cast<int>(chunk.size()));
        if (n <= 0) break;
        // The decoder returns samples per channel, so n = 1000 in stereo means 2000 floats.
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + n * info.channels);
        // Testing after each block bounds the overshoot to one block of 4096 frames.
        if (samples.size() > kMaxSamples) {
            tooLong = true;
            break;
        }
    }
    stb_vorbis_close(v);
    if (tooLong) return Fail(error, "too long");
    // Here the samples were decoded only to be counted, and they are dropped on return.
    if (!withSamples)
        return MakeLengthOnlyClip(std::move(name), samples.size() / static_cast<std::size_t>(info.channels),
                                  info.channels, static_cast<int>(info.sample_rate));
    return MakeClip(std::move(name), std::move(samples), info.channels, static_cast<int>(info.sample_rate));
}

}  // namespace

AudioClipPtr DecodeAudioClip(std::string_view bytes, std::string clipName, std::string* error,
                             ClipSamples samples) {
    const bool withSamples = samples == ClipSamples::Decoded;
    // Bytes 4 to 7 hold the RIFF size and are not compared, because DecodeWav works from the real
    // length of the data.
    if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE")
        return DecodeWav(bytes, std::move(clipName), error, withSamples);
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS")
        return DecodeOgg(bytes, std::move(clipName), error, withSamples);
    return Fail(error, "neither WAV nor Ogg Vorbis");
}

// Does not return null: when reading or decoding fails, the caller gets a mono clip of zero
// samples under the file's stem, so a bad sound file does not stop the game.
AudioClipPtr LoadAudioClip(const std::filesystem::path& path) {
    std::string name = path.stem().string();
    Files::ReadResult read = Files::ReadFileLimited(path, kMaxFileBytes);
    std::string error;
    AudioClipPtr clip;
    if (read.ok())
        clip = DecodeAudioClip(read.text, name, &error);
    else
        error = read.error;
    if (clip) return clip;
    Debug::LogError("Cannot load the sound '" + path.string() + "': " + error + "; it stays silent.");
    return AudioClip::Create(std::move(name), 0, 1, 44100);
}

}  // namespace Engine
