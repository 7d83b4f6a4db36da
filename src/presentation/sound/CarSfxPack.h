#pragma once
// A car model's sound pack and the surface table of the car sound: clips named by their path under
// the sounds folder, resolved through SoundClips when a car sets its sources up. An entry without
// a clip (or whose file is missing) stays silent.
#include <string>

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "presentation/sound/SoundClips.h"
#include "race/SurfaceType.h"

namespace Pellucor::Quarnvane {

enum class SoundIdentity { CameraTarget = 0, Opponent = 1 };

struct CarSfx {
    std::string audioClip;  // path under the sounds folder, "" for none
    float volume = 1.0f;

    template <class V>
    void Fields(V& v) {
        v("audioClip", audioClip);
        v("volume", volume);
    }
};

class CarSfxPackSO : public Engine::AssetOf<CarSfxPackSO> {
public:
    float mainVolume = 1.0f;
    CarSfx idle, first, second, third, ignitionAndIdle, preStartRevving, jump, drift, landing1, landing2,
        landing3, boost;

    // 0 idle, 1 first, 3 third, any other second.
    const CarSfx& GetGear(int gear) const {
        return gear == 0 ? idle : gear == 1 ? first : gear == 3 ? third : second;
    }

    template <class V>
    void Fields(V& v) {
        v("mainVolume", mainVolume);
        v("idle", idle);
        v("first", first);
        v("second", second);
        v("third", third);
        v("ignitionAndIdle", ignitionAndIdle);
        v("preStartRevving", preStartRevving);
        v("jump", jump);
        v("drift", drift);
        v("landing1", landing1);
        v("landing2", landing2);
        v("landing3", landing3);
        v("boost", boost);
    }
};

// One surface kind's rolling and sliding loops.
struct TrackSoundMaterial {
    Game::SurfaceType surface = Game::SurfaceType::Dirt;
    std::string normal, drifting;  // clip paths
    float normalVolume = 1.0f, driftingVolume = 1.0f, normalPitch = 1.0f, driftingPitch = 1.0f;
    Engine::AudioClipPtr normalClip, driftingClip;  // resolved from the paths

    template <class V>
    void Fields(V& v) {
        v("surface", surface);
        v("normal", normal);
        v("drifting", drifting);
        v("normalVolume", normalVolume);
        v("driftingVolume", driftingVolume);
        v("normalPitch", normalPitch);
        v("driftingPitch", driftingPitch);
    }
};

}  // namespace Pellucor::Quarnvane
