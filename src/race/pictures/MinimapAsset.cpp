/*
 * Scales world x and z linearly onto the picture: with centre 10 and extent 20, x = 20 gives 0.5 +
 * 0.5 × 10 / 20 = 0.75.
 */
#include "race/pictures/MinimapAsset.h"

namespace Pellucor::Quarnvane {

Engine::Vector2 MinimapAsset::WorldToPicture(Engine::Vector3 position) const {
    auto axis = [](float value, float centre, float extent) {
        return extent > 0.0f ? 0.5f + 0.5f * (value - centre) / extent : 0.5f;
    };
    return {axis(position.x, bounds.center.x, bounds.extents.x),
            axis(position.z, bounds.center.z, bounds.extents.z)};
}

}  // namespace Pellucor::Quarnvane
