/*
 * Tests decoding of WAV and Ogg Vorbis audio into float samples, and how bad input is reported.
 * Valid WAV input is built in memory by Wav, which assembles the chunks from fields written by Put
 * around sample bytes from the two byte helpers; the valid Ogg input is a fixture on disk.
 * DecodeAudioClip works on bytes and returns null with a reason, while LoadAudioClip works on a
 * path and gives back a clip even on failure, logging the error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioClipLoader.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using namespace Engine;

namespace {

// Appends the low bytes of v, lowest first, as RIFF fields need: 22050 (0x5622) in 2 bytes becomes
// 0x22, 0x56.
void Put(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A RIFF/WAVE file around raw sample bytes; format 0xFFFE (extensible) names `subFormat` after
// the base 16 bytes of the format chunk.
std::string Wav(int format, int channels, int rate, int bits, const std::string& samples, int subFormat = 0) {
    std::string fmt, out = "RIFF";
    Put(fmt, static_cast<std::uint32_t>(format), 2);
    Put(fmt, static_cast<std::uint32_t>(channels), 2);
    Put(fmt, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame: 16-bit stereo at 22050 gives 88200 and 4.
    Put(fmt, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    Put(fmt, static_cast<std::uint32_t>(channels * bits / 8), 2);
    Put(fmt, static_cast<std::uint32_t>(bits), 2);
    if (format == 0xFFFE) {
        // 22 bytes follow this size field: 2 for the valid bits, 4 for the channel mask and 16 for
        // the sub-format, of which 14 are the zeros below.
        Put(fmt, 22, 2);
        Put(fmt, static_cast<std::uint32_t>(bits), 2);
        Put(fmt, 0, 4);
        Put(fmt, static_cast<std::uint32_t>(subFormat), 2);
        fmt += std::string(14, '\0');
    }
    Put(out, static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + samples.size()), 4);
    out += "WAVE";
    out += "LIST";  // a chunk readers must step over
    Put(out, 3, 4);
    out += "abc";
    out.push_back('\0');  // odd chunks are padded
    out += "fmt ";
    Put(out, static_cast<std::uint32_t>(fmt.size()), 4);
    out += fmt;
    out += "data";
    Put(out, static_cast<std::uint32_t>(samples.size()), 4);
    return out + samples;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

std::string FloatBytes(std::initializer_list<float> values) {
    std::string s;
    // Copies the floats as they lie in memory, which matches the file's byte order on a
    // little-endian host.
    for (float f : values) s.append(reinterpret_cast<const char*>(&f), sizeof f);
    return s;
}

TEST(AudioClipLoader, WavSampleFormatsDecodeToTheSameSamples) {
    struct Case {
        const char* name;
        std::string file;
        int channels;
        std::vector<float> expected;
    };
    // 8-bit samples are unsigned around 128, so 192 gives 64 / 128 = 0.5. The wider integer
    // formats are signed and little-endian: bytes 0x00 0xC0 are 0xC000, or -16384, and -16384 /
    // 32768 = -0.5.
    const std::vector<Case> cases = {
        {"8-bit", Wav(1, 1, 8000, 8, Bytes({128, 255, 0, 192})), 1, {0.0f, 127 / 128.0f, -1.0f, 0.5f}},
        {"16-bit stereo", Wav(1, 2, 22050, 16, Bytes({0x00, 0x40, 0x00, 0xC0})), 2, {0.5f, -0.5f}},
        {"24-bit", Wav(1, 1, 48000, 24, Bytes({0, 0, 0x40, 0, 0, 0xC0})), 1, {0.5f, -0.5f}},
        {"32-bit", Wav(1, 1, 48000, 32, Bytes({0, 0, 0, 0x40})), 1, {0.5f}},
        {"float", Wav(3, 1, 44100, 32, FloatBytes({0.25f, -0.75f})), 1, {0.25f, -0.75f}},
        {"extensible float", Wav(0xFFFE, 1, 44100, 32, FloatBytes({0.25f}), 3), 1, {0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        AudioClipPtr clip = DecodeAudioClip(c.file, "c", &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), c.channels);
        // Counts the samples of all channels together, so one stereo frame gives 2; a mismatch
        // ends the test before the loop can index past the end.
        ASSERT_EQ(clip->data().size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(clip->data()[i], c.expected[i], 1e-6f);
    }
}

TEST(AudioClipLoader, BadFilesAreRefusedWithAReason) {
    const std::string good = Wav(1, 1, 8000, 16, Bytes({0, 0, 0, 0}));
    std::string noData = good.substr(0, good.find("data"));
    std::string badBlock = Wav(1, 2, 8000, 16, "");
    // The offset found in good fits here too, as both files are laid out alike up to the format
    // chunk. 8 skips the chunk's name and size, 12 the four fields before the block size, which
    // was 4.
    badBlock[good.find("fmt ") + 8 + 12] = 3;  // block size that does not match two 16-bit channels
    // The RIFF text holds zero bytes, so its length of 12 is passed explicitly; a plain literal
    // would end at the first zero.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "neither WAV nor Ogg"},
        {std::string("RIFF\x04\0\0\0WAVE", 12), "no format chunk"},
        {noData, "no data chunk"},
        {Wav(2, 1, 8000, 4, "\x11"), "unsupported sample format"},
        {Wav(1, 9, 8000, 16, ""), "bad channel count"},
        {badBlock, "block size"},
        {std::string("OggS") + std::string(60, 'x'), "not a readable Ogg Vorbis stream"},
    };
    for (const auto& [bytes, reason] : cases) {
        std::string error;
        EXPECT_EQ(DecodeAudioClip(bytes, "c", &error), nullptr) << reason;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

TEST(AudioClipLoader, OggVorbisFileDecodesToItsTone) {
    AudioClipPtr clip = LoadAudioClip(std::string(QV_TESTS_DIR) + "/engine/audio/fixtures/tone.ogg");
    ASSERT_TRUE(clip->hasData());
    EXPECT_EQ(clip->name, "tone");
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_NEAR(clip->length(), 0.25f, 0.01f);
    // A 0.5-amplitude sine: its loudness survives the lossy round trip.
    double sum = 0.0;
    for (float s : clip->data()) sum += static_cast<double>(s) * s;
    // The root mean square of a sine is its amplitude over the square root of 2, here about 0.354.
    EXPECT_NEAR(std::sqrt(sum / static_cast<double>(clip->data().size())), 0.5 / std::sqrt(2.0), 0.03);
}

TEST(AudioClipLoader, LengthOnlyClipsMatchTheDecodedOnesWithoutSamples) {
    std::ifstream in(std::string(QV_TESTS_DIR) + "/engine/audio/fixtures/tone.ogg", std::ios::binary);
    const std::string ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string damaged = ogg;  // a wrong checksum on the last page: the stream is counted by decoding
    // Byte 22 of an Ogg page header starts its checksum, and XOR with a non-zero value is sure to
    // change it.
    damaged[damaged.rfind("OggS") + 22] ^= 0x5a;
    // 44101 stereo frames: a length in seconds that must still give back the odd sample count.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"ogg", ogg},
        {"ogg with a damaged last page", damaged},
        {"wav", Wav(1, 2, 44100, 16, std::string(44101 * 4, '\0'))},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        AudioClipPtr full = DecodeAudioClip(bytes, "c");
        AudioClipPtr bare = DecodeAudioClip(bytes, "c", nullptr, ClipSamples::LengthOnly);
        ASSERT_TRUE(full && bare);
        EXPECT_FALSE(bare->hasData());
        EXPECT_EQ(bare->samples(), full->samples());
        EXPECT_EQ(bare->length(), full->length());
        EXPECT_EQ(bare->frequency(), full->frequency());
        EXPECT_EQ(bare->channels(), full->channels());
    }
}

TEST(AudioClipLoader, MissingOrBrokenFileLogsItsNameAndStaysSilent) {
    TestSupport::TempFolder folder("qv-audio");
    TestSupport::LogCapture log;
    std::ofstream(folder / "broken.wav") << "RIFF-not-really";
    for (const std::string name : {"absent.ogg", "broken.wav"}) {
        AudioClipPtr clip = LoadAudioClip(folder / name);
        // Both failures still give a clip object, empty and of length 0, instead of null.
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->hasData());
        EXPECT_EQ(clip->length(), 0.0f);
        EXPECT_TRUE(log.Contains(LogType::Error, (folder / name).string())) << name;
    }
    // One error for each of the two files, so a failure is not logged twice.
    EXPECT_EQ(log.errors.size(), 2u);
}

}  // namespace
