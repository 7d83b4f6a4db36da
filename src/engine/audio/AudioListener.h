#pragma once
// The ears: spatial sources are heard relative to the first enabled listener. Without one, nothing
// is heard. The listener volume scales every source and the listener pause freezes every source
// that does not ignore it; both are the current runtime's.
#include "engine/core/Component.h"

namespace Engine {

class AudioListener : public Behaviour {
public:
    static float volume();
    // Clamped to 0..1.
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool paused);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
