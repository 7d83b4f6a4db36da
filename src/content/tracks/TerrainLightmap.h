#pragma once
// The terrain's baked colour light map, made from its height field when the track is built. Each
// texel holds the light of the ground there as a share of the light that open ground of the same
// slope gets: 1 in the open, the sky's colour alone where a hill hides the sun, and a little less
// in hollows that see less of the sky. Lit surfaces multiply their live light by it.
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture2D.h"

namespace Engine {
class HeightFieldCollider;
}

namespace Pellucor::Quarnvane::Content {

struct TerrainLight {
    Engine::Vector3 towardsSun;  // normalised
    Engine::Color sun;           // colour times intensity
    Engine::Color ambient;       // the sky's light
};

// Texel (x, y) covers the field's rectangle from its origin along +x and +z; bilinear, clamped.
Engine::Texture2DPtr BakeTerrainLightmap(const Engine::HeightFieldCollider& field, const TerrainLight& light,
                                         int size = 256);

}  // namespace Pellucor::Quarnvane::Content
