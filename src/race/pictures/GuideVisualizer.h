#pragma once
// The race-line guide of a track scene: the picture size and pen the race line is drawn with, and
// the track's race-line asset, which the renderer projects onto the road materials.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace Pellucor::Quarnvane {
class RaceLineAsset;
}

namespace Pellucor::Quarnvane::Track::RaceLine {

struct Resolution2D {
    int x = 1024;  // width in pixels
    int y = 1024;  // height in pixels

    template <class V>
    void Fields(V& v) {
        v("x", x);
        v("y", y);
    }
};

class GuideVisualizer : public Engine::Behaviour {
public:
    Resolution2D Resolution;
    Engine::MaterialPtr Pen;  // its "_Color" is the line's colour
    const RaceLineAsset* raceLineAsset = nullptr;
};

}  // namespace Pellucor::Quarnvane::Track::RaceLine
