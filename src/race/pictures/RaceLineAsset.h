#pragma once
// The best racing lines of a track drawn into a picture (red on black), with the world box the
// picture covers: x maps to the picture's width, z to its height, the box's centre − extents to
// the first pixel. The race-line guide projects it onto the road.
#include "engine/assets/Asset.h"
#include "engine/math/Bounds.h"
#include "race/pictures/TrackPicture.h"

namespace Pellucor::Quarnvane {

class RaceLineAsset : public Engine::AssetOf<RaceLineAsset> {
public:
    TrackPictureFile texture;  // RGBA, 8 bits per channel
    Engine::Bounds bounds;

    template <class V>
    void Fields(V& v) {
        v("texture", texture);
        v("bounds", bounds);
    }
};

}  // namespace Pellucor::Quarnvane
