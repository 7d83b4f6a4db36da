#pragma once
// The designer's garage and scene effects: the turntable under the garage car, the garage's
// shader transition with the animator that drives it, the dust in the garage light, a tinted tool
// cabinet, a poster with its texture variants and the floor's light-map tiling; and the crowd of
// spectators beside a track's finish line.
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane::Content {

struct GarageParts {
    Engine::GameObject* garage = nullptr;
    Engine::GameObject* floor = nullptr;
    std::vector<Engine::GameObject*> walls;
    Engine::Vector3 carSpot;
    float backWallZ = 12.0f;  // from the car spot
    float wallHeight = 6.0f;
};

// Adds the garage's effects; returns the turntable, which holds the menu car.
Engine::Transform* AddGarageEffects(const GarageParts& parts);

// A crowd of spectators under `parent` at `position`, facing along `facing`; none (null) where no
// camera is drawn.
Engine::GameObject* AddCrowd(Engine::GameObject* parent, Engine::Vector3 position, Engine::Quaternion facing);

}  // namespace Pellucor::Quarnvane::Content
