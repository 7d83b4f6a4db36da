#pragma once
// The kind of ground under a car, taken from the name of the ground's physics material.
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane::Game {

enum class SurfaceType { Dirt = 0, Offroad = 1, Asphalt = 2, Gravel = 3, Snow = 4, InAir = 5, Water = 6 };
ENGINE_ENUM(SurfaceType, Dirt, Offroad, Asphalt, Gravel, Snow, InAir, Water)

}  // namespace Pellucor::Quarnvane::Game
