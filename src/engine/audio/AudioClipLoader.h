#pragma once
// Sound files into clips with their samples: WAV (integer PCM of 8, 16, 24 or 32 bits, or 32- and
// 64-bit float) and Ogg Vorbis, told apart by their first bytes rather than by the file name.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace Engine {

// Whether a clip keeps its samples, or only its length, channels and rate (where nothing is played).
enum class ClipSamples { Decoded, LengthOnly };

// Null with `error` set when the bytes are no sound we read. A length-only clip has the same sample
// count, length, channels and rate as the decoded one; of an Ogg stream it reads the page headers
// only, so damage to the audio packets past them goes unnoticed.
AudioClipPtr DecodeAudioClip(std::string_view bytes, std::string clipName, std::string* error = nullptr,
                             ClipSamples samples = ClipSamples::Decoded);

// Reads and decodes a file; the clip is named after the file without its extension. A missing or
// unreadable file logs an error naming it and gives a silent clip of no length, so the game goes on
// without that sound.
AudioClipPtr LoadAudioClip(const std::filesystem::path& path);

}  // namespace Engine
