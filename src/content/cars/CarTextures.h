#pragma once
// The pictures of the car materials, drawn at start-up: each car's starter paint pattern, the
// patterned paints, the sponsor decals (placed on the doors in the side-projected coordinates of
// the body) and a clear picture for "no decal".
#include <string>

#include "content/cars/CarModelData.h"
#include "engine/render/Texture2D.h"

namespace Pellucor::Quarnvane::Content {

class CarTextures {
public:
    static Engine::Texture2DPtr Starter(const std::string& pattern, Engine::Color stripe);
    static Engine::Texture2DPtr Paint(const CarPaint& paint);
    static Engine::Texture2DPtr Sponsor(const CarSponsor& sponsor);
    static Engine::Texture2DPtr Clear();
};

}  // namespace Pellucor::Quarnvane::Content
