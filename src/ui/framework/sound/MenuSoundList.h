#pragma once
// The menu sounds as data: per sound id, its clips, how the next clip is chosen, and the volume and
// pitch ranges a play draws from.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "ui/framework/MenuSoundID.h"

namespace Pellucor::Quarnvane::UI {

enum class SoundShuffleMethod { BY_ORDER = 0, RANDOM = 1, RANDOM_NO_REPEAT = 2 };

class MenuSound {
public:
    struct RandomRange {
        float min = 1.0f, max = 1.0f;
        float Get() const;         // uniform, both ends included
        float Get(float t) const;  // min + clamp(t, 0, 1) * (max - min)
    };

    std::string name;  // a label for designers
    MenuSoundID soundID = MenuSoundID::TAP_CLICK;
    SoundShuffleMethod shuffleMethod = SoundShuffleMethod::BY_ORDER;
    std::vector<Engine::AudioClipPtr> audioClip;
    RandomRange volumeRange, pitchRange;
    int shuffleID = -1;  // the clip chosen last; for the whole process, never saved

    MenuSoundID ID() const { return soundID; }
    float volume() const { return volumeRange.Get(); }
    float pitch() const { return pitchRange.Get(); }
    float Volume(float t) const { return volumeRange.Get(t); }
    float Pitch(float t) const { return pitchRange.Get(t); }
    // The next clip by the shuffle method; null (and an error) without clips.
    Engine::AudioClipPtr clip();
    // By step t for BY_ORDER (nearest of the clips along 0..1, shuffleID untouched); else as clip().
    Engine::AudioClipPtr Clip(float t);
    // The index clip() would store next; -1 without clips.
    int NextIndex() const;
};

class MenuSoundList {
public:
    std::vector<MenuSound> menuSounds;
    // The first entry of the id, or null.
    MenuSound* GetSound(MenuSoundID soundID);
};

}  // namespace Pellucor::Quarnvane::UI
