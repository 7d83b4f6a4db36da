#pragma once
// A track's minimap (designer data asset, one per track, loaded by address): the picture of the
// road seen from above and the world box it covers. World x runs along the picture's width and z
// along its height; the box's x and z ranges fill the picture exactly, so a point lies at
// (size / 2) × ((x − centre x) / extent x, (z − centre z) / extent z) from the picture's centre.
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetReference.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Pellucor::Quarnvane {

class MinimapAsset : public Engine::AssetOf<MinimapAsset> {
public:
    // Name of the track scene the minimap was made from.
    std::string levelName;
    // The minimap picture by address (a TrackPicture asset), loaded when needed.
    Engine::AssetReference<Engine::Asset> textureAsset;
    // The world region the picture covers.
    Engine::Bounds bounds;

    // A world position's place on the picture, 0..1 on both axes inside the box (not clamped);
    // (0.5, 0.5) on an axis the box is flat along.
    Engine::Vector2 WorldToPicture(Engine::Vector3 position) const;

    template <class V>
    void Fields(V& v) {
        v("levelName", levelName);
        v("textureAsset", textureAsset);
        v("bounds", bounds);
    }
};

namespace Utils::Minimap {
// How a track names its minimap.
using AssetReferenceMinimap = Engine::AssetReference<MinimapAsset>;
}  // namespace Utils::Minimap

}  // namespace Pellucor::Quarnvane
