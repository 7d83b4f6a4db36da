#include "presentation/sound/SoundClips.h"

#include <cstddef>
#include <map>

#include "core/logging/Log.h"
#include "engine/assets/AssetCaches.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/io/Files.h"

namespace Pellucor::Quarnvane {

namespace {

struct Library {
    std::string folder;
    std::map<std::string, Engine::AudioClipPtr> clips;
    Engine::ClipSamples samples = Engine::ClipSamples::Decoded;
};

// Drops the clips that no source or sound set holds any more; they are read again when asked
// for. The marks of missing files stay, so each is still logged once.
std::size_t ReleaseUnused(Library& lib) {
    std::size_t released = 0;
    for (auto it = lib.clips.begin(); it != lib.clips.end();) {
        if (it->second && it->second.use_count() == 1) {
            it = lib.clips.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    return released;
}

Library& library() {
    static Library instance;
    // The engine's release of unreferenced assets (before a full-screen advert) includes the clips.
    static const int cache = Engine::AssetCaches::Add([] { return ReleaseUnused(instance); });
    (void)cache;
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
