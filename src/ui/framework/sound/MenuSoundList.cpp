/*
 * Chooses which clip, volume and pitch a menu sound plays with. NextIndex picks without storing,
 * and clip() records the pick in shuffleID, on which the next pick can depend. Negative indices
 * are error codes that clip() turns into log messages and a null clip.
 */
#include "ui/framework/sound/MenuSoundList.h"

#include <algorithm>
#include <cmath>

#include "core/logging/Log.h"
#include "engine/math/Random.h"

namespace Pellucor::Quarnvane::UI {

float MenuSound::RandomRange::Get() const {
    return min == max ? min : Engine::Random::Range(min, max);
}

float MenuSound::RandomRange::Get(float t) const {
    // With min 0.8 and max 1.2, t = 0.25 gives 0.9.
    return min + std::clamp(t, 0.0f, 1.0f) * (max - min);
}

int MenuSound::NextIndex() const {
    const int n = static_cast<int>(audioClip.size());
    if (n == 0) return -1;
    switch (shuffleMethod) {
        case SoundShuffleMethod::BY_ORDER:
            // shuffleID starts at -1, so three clips play as 0, 1, 2, 0.
            return (shuffleID + 1) % n;
        case SoundShuffleMethod::RANDOM:
            return Engine::Random::Range(0, n);
        case SoundShuffleMethod::RANDOM_NO_REPEAT:
            // Without a previous pick the sum below could be -1, which clip() would read as an
            // empty list.
            if (shuffleID < 0) return Engine::Random::Range(0, n);
            // The offset starts at 0: the last clip may follow itself, its predecessor never does.
            return (shuffleID + Engine::Random::Range(0, std::max(1, n - 1))) % n;
    }
    // Reached only by a value outside the enum; -2 keeps this error apart from -1.
    return -2;
}

Engine::AudioClipPtr MenuSound::clip() {
    const int index = NextIndex();
    if (index == -1) {
        Log::Error("No audio sources available");
        return nullptr;
    }
    if (index < 0) {
        Log::Error("shuffle method isn't implemented, fix it!");
        return nullptr;
    }
    shuffleID = index;
    return audioClip[static_cast<std::size_t>(index)];
}

Engine::AudioClipPtr MenuSound::Clip(float t) {
    // Must precede size() - 1, which would wrap around for an empty list.
    if (audioClip.empty()) {
        Log::Error("No audio sources available");
        return nullptr;
    }
    if (shuffleMethod != SoundShuffleMethod::BY_ORDER) return clip();
    // With four clips, t = 0.4 gives 1.2 and so clip 1.
    const float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(audioClip.size() - 1);
    return audioClip[static_cast<std::size_t>(std::nearbyint(at))];
}

// The pointer refers into menuSounds, so shuffle state persists there, but changing the vector can
// invalidate it.
MenuSound* MenuSoundList::GetSound(MenuSoundID soundID) {
    for (MenuSound& sound : menuSounds)
        if (sound.soundID == soundID) return &sound;
    return nullptr;
}

}  // namespace Pellucor::Quarnvane::UI
