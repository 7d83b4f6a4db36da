#include "presentation/sound/SoundClips.h"

#include <map>

#include "core/logging/Log.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/io/Files.h"

namespace Pellucor::Quarnvane {

namespace {

struct Library {
    std::string folder;
    std::map<std::string, Engine::AudioClipPtr> clips;
    Engine::ClipSamples samples = Engine::ClipSamples::Decoded;
};

Library& library() {
    static Library instance;
    return instance;
}

}  // namespace

void SoundClips::SetFolder(const std::string& folder) {
    library().folder = folder;
}

const std::string& SoundClips::folder() {
    return library().folder;
}

void SoundClips::SetSamplesHeard(bool heard) {
    Library& lib = library();
    const Engine::ClipSamples samples =
        heard ? Engine::ClipSamples::Decoded : Engine::ClipSamples::LengthOnly;
    if (samples != lib.samples) lib.clips.clear();  // clips loaded the other way are loaded again
    lib.samples = samples;
}

Engine::AudioClipPtr SoundClips::Get(const std::string& path) {
    if (path.empty()) return nullptr;
    Library& lib = library();
    if (auto found = lib.clips.find(path); found != lib.clips.end()) return found->second;
    const std::filesystem::path file = std::filesystem::path(lib.folder) / path;
    std::string error;
    Engine::AudioClipPtr clip;
    if (std::optional<std::string> bytes = Engine::Files::ReadAllText(file.string(), &error))
        clip = Engine::DecodeAudioClip(*bytes, file.stem().string(), &error, lib.samples);
    // Once per clip (it is remembered as missing): the sound stays silent and the game goes on.
    if (!clip) Log::Warning("Sound clip {0} is silent: {1}", file.string(), error);
    lib.clips[path] = clip;
    return clip;
}

void SoundClips::Clear() {
    library().clips.clear();
}

}  // namespace Pellucor::Quarnvane
