#pragma once
// The car component of every racer.
// Minimal for now: only the racer's public profile, which the car channels write into breadcrumbs.
#include "engine/core/Component.h"
#include "profile/PublicProfile.h"

namespace Pellucor::Quarnvane::Game {

class CarController : public Engine::Behaviour {
public:
    PublicProfile profile;
};

}  // namespace Pellucor::Quarnvane::Game
