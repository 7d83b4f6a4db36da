#pragma once
#include <string>

#include "engine/audio/AudioClip.h"

namespace Pellucor::Quarnvane {

// Loads clips from the game's sounds folder once each and keeps them while they are used: the
// engine's release of unreferenced assets drops those nothing else holds. A missing or
// undecodable file is logged once by name and gives no clip (the sound stays silent), as does an
// empty path.
class SoundClips {
public:
    static void SetFolder(const std::string& folder);
    static const std::string& folder();
    // Whether clips keep their samples (the default). Where no device plays them they keep only
    // their length, channels and rate, which is all the sources' clocks need. A change forgets the
    // clips loaded so far.
    static void SetSamplesHeard(bool heard);
    static Engine::AudioClipPtr Get(const std::string& path);
    // Forgets every loaded clip (tests).
    static void Clear();
};

}  // namespace Pellucor::Quarnvane
